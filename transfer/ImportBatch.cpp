/*
 * Tracks one transaction of an import. Open starts it, Added records each file's position and
 * size, IsDue tells the caller when to Commit, and WasDropped and TakeFiles let the caller get
 * back the files whose work the engine lost.
 */
#include "transfer/ImportBatch.h"

#include "platform/Clock.h"
#include "platform/dac/Connection.h"

#include <utility>

void TImportBatch::Open()
{
    // A transaction that is still open is reused.
    if (open_ && connection_.inTransaction())
        return;
    connection_.startTransaction();
    open_ = true;
    startMs_ = appClock().elapsedMs();
    bytes_ = 0;
}

void TImportBatch::Added(int index, qint64 bytes)
{
    files_.push_back(index);
    bytes_ += bytes;
}

bool TImportBatch::IsDue() const
{
    return open_ && (bytes_ >= kCommitBytes || appClock().elapsedMs() - startMs_ >= kCommitIntervalMs);
}

bool TImportBatch::WasDropped() const
{
    return open_ && !connection_.inTransaction();
}

void TImportBatch::Commit()
{
    if (!open_)
        return;
    // The batch is marked closed before the commit, so a failing commit does not leave it counted
    // as open.
    open_ = false;
    try {
        connection_.commit();
    } catch (...) {
        try {
            connection_.rollback();
        } catch (...) {
            // The commit's own failure is the one to report.
        }
        // files_ is kept, so the caller can still take the lost files with TakeFiles.
        throw;
    }
    files_.clear();
    bytes_ = 0;
}

std::vector<int> TImportBatch::TakeFiles()
{
    open_ = false;
    bytes_ = 0;
    return std::exchange(files_, {});
}
