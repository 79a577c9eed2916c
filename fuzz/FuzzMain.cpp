#include "fuzz/Entries.h"

#include <cstddef>
#include <cstdint>

// libFuzzer's entry; HRB_FUZZ_TARGET names the reader this program feeds.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const hrb::fuzz::Entry entry = hrb::fuzz::entryNamed(HRB_FUZZ_TARGET);
    hrb::fuzz::require(entry != nullptr, "the target exists");
    entry(QByteArrayView(data, qsizetype(size)));
    return 0;
}
