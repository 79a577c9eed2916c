#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <span>

// One entry function per reader of outside input. The fuzz programs (built
// with clang and the sanitizers) and the replay test of the normal build call
// the same functions, so a kept finding is replayed exactly as it was found.
namespace hrb::fuzz {

using Entry = void (*)(QByteArrayView input);

struct Target
{
    const char *name; // also the folder name under fuzz/corpus and fuzz/regressions
    Entry entry;
};

std::span<const Target> targets();
// Nothing when no target has that name.
Entry entryNamed(const char *name);

// A property the reader promises; a broken one stops the run like a crash.
void require(bool holds, const char *what);

// Input split at NUL bytes into at most `parts` pieces (the last one keeps
// any further NULs); missing pieces are empty. Files of the readers hold no
// NUL bytes of their own, so the seeds stay readable.
QList<QByteArray> splitInput(QByteArrayView input, int parts);

// A file of the given name in the process's own temporary folder, holding
// bytes; its path.
QString scratchFile(const QString &relativePath, QByteArrayView bytes);
QString scratchFolder();

// Message boxes a reader shows are answered at once (the cautious button), as
// in the tests: the fuzz programs have no screen to show them on.
void answerMessageBoxes();

void fuzzIniFile(QByteArrayView input);
void fuzzEraFile(QByteArrayView input);
void fuzzDateText(QByteArrayView input);
void fuzzClipboardRecord(QByteArrayView input);
void fuzzCompanyList(QByteArrayView input);
void fuzzPostalDictionary(QByteArrayView input);
void fuzzTelDirectory(QByteArrayView input);
void fuzzJetSql(QByteArrayView input);
void fuzzEarlierFile(QByteArrayView input);
void fuzzChildReply(QByteArrayView input);
void fuzzPdfTextLayer(QByteArrayView input);
void fuzzDataFile(QByteArrayView input);
void fuzzHotJournal(QByteArrayView input);

} // namespace hrb::fuzz
