// Export task files: loaded, described, saved and loaded again give the same task and the same
// statement.

#include "tests/fuzz/StatementTokens.h"
#include "tests/fuzz/TaskRoundTrip.h"
#include "transfer/ExportSession.h"

// The whole input becomes the task file, saved and reloaded under the ".elt" extension; the lambda
// runs after the second load, before the SameAs check, and compares statements by tokens so
// folding them to one line on save is not a difference.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    checkTaskRoundTrip<TLobExportSession>(
        fuzzBytes(data, size), QStringLiteral("elt"), [](const TLobExportSession& first, const TLobExportSession& second) {
            const QString base = QStringLiteral("select PIC from PHOTOS");
            // The same fixed base statement goes through both sessions, so any difference in the
            // two results comes from the saved filter alone.
            const QString before = first.BuildWhereClause(base);
            const QString after = second.BuildWhereClause(base);
            fuzzCheck(statementTokens(before) == statementTokens(after), "the saved filter means the same statement",
                      before + QStringLiteral("\n---\n") + after);
            fuzzCheck(statementTokens(first.Query) == statementTokens(second.Query),
                      "the saved query means the same statement", first.Query + QStringLiteral("\n---\n") + second.Query);
        });
    return 0;
}
