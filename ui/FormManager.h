#pragma once

#include "ui/ChildWindows.h"

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <memory>

class QAction;
class QMenu;
class QTabWidget;

namespace Ui {
class TTabRenameDlg;
}

// Asks for a tab's new caption.
class TTabRenameDlg : public QDialog {
public:
    explicit TTabRenameDlg(QWidget* Parent = nullptr);
    ~TTabRenameDlg() override;

    bool Accepted = false;
    std::unique_ptr<Ui::TTabRenameDlg> ui;

private:
    void OKBtnClick();
    void CancelBtnClick();
};

// The tabs of the main window's page control, one child window each, with a context menu
// "Close" / "Rename". A tab's caption is kept as given; "&" is doubled only for display.
class TMDIPager : public QObject {
public:
    TMDIPager(QWidget* OwnerForm, QTabWidget* PageControl);
    ~TMDIPager() override;

    // A new tab holding a new window from Make (given the tab's page as parent); the window,
    // or none when making it failed (reported as "System Error", the empty tab stays).
    QWidget* CreateChildForm(const std::function<QWidget*(QWidget* Parent)>& Make, const QString& Caption);
    void CloseAll();
    void CloseTabClick();
    void RenameTabClick();
    // What a context-menu request at Pos (page control coordinates) does before the menu
    // opens; a keyboard request passes none.
    void ContextPopup(const QPoint* Pos);

    // The caption of a tab as given (not as displayed).
    QString TabCaption(int Index) const;
    void SetTabCaption(int Index, const QString& Caption);

    QWidget* OwnerForm;
    QTabWidget* PageControl;
    QMenu* PopupMenu;
    QAction* RenameItem;
    QAction* CloseItem;
    std::unique_ptr<TTabRenameDlg> RenameDlg;
    int ClickedTab = -1;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QString FreeSheetName(int Index) const;
};

// The child-window manager of the main window.
class TFormManager {
public:
    virtual ~TFormManager() = default;
    virtual void OpenTaskFile(const QString& FileName) = 0;
    virtual void ActivatePage(int Index) = 0;
    virtual int GetPageCount() = 0;
    virtual void CloseAll() = 0;
};

class TMDIFormManager : public TFormManager {
public:
    TMDIFormManager(QWidget* OwnerForm, QTabWidget* PageControl);
    void ActivatePage(int Index) override;
    int GetPageCount() override;
    void CloseAll() override;

    QWidget* OwnerForm;
    std::unique_ptr<TMDIPager> Pager;
};

// Tabs for the SQL windows, modal task windows, the log window. Task windows are QDialogs whose
// parent is the main window; each is freed when its modal show returns.
class TSkelmarFormManager : public TMDIFormManager {
public:
    using TMDIFormManager::TMDIFormManager;

    // A new tab with a new SQL window; none when there is no SQL window or making it failed.
    TSqlWindow* CreateMDIChild(const QString& Caption);
    void ShowExportForm(const QString& Schema, const QString& Table);
    void ShowImportForm(const QString& Schema, const QString& Table);
    void ShowMergeForm();
    void OpenExportTask(const QString& FileName);
    void OpenImportTask(const QString& FileName);
    void ShowLogViewer();
    // By the extension, exact and case-sensitive: ".ilt" import, ".elt" export, else nothing.
    // A file that does not exist gives "task file: <name> not exists." and no window.
    void OpenTaskFile(const QString& FileName) override;

    static bool HasSqlForm() { return bool(childWindowMakers().SqlForm); }
    static bool HasExportForm() { return bool(childWindowMakers().ExportForm); }
    static bool HasImportForm() { return bool(childWindowMakers().ImportForm); }
    static bool HasMergeForm() { return bool(childWindowMakers().MergeForm); }

private:
    using Maker = std::function<TTaskWindow*(QWidget* Parent)>;
    void ShowTaskWindow(const Maker& Make, const std::function<void(TTaskWindow&)>& Prepare);
    bool TaskFileExists(const QString& FileName);
};
