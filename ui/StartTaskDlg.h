#pragma once

#include <QDialog>
#include <memory>

class QMenu;

namespace Ui {
class TStartTaskDlg;
}

// Starts a new export or import, or loads a saved task (the saved-task list, newest first).
// Every command runs while the dialog is open; the dialog closes when it returns.
class TStartTaskDlg : public QDialog {
public:
    explicit TStartTaskDlg(QWidget* Parent = nullptr);
    ~TStartTaskDlg() override;

    std::unique_ptr<Ui::TStartTaskDlg> ui;
    QMenu* pmImportTasks;
    QMenu* pmExportTasks;

    void FillRecentTaskMenus();
    void alblNewImportLobClick();
    void alblNewExportLobClick();
    void alblLoadImportTaskClick();
    void alblLoadExportTaskClick();
    void chkNotShowClick();

private:
    // A window this version does not have is not offered.
    void OfferOnlyWhatCanOpen();
};
