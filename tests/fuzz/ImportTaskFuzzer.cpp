// Import task files: loaded, described, saved and loaded again give the same task.

#include "tests/fuzz/TaskRoundTrip.h"
#include "transfer/ImportSession.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    checkTaskRoundTrip<TLobImportSession>(fuzzBytes(data, size), QStringLiteral("ilt"),
                                          [](const TLobImportSession&, const TLobImportSession&) {});
    return 0;
}
