/*
 * Exercises TSkelmarFormManager on a QTabWidget that sits inside a shown QMainWindow. The tests
 * cover sheet naming in CreateMDIChild, closing and renaming a tab through the pager's context
 * menu, opening task files by extension, and reporting a window that cannot be created. The
 * fixture installs child window makers whose task windows write to a shared log. FakePrompts
 * answers every dialog, so no modal loop blocks. CloseTabClick and RenameTabClick act on
 * ClickedTab, which ContextPopup sets, so a test right-clicks a tab before it calls either of
 * them.
 */
#include "platform/Exception.h"
#include "tests/support/FakePrompts.h"
#include "ui/FormManager.h"
#include "ui_TabRenameDlg.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QMainWindow>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Both overrides have empty bodies, so a query tab can be created without setting or running any
// SQL.
class StandInSqlWindow : public TSqlWindow {
public:
    using TSqlWindow::TSqlWindow;
    void SetSQLText(const QString&) override {}
    void actRunSqlExecute() override {}
};

// InitLists and LoadTask only append to the fixture's log, so a test can check which calls were
// made and in what order.
class StandInTaskWindow : public TTaskWindow {
public:
    StandInTaskWindow(QWidget* parent, QStringList& log) : TTaskWindow(parent), log_(log) {}
    void InitLists() override { log_ << QStringLiteral("InitLists"); }
    void LoadTask(const QString& FileName) override { log_ << QStringLiteral("LoadTask ") + FileName; }

private:
    // Refers to the fixture's list, so the window must not be used once the fixture is gone.
    QStringList& log_;
};

class FormManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TChildWindowMakers makers;
        makers.SqlForm = [](QWidget* parent) { return new StandInSqlWindow(parent); };
        // The export and import makers log their kind before they construct the window, so the log
        // shows which maker ran ahead of InitLists and LoadTask.
        makers.ExportForm = [this](QWidget* parent) {
            log << QStringLiteral("export");
            return new StandInTaskWindow(parent, log);
        };
        makers.ImportForm = [this](QWidget* parent) {
            log << QStringLiteral("import");
            return new StandInTaskWindow(parent, log);
        };
        setChildWindowMakers(makers);
        // A real size and a shown window give the tab bar laid-out rectangles, which rightClickTab
        // and the point beside the tabs depend on.
        owner.resize(600, 400);
        owner.setCentralWidget(tabs);
        owner.show();
        // By default every dialog's exec returns Accepted at once.
        prompts.onExec = [](QDialog&) { return int(QDialog::Accepted); };
    }
    // Resets the makers to an empty set after each test.
    void TearDown() override { setChildWindowMakers({}); }

    // Joins each page's objectName with spaces, for example "TabSheet0 TabSheet1", so sheet naming
    // is checked in one comparison.
    QString sheetNames() const
    {
        QStringList names;
        for (int i = 0; i < tabs->count(); ++i)
            names << tabs->widget(i)->objectName();
        return names.join(QLatin1Char(' '));
    }
    void rightClickTab(int index)
    {
        // tabRect is in tab-bar coordinates; the point is mapped into the tab widget's
        // coordinates, which ContextPopup takes, just as the point beside the tabs later in the
        // tests is.
        const QPoint pos = tabs->tabBar()->mapTo(tabs, tabs->tabBar()->tabRect(index).center());
        manager.Pager->ContextPopup(&pos);
    }
    // exec is replaced so the rename dialog gets the typed text and a click on OK or Cancel, and
    // the dialog's own result is returned. The caption of ClickedTab is then read back, so a tab
    // must be right-clicked first.
    QString rename(const QString& typed, bool ok)
    {
        prompts.onExec = [&](QDialog&) {
            manager.Pager->RenameDlg->ui->edtNewName->setText(typed);
            (ok ? manager.Pager->RenameDlg->ui->OKBtn : manager.Pager->RenameDlg->ui->CancelBtn)->click();
            return manager.Pager->RenameDlg->result();
        };
        manager.Pager->RenameTabClick();
        return manager.Pager->TabCaption(manager.Pager->ClickedTab);
    }

    FakePrompts prompts;
    QMainWindow owner;
    // setCentralWidget in SetUp hands the tab widget to owner.
    QTabWidget* tabs = new QTabWidget;
    // Declared after owner and tabs, so both exist when the manager is constructed.
    TSkelmarFormManager manager{&owner, tabs};
    QStringList log;
};

} // namespace

TEST_F(FormManagerTest, SheetNamesStayUniqueAndCaptionsAreTrimmed)
{
    // Leading and trailing spaces are trimmed from the caption, as the check on TabCaption(0)
    // shows.
    manager.CreateMDIChild(QStringLiteral("  Query  "));
    manager.CreateMDIChild(QStringLiteral("Query"));
    manager.CreateMDIChild(QStringLiteral("Query"));
    EXPECT_EQ(sheetNames(), QStringLiteral("TabSheet0 TabSheet1 TabSheet2"));
    EXPECT_EQ(manager.Pager->TabCaption(0), QStringLiteral("Query"));
    // Each new child becomes the current tab.
    EXPECT_EQ(tabs->currentIndex(), 2);

    rightClickTab(2);
    manager.Pager->CloseTabClick();
    manager.CreateMDIChild(QStringLiteral("Query"));
    // Closing the last sheet frees TabSheet2, and the next sheet reuses that name.
    EXPECT_EQ(sheetNames(), QStringLiteral("TabSheet0 TabSheet1 TabSheet2"));

    rightClickTab(0);
    manager.Pager->CloseTabClick();
    manager.CreateMDIChild(QStringLiteral("Query"));
    // With TabSheet1 and TabSheet2 left, the new sheet gets TabSheet3, not the freed TabSheet0.
    EXPECT_EQ(sheetNames(), QStringLiteral("TabSheet1 TabSheet2 TabSheet3"));
    manager.CloseAll();
    EXPECT_EQ(manager.GetPageCount(), 0);
}

TEST_F(FormManagerTest, RenamingKeepsTheTextAsTypedAndShowsAmpersands)
{
    manager.CreateMDIChild(QStringLiteral("Query"));
    manager.CreateMDIChild(QStringLiteral("Query"));
    rightClickTab(1);
    EXPECT_EQ(tabs->currentIndex(), 1);
    // Spaces typed into the dialog are kept as typed.
    EXPECT_EQ(rename(QStringLiteral("  x  "), true), QStringLiteral("  x  "));
    // A blank entry is ignored and the caption stays as it was.
    EXPECT_EQ(rename(QStringLiteral("   "), true), QStringLiteral("  x  "));
    EXPECT_EQ(rename(QStringLiteral("y"), false), QStringLiteral("  x  "));
    EXPECT_EQ(rename(QStringLiteral("R&D"), true), QStringLiteral("R&D"));
    // The tab text doubles the ampersand so it is shown literally rather than as a mnemonic;
    // TabCaption returns the undoubled text.
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("R&&D"));
    EXPECT_EQ(manager.Pager->TabCaption(0), QStringLiteral("Query"));

    // Beside the tabs, both items do nothing.
    const QPoint beside(tabs->width() - 5, 5);
    // The point is near the right edge at the top, past the last tab, so no tab is hit and
    // ClickedTab becomes -1.
    manager.Pager->ContextPopup(&beside);
    EXPECT_EQ(manager.Pager->ClickedTab, -1);
    EXPECT_FALSE(manager.Pager->CloseItem->isEnabled());
    // Calling the handler directly, bypassing the disabled item, still closes nothing.
    manager.Pager->CloseTabClick();
    EXPECT_EQ(manager.GetPageCount(), 2);
}

TEST_F(FormManagerTest, ATaskFileOpensByItsExactExtensionWhenItExists)
{
    QTemporaryDir dir;
    const auto make = [&](const QString& name) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    };
    // The name differs from a.elt only in case; opening it makes no window, so the extension is
    // matched case-sensitively.
    const QString upper = make(QStringLiteral("a.ELT"));
    const QString exportTask = make(QStringLiteral("a.elt"));
    const QString importTask = make(QStringLiteral("b.ilt"));
    // This path is never created.
    const QString missing = dir.filePath(QStringLiteral("gone.ilt"));

    manager.OpenTaskFile(upper);
    EXPECT_TRUE(log.isEmpty());
    manager.OpenTaskFile(exportTask);
    manager.OpenTaskFile(importTask);
    // Each opening runs its maker, then InitLists, then LoadTask with the full path.
    EXPECT_EQ(log, (QStringList{"export", "InitLists", "LoadTask " + exportTask, "import", "InitLists",
                                "LoadTask " + importTask}));
    log.clear();
    manager.OpenTaskFile(missing);
    EXPECT_TRUE(log.isEmpty());
    // A missing file makes no window and shows one warning with this exact text.
    EXPECT_EQ(prompts.warnings, QStringList{QStringLiteral("task file: ") + missing + QStringLiteral(" not exists.")});
}

TEST_F(FormManagerTest, TheTabMenuBelongsToTheRowOfTabs)
{
    manager.CreateMDIChild(QStringLiteral("one"));
    manager.CreateMDIChild(QStringLiteral("two"));
    QTabBar* bar = tabs->tabBar();
    const QPoint onFirst = bar->tabRect(0).center();
    // A mouse context event on the tab bar at the first tab's centre sets ClickedTab to 0 and
    // makes that tab current.
    QContextMenuEvent onTab(QContextMenuEvent::Mouse, onFirst, bar->mapToGlobal(onFirst));
    QApplication::sendEvent(bar, &onTab);
    EXPECT_EQ(manager.Pager->ClickedTab, 0);
    EXPECT_EQ(tabs->currentIndex(), 0);
    // The popup is hidden so the next event starts with no menu open.
    manager.Pager->PopupMenu->hide();

    QWidget* page = tabs->widget(1);
    tabs->setCurrentIndex(1);
    const QPoint inside = page->mapTo(tabs, QPoint(5, 5));
    QContextMenuEvent inPage(QContextMenuEvent::Mouse, inside, tabs->mapToGlobal(inside));
    // 7 is a marker value, so the check can tell whether the tab menu handler ran.
    manager.Pager->ClickedTab = 7;
    QApplication::sendEvent(tabs, &inPage);
    EXPECT_EQ(manager.Pager->ClickedTab, 7) << "a click inside a window is none of the tab menu's business";

    // A keyboard context event takes no tab from its position and leaves ClickedTab at -1.
    QContextMenuEvent byKeyboard(QContextMenuEvent::Keyboard, QPoint(0, 0), bar->mapToGlobal(QPoint(0, 0)));
    QApplication::sendEvent(bar, &byKeyboard);
    EXPECT_EQ(manager.Pager->ClickedTab, -1);
    manager.Pager->PopupMenu->hide();
}

TEST_F(FormManagerTest, AWindowThatCannotBeMadeIsReportedAndLeavesAnEmptyTab)
{
    TChildWindowMakers makers;
    // The maker throws instead of returning a window.
    makers.SqlForm = [](QWidget*) -> TSqlWindow* { throw Exception(QStringLiteral("out of resources")); };
    setChildWindowMakers(makers);
    EXPECT_EQ(manager.CreateMDIChild(QStringLiteral("Query")), nullptr);
    EXPECT_EQ(prompts.captions, QStringList{QStringLiteral("System Error")});
    EXPECT_EQ(prompts.errors, QStringList{QStringLiteral("Form create error, please send mail to support@vantrel.com!")});
    // CreateMDIChild returns nullptr and reports the error with a fixed caption and message, but
    // the tab page it had already added stays.
    EXPECT_EQ(manager.GetPageCount(), 1);
}
