#pragma once

// What the program and its check program (db/CheckMain.cpp) say to each
// other. The check program is started fresh for every file: a fork of the
// program would inherit the locks its other threads held at that moment,
// and wait on one of them for good.
//
// The request comes on the check program's standard input, so that the key
// is never on a command line or in the environment: a Request, then the
// path and the key literal (pathLength and keyLength bytes). The answer
// goes to its standard output: Ready once the program runs with its limits
// set, before the file is touched, then a Reply and replyLength bytes of
// the engine's text. Both sides run on one machine from one build: the
// structures go as they lie in memory.

#include <cstdint>

namespace hrb::db::check {

// Its file name in the program folder.
inline constexpr char ProgramName[] = "HrbCheck";

inline constexpr std::uint32_t RequestMagic = 0x48524243; // "HRBC"

struct Request
{
    std::uint32_t magic = RequestMagic;
    std::int32_t parent = 0; // the program's process id: the check ends with it
    std::int32_t limitMs = 0; // the time the program gives it
    std::uint32_t pathLength = 0;
    std::uint32_t keyLength = 0;
};

// Far beyond any path the system takes, and any key literal.
inline constexpr std::uint32_t MaxPathLength = 1 << 16;
inline constexpr std::uint32_t MaxKeyLength = 1 << 10;

// Sent before anything of the file is read: without it, the check program
// did not run, and nothing is known of the file.
inline constexpr char Ready[4] = {'R', 'E', 'D', 'Y'};

struct Reply
{
    std::int32_t code = -1; // dao's error code, NoError for a file that opened
    std::uint32_t textLength = 0;
};

inline constexpr std::uint32_t MaxTextLength = 508;

} // namespace hrb::db::check
