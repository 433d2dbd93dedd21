#pragma once

class QWidget;

// Opens the main window's small dialogs: about box, start-task dialog, update check. Every
// dialog is modal over the main window and freed after use.
class TDialogFactory {
public:
    explicit TDialogFactory(QWidget* Owner) : Owner(Owner) {}

    bool TaskListShown = false;

    void ShowAbout();
    void ShowStartTaskDlg();
    // Once per run, when ShowTaskListOnLaunch (conf.ini, default on) allows it.
    void ShowTaskListOnLaunch();
    void CheckUpdate();
    void NotifyUpdate();

private:
    QWidget* Owner;
};
