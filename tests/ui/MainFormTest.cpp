/*
 * Checks TMainForm through the WindowRunTest fixture. The tests cover which commands are enabled
 * for each logon state and for each set of installed child window makers, the logon and task list
 * on first activation, the tree of schema objects, and the commands that act on the selected node.
 * The fixture supplies mainForm, logOn, prompts, app and dir. RecordingSqlWindow and
 * RecordingTaskWindow collect what they were given, partly in static members. Most tests call
 * logOn first, because the tree and the connected-only commands need an open connection.
 */
#include "app/Skelmar.h"
#include "db/DBObjectFactory.h"
#include "platform/dac/Connection.h"
#include "tests/ui/WindowRunFixture.h"
#include "ui/DBLogonForm.h"
#include "ui/DBObjectView.h"
#include "ui/FormManager.h"
#include "ui/MainForm.h"
#include "ui_MainForm.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// Returns the column-0 texts of the direct children. A null node yields an empty list, so a group
// that is not found fails the comparison instead of crashing.
QStringList childTexts(const QTreeWidgetItem* node)
{
    QStringList texts;
    for (int i = 0; node && i < node->childCount(); ++i)
        texts << node->child(i)->text(0);
    return texts;
}

// Searches only under the first top-level item, matching a group by its text. An empty name
// returns the group node itself. The result is null when the root, group or name is absent.
QTreeWidgetItem* findNode(QTreeWidget* tree, const QString& group, const QString& name)
{
    QTreeWidgetItem* root = tree->topLevelItem(0);
    for (int g = 0; root && g < root->childCount(); ++g) {
        QTreeWidgetItem* groupNode = root->child(g);
        if (groupNode->text(0) != group)
            continue;
        if (name.isEmpty())
            return groupNode;
        for (int i = 0; i < groupNode->childCount(); ++i) {
            if (groupNode->child(i)->text(0) == name)
                return groupNode->child(i);
        }
    }
    return nullptr;
}

} // namespace

using MainFormTest = WindowRunTest;

TEST_F(MainFormTest, CommandsAndCaptionFollowTheLogonState)
{
    TMainForm& main = mainForm();
    Ui::TMainForm& ui = *main.ui;
    // Each of these commands is enabled exactly when a connection is open.
    const QList<QAction*> connectedOnly = {ui.actLogoff,     ui.actNewSql,         ui.actEditData,
                                           ui.actOpen,       ui.actImportLob,      ui.actExportLob,
                                           ui.actMergeLOBs,  ui.actOpenImportTask, ui.actOpenExportTask,
                                           ui.btnTaskList};
    // Exit, options and about are always enabled. actCreateBatchFile is always disabled and
    // carries a non-empty status tip.
    const auto expectConnected = [&](bool connected) {
        for (QAction* action : connectedOnly)
            EXPECT_EQ(action->isEnabled(), connected) << action->objectName().toStdString();
        EXPECT_EQ(ui.mniLoadTask->isEnabled(), connected);
        EXPECT_EQ(ui.actLogon->isEnabled(), !connected);
        EXPECT_TRUE(ui.actExit->isEnabled());
        EXPECT_TRUE(ui.Options1->isEnabled());
        EXPECT_TRUE(ui.mniAbout->isEnabled());
        // No batch-file dialog is installed: the command says why it stays off.
        EXPECT_FALSE(ui.actCreateBatchFile->isEnabled());
        EXPECT_FALSE(ui.actCreateBatchFile->statusTip().isEmpty());
    };
    // Before any logon the title is the plain program name. It differs from the title shown after
    // a logoff.
    EXPECT_EQ(main.windowTitle(), QStringLiteral("Skelmar"));
    expectConnected(false);
    EXPECT_FALSE(ui.cbbSchema->isEnabled());
#ifndef Q_OS_WIN
    // There is no scheduler program to start here; the item says why.
    EXPECT_FALSE(ui.ScheduledTasks1->isEnabled());
    EXPECT_FALSE(ui.ScheduledTasks1->statusTip().isEmpty());
#endif

    logOn();
    // Stops the test if logOn did not connect, since every check after it assumes a connection.
    ASSERT_TRUE(app->DBObjectFactory()->GetConnection()->isConnected());
    expectConnected(true);
    // When connected, the title starts with a fixed prefix followed by server details.
    EXPECT_TRUE(main.windowTitle().startsWith(QStringLiteral("Vantrel -- Oracle ("))) << main.windowTitle().toStdString();
    EXPECT_TRUE(ui.cbbSchema->isEnabled());
    EXPECT_TRUE(ui.mniRefresh->isEnabled());

    // Logging off empties the tree and the schema list and disables schema, refresh and
    // DropTable2.
    main.actLogoffExecute();
    expectConnected(false);
    EXPECT_EQ(main.windowTitle(), QStringLiteral("Vantrel -- Not Logged On"));
    EXPECT_EQ(ui.tvDB->topLevelItemCount(), 0);
    EXPECT_EQ(ui.cbbSchema->count(), 0);
    EXPECT_FALSE(ui.cbbSchema->isEnabled());
    EXPECT_FALSE(ui.mniRefresh->isEnabled());
    EXPECT_FALSE(ui.DropTable2->isEnabled());
}

// With no makers installed, every command that needs a child window stays disabled even while
// connected, and its status tip starts with "Not available". Logoff is unaffected.
TEST_F(MainFormTest, CommandsWithoutTheirWindowStayOffAndSaySo)
{
    setChildWindowMakers({});
    logOn();
    Ui::TMainForm& ui = *mainForm().ui;
    for (QAction* action : {ui.actNewSql, ui.actOpen, ui.actEditData, ui.actExportLob, ui.actImportLob,
                            ui.actMergeLOBs, ui.actOpenImportTask, ui.actOpenExportTask}) {
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
        EXPECT_TRUE(action->statusTip().startsWith(QStringLiteral("Not available"))) << action->objectName().toStdString();
    }
    EXPECT_TRUE(ui.actLogoff->isEnabled());
}

// Each dialog is rejected and counted.
TEST_F(MainFormTest, ACancelledLogonLeavesTheWindowNotConnectedAndIsNotRetried)
{
    int shown = 0;
    prompts.onExec = [&](QDialog&) {
        ++shown;
        return int(QDialog::Rejected);
    };
    TMainForm& main = mainForm();
    main.FormActivate();
    main.FormActivate();
    // Two activations show the logon dialog once, so a cancelled logon is not offered again.
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(main.ui->actLogon->isEnabled());
    EXPECT_EQ(main.windowTitle(), QStringLiteral("Skelmar"));
}

// The handler opens the connection itself when the logon dialog appears, so the logon succeeds;
// the task list dialog is rejected.
TEST_F(MainFormTest, TheFirstActivationLogsOnThenShowsTheTaskListOnce)
{
    QStringList titles;
    prompts.onExec = [&](QDialog& dialog) {
        titles << dialog.windowTitle();
        if (dynamic_cast<TDBLogonForm*>(&dialog)) {
            app->DBObjectFactory()->GetConnection()->open();
            return int(QDialog::Accepted);
        }
        return int(QDialog::Rejected);
    };
    mainForm().FormActivate();
    mainForm().FormActivate();
    // The first activation shows logon and then the task list; the second activation shows
    // nothing.
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Logon - Vantrel"), QStringLiteral("Start a task - Vantrel")}));
}

TEST_F(MainFormTest, LogOffClosesEveryTabWhileTheConnectionIsStillOpen)
{
    logOn();
    TMainForm& main = mainForm();
    for (int i = 0; i < 3; ++i)
        main.actNewSqlExecute();
    ASSERT_EQ(main.ui->pgcChild->count(), 3);
    main.actLogoffExecute();
    EXPECT_EQ(main.ui->pgcChild->count(), 0);
    // Each recording SQL window stores isConnected as it is destroyed; three trues mean every tab
    // was closed before the connection was.
    EXPECT_EQ(RecordingSqlWindow::connectedAtDestruction, (QList<bool>{true, true, true}));
    EXPECT_FALSE(app->DBObjectFactory()->GetConnection()->isConnected());
}

TEST_F(MainFormTest, TheTreeListsTablesAndViewsOfTheSchemaExpanded)
{
    logOn();
    QTreeWidget* tree = mainForm().ui->tvDB;
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    // The root node shows the server text rather than a schema name.
    EXPECT_EQ(root->text(0), QStringLiteral("EMBEDDED")) << "the server text names an Oracle database";
    EXPECT_EQ(childTexts(root), (QStringList{QStringLiteral("Tables"), QStringLiteral("Views")}));
    EXPECT_TRUE(root->isExpanded());
    EXPECT_EQ(childTexts(findNode(tree, QStringLiteral("Tables"), {})),
              (QStringList{QStringLiteral("<b>x</b>"), QStringLiteral("A&B"), QStringLiteral("A[1]"), QStringLiteral("DOCS")}));
    EXPECT_EQ(childTexts(findNode(tree, QStringLiteral("Views"), {})), QStringList{QStringLiteral("DOC_NAMES")});
    EXPECT_TRUE(findNode(tree, QStringLiteral("Views"), {})->isExpanded());

    QComboBox* schemas = mainForm().ui->cbbSchema;
    EXPECT_TRUE(schemas->isVisibleTo(&mainForm()));
    EXPECT_EQ(schemas->currentText(), QStringLiteral("MAIN"));
    // Another schema renames the root and lists that schema's objects.
    const int pub = schemas->findText(QStringLiteral("PUBLIC"));
    ASSERT_GE(pub, 0);
    schemas->setCurrentIndex(pub);
    // setCurrentIndex is followed by an explicit SchemaChange call; the root is then renamed to
    // PUBLIC and its Tables group is empty.
    mainForm().ObjectView->SchemaChange();
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("PUBLIC"));
    EXPECT_TRUE(childTexts(findNode(tree, QStringLiteral("Tables"), {})).isEmpty());
}

TEST_F(MainFormTest, SelectionDecidesTablesViewsAndThePopupItems)
{
    logOn();
    TMainForm& main = mainForm();
    QTreeWidget* tree = main.ui->tvDB;
    TDBObjectView& view = *main.ObjectView;
    struct Case {
        const char* group; // nullptr: the root
        const char* name;
        const char* table;
        const char* object;
        bool dropEnabled;
    };
    // The root and group nodes select nothing. A table gives both table and object and enables
    // drop. A view gives only the object, with drop disabled.
    const Case cases[] = {
        {nullptr, "", "", "", false},
        {"Tables", "", "", "", false},
        {"Tables", "DOCS", "DOCS", "DOCS", true},
        {"Views", "DOC_NAMES", "", "DOC_NAMES", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tree->setCurrentItem(c.group ? findNode(tree, QLatin1String(c.group), QLatin1String(c.name)) : tree->topLevelItem(0));
        EXPECT_EQ(view.GetSelectedTable(), QLatin1String(c.table));
        EXPECT_EQ(view.GetSelectedObject(), QLatin1String(c.object));
        // The view's drop item and the main form's DropTable2 must agree.
        EXPECT_EQ(view.DropTableItem->isEnabled(), c.dropEnabled);
        EXPECT_EQ(main.ui->DropTable2->isEnabled(), c.dropEnabled);
        // The popup is updated first; pmiEditData is visible only when some object is selected.
        main.pmTreePopup();
        EXPECT_EQ(main.pmiEditData->isVisible(), *c.object != '\0');
    }
    // The tree's five commands come once, however often the user logs on.
    main.actLogoffExecute();
    logOn();
    EXPECT_EQ(main.pmTree->actions().size(), 5 + 3);
}

TEST_F(MainFormTest, DropAsksWithOkAndCancelAndDropsTheTableRightClicked)
{
    logOn();
    TMainForm& main = mainForm();
    QTreeWidget* tree = main.ui->tvDB;
    tree->setCurrentItem(findNode(tree, QStringLiteral("Tables"), QStringLiteral("DOCS")));
    // A right click on another node makes it the one the commands act on.
    QTreeWidgetItem* target = findNode(tree, QStringLiteral("Tables"), QStringLiteral("A[1]"));
    // visualItemRect is in viewport coordinates; the right-clicked node becomes current in place
    // of DOCS.
    main.ObjectView->TreeContextMenu(tree->visualItemRect(target).center());
    EXPECT_EQ(tree->currentItem(), target);

    // On No the question names the table and the table stays.
    prompts.answers = {Prompts::No};
    main.ObjectView->DropTableClick();
    EXPECT_EQ(prompts.questions.value(0), QStringLiteral("Drop table A[1]?"));
    EXPECT_NE(findNode(tree, QStringLiteral("Tables"), QStringLiteral("A[1]")), nullptr);

    // On Yes only the right-clicked table is removed.
    prompts.answers = {Prompts::Yes};
    main.ObjectView->DropTableClick();
    EXPECT_EQ(findNode(tree, QStringLiteral("Tables"), QStringLiteral("A[1]")), nullptr);
    EXPECT_NE(findNode(tree, QStringLiteral("Tables"), QStringLiteral("DOCS")), nullptr);

    tree->setCurrentItem(findNode(tree, QStringLiteral("Views"), QStringLiteral("DOC_NAMES")));
    // On a view nothing is asked; an information message is shown instead.
    main.ObjectView->DropTableClick();
    EXPECT_EQ(prompts.informations.value(0), QStringLiteral("Please select a table."));
}

TEST_F(MainFormTest, NamesWithBracketsAmpersandsAndMarkupAreOpenedLiterally)
{
    logOn();
    TMainForm& main = mainForm();
    QTreeWidget* tree = main.ui->tvDB;
    struct Case {
        const char* name;
        const char* sql;
    };
    // Each name is quoted as given, with the schema, inside double quotes.
    const Case cases[] = {
        {"A[1]", "select * from \"MAIN\".\"A[1]\""},
        {"A&B", "select * from \"MAIN\".\"A&B\""},
        {"<b>x</b>", "select * from \"MAIN\".\"<b>x</b>\""},
        {"DOC_NAMES", "select * from \"MAIN\".\"DOC_NAMES\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A leading 'D' picks Views, which holds for DOC_NAMES, the only name in the cases
        // starting with 'D'.
        QTreeWidgetItem* node = findNode(tree, c.name[0] == 'D' ? QStringLiteral("Views") : QStringLiteral("Tables"),
                                         QLatin1String(c.name));
        ASSERT_NE(node, nullptr);
        tree->setCurrentItem(node);
        main.ObjectView->TreeDblClick();
        const int tab = main.ui->pgcChild->currentIndex();
        EXPECT_EQ(main.FormManager->Pager->TabCaption(tab), QStringLiteral("Edit ") + QLatin1String(c.name));
        // The SQL window is looked up inside the tab page and cast to check it is a recording
        // window.
        auto* sql = dynamic_cast<RecordingSqlWindow*>(main.ui->pgcChild->widget(tab)->findChild<TSqlWindow*>());
        ASSERT_NE(sql, nullptr);
        EXPECT_EQ(sql->sql, QLatin1String(c.sql));
        // Opening by double-click runs the query exactly once.
        EXPECT_EQ(sql->runs, 1);
    }
    // Tab 1 holds A&B; its tab text doubles the ampersand.
    EXPECT_EQ(main.ui->pgcChild->tabText(1), QStringLiteral("Edit A&&B"));

    tree->setCurrentItem(tree->topLevelItem(0));
    main.ObjectView->TreeDblClick();
    EXPECT_EQ(prompts.informations, QStringList{QStringLiteral("Please select a table or view.")});
    // Double-clicking the root opens no tab, so the four tabs from the loop remain.
    EXPECT_EQ(main.ui->pgcChild->count(), 4);
}

TEST_F(MainFormTest, ExportAndImportGetTheSchemaAndOnlyATable)
{
    logOn();
    TMainForm& main = mainForm();
    QTreeWidget* tree = main.ui->tvDB;
    tree->setCurrentItem(findNode(tree, QStringLiteral("Tables"), QStringLiteral("DOCS")));
    main.actExportLobExecute();
    tree->setCurrentItem(findNode(tree, QStringLiteral("Views"), QStringLiteral("DOC_NAMES")));
    prompts.onExec = [](QDialog&) { return int(QDialog::Rejected); };
    main.actImportLobExecute();
    main.actMergeLOBsExecute();
    // Export with a table selected gets MAIN and DOCS. Import with a view selected gets MAIN and
    // an empty table. Merge gets only InitLists.
    EXPECT_EQ(RecordingTaskWindow::calls,
              (QStringList{"Export", "InitLists", "SelectTable(MAIN,DOCS)", "Import", "InitLists",
                           "SelectTable(MAIN,)", "Merge", "InitLists"}));
}

TEST_F(MainFormTest, AnSqlFileOpensInANewTabAsItIs)
{
    logOn();
    const QString file = dir.filePath(QStringLiteral("query.sql"));
    QFile sql(file);
    ASSERT_TRUE(sql.open(QIODevice::WriteOnly));
    sql.write("select * from \"A[1]\" where ID > 1");
    sql.close();
    TMainForm& main = mainForm();
    // An empty file name means the dialog was cancelled.
    prompts.fileNames = {QString()};
    main.actOpenExecute();
    EXPECT_EQ(main.ui->pgcChild->count(), 0) << "a cancelled file dialog opens nothing";
    prompts.fileNames = {file};
    main.actOpenExecute();
    ASSERT_EQ(main.ui->pgcChild->count(), 1);
    EXPECT_EQ(main.FormManager->Pager->TabCaption(0), QStringLiteral("Open Sql"));
    auto* window = main.ui->pgcChild->widget(0)->findChild<RecordingSqlWindow*>();
    ASSERT_NE(window, nullptr);
    // The file had no trailing newline, yet the loaded text ends with CR LF, because it is passed
    // on as a list of lines.
    EXPECT_EQ(window->sql, QStringLiteral("select * from \"A[1]\" where ID > 1\r\n")) << "as a list of lines";
    // Opening a file does not run it.
    EXPECT_EQ(window->runs, 0);

    // Exit closes the window as its close box does.
    main.show();
    main.actExitExecute();
    EXPECT_FALSE(main.isVisible());
}
