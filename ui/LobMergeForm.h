// The "Merge LOBs to a file" window.
#pragma once

#include "ui/TaskFormBase.h"

#include <memory>

class TLobMerger;

namespace Ui {
class TLobMergeForm;
}

// The "Merge LOBs to a file" window: appends the values of one LOB column of a table to one
// file, with the progress display and the log. It has no task file.
class TLobMergeForm : public TTaskFormBase {
public:
    explicit TLobMergeForm(QWidget* Parent = nullptr);
    ~TLobMergeForm() override;

    void cbTableChange() override;
    // True when the merge may start; otherwise the first failing check's message was shown.
    bool Validate();
    // Runs the merge; a failure outside the records reaches the caller after the clean-up.
    void RunMerge();

    void btnSaveClick();
    void btnStopClick();

    std::unique_ptr<Ui::TLobMergeForm> ui;
    // Set only while a merge runs.
    std::unique_ptr<TLobMerger> Merger;

private:
    // True when the output file may be written: it is new, was chosen in the save dialog (which
    // asked), or the user agrees to replace it.
    bool MayWriteOutput();
    void BrowseOutput();

    QString ChosenFile;
    QString LoadedTable;
};
