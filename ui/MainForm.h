#pragma once

#include <QMainWindow>
#include <memory>

class QAction;
class TDBDictionary;
class TDBFacade;
class TDBObjectFactory;
class TDBObjectView;
class TDialogFactory;
class TSkelmarFormManager;

namespace Ui {
class TMainForm;
}

// The frame window of the window run: menu, tool bar, the object tree with its schema list
// beside the tabs of the SQL windows. It turns the logon state into enabled commands and a
// caption, and opens the other windows through the form manager and the dialog factory.
//
// Commands whose window is not part of the program yet (see ChildWindows.h) stay disabled and
// say so in their status tip.
class TMainForm : public QMainWindow {
public:
    explicit TMainForm(QWidget* Parent = nullptr);
    ~TMainForm() override;

    std::unique_ptr<Ui::TMainForm> ui;
    std::unique_ptr<TDialogFactory> DialogFactory;
    std::unique_ptr<TSkelmarFormManager> FormManager;
    std::unique_ptr<TDBFacade> DBFacade;
    TDBObjectFactory* DBObjectFactory = nullptr;
    TDBDictionary* Dictionary = nullptr;
    std::unique_ptr<TDBObjectView> ObjectView;
    bool Activated = false;

    void OpenImportTaskFile(const QString& FileName);
    void OpenExportTaskFile(const QString& FileName);

    // The first activation: the logon, then the start-task dialog. Runs once.
    void FormActivate();
    void actLogonExecute();
    void actLogoffExecute();
    void actNewSqlExecute();
    void actOpenExecute();
    void actEditDataExecute();
    void actExportLobExecute();
    void actImportLobExecute();
    void actMergeLOBsExecute();
    void actOpenImportTaskExecute();
    void actOpenExportTaskExecute();
    void actCreateBatchFileExecute();
    void actExitExecute();
    void btnTaskListClick();
    void pmTreePopup();
    void ScheduledTasks1Click();
    void Options1Click();
    void ShowLog1Click();
    void Upgrade1Click();
    void mniAboutClick();
    void mniContentClick();
    void mniEmailClick();

    // The popup menu of the tree (designed items plus the tree's own five).
    QMenu* pmTree = nullptr;
    QAction* pmiEditData = nullptr;

protected:
    void showEvent(QShowEvent* Event) override;
    void changeEvent(QEvent* Event) override;

private:
    void SetConnected(bool Connected);
    void SetAvailable(QAction* Action, bool Connected, bool Built, const QString& Missing);
    void SetUpIcons();
    void ConnectCommands();
    bool ShowQueued = false;
};

// The one main window of the window run; none outside it.
extern TMainForm* MainForm;
