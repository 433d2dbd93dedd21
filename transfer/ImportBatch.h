#pragma once

#include <QtGlobal>
#include <vector>

namespace dac {
class Connection;
}

// Groups the statements of an import into transactions on one connection, so that the engine
// commits (and waits for the disk) about once a second instead of once per file. A batch is
// due for its commit after about a second or after about 64 MiB of file content, whichever
// comes first; the write-ahead log of the embedded engine so stays bounded. The batch keeps
// the positions of the files that went in since the last commit, so that they can be run again
// one by one should the engine drop the whole transaction.
class TImportBatch {
public:
    static constexpr qint64 kCommitIntervalMs = 1000;
    static constexpr qint64 kCommitBytes = 64 * 1024 * 1024;

    explicit TImportBatch(dac::Connection& connection) : connection_(connection) {}

    // Starts a transaction when none is open (before a file's statement).
    void Open();
    // A file's statement succeeded inside the transaction.
    void Added(int index, qint64 bytes);
    // Whether the time or the size says the batch is to be committed now.
    bool IsDue() const;
    // True when a transaction was opened and the engine has ended it by itself: the files
    // added since the last commit are no longer in.
    bool WasDropped() const;
    // Commits the open transaction. On failure, rolls back what is left of it and raises; the
    // files of the batch are then no longer in.
    void Commit();
    // The files added since the last commit; the batch is empty afterwards and no transaction
    // counts as open.
    std::vector<int> TakeFiles();

private:
    dac::Connection& connection_;
    bool open_ = false;
    qint64 startMs_ = 0;
    qint64 bytes_ = 0;
    std::vector<int> files_;
};
