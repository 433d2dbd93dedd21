// Tests of the SQL window opened from the main window.
#include "tests/ui/WindowRunFixture.h"
#include "ui/DBObjectView.h"
#include "ui/FormManager.h"
#include "ui/MainForm.h"
#include "ui/ResultGridModel.h"
#include "ui/SqlForm.h"
#include "ui_MainForm.h"
#include "ui_SqlForm.h"

#include <QTreeWidget>
#include <Qsci/qsciscintilla.h>

namespace {

// Runs the SQL window inside the main window's tab control. SetUp installs the SQL form maker
// after the base setup so Edit Data can open it.
class SqlWindowInMainWindow : public WindowRunTest {
protected:
    void SetUp() override
    {
        WindowRunTest::SetUp();
        InstallSqlFormMaker();
    }

    // Selects the named table under the first child of the tree's first top-level item, runs Edit
    // Data and returns the SQL form in the current tab, or null when no tab is open. With no
    // matching name, the selection is left as it was.
    TSqlForm* editData(const QString& table)
    {
        TMainForm& main = mainForm();
        QTreeWidget* tree = main.ui->tvDB;
        QTreeWidgetItem* root = tree->topLevelItem(0);
        for (int i = 0; root && i < root->child(0)->childCount(); ++i) {
            if (root->child(0)->child(i)->text(0) == table)
                tree->setCurrentItem(root->child(0)->child(i));
        }
        main.actEditDataExecute();
        const int tab = main.ui->pgcChild->currentIndex();
        return tab < 0 ? nullptr : main.ui->pgcChild->widget(tab)->findChild<TSqlForm*>();
    }
};

TEST_F(SqlWindowInMainWindow, ViewEditDataShowsTheRowsAndLogOffAsksAboutAPendingEdit)
{
    logOn();
    TMainForm& main = mainForm();
    EXPECT_TRUE(main.ui->actNewSql->isEnabled());

    TSqlForm* brackets = editData(QStringLiteral("A[1]"));
    ASSERT_NE(brackets, nullptr);
    // A name with brackets is quoted in double quotes in the generated SQL.
    EXPECT_TRUE(brackets->ui->edtSql->text().contains(QStringLiteral("\"A[1]\""))) << brackets->ui->edtSql->text().toStdString();
    EXPECT_TRUE(brackets->DataSetSql.isActive());

    TSqlForm* docs = editData(QStringLiteral("DOCS"));
    ASSERT_NE(docs, nullptr);
    ASSERT_EQ(docs->Model->rowCount(), 1);
    // Column 2 shows a BLOB as text starting "(BLOB "; column 1 is edited to leave a change
    // pending.
    EXPECT_TRUE(docs->Model->index(0, 2).data().toString().startsWith(QStringLiteral("(BLOB ")));
    docs->ui->grdData->setCurrentIndex(docs->Model->index(0, 1));
    ASSERT_TRUE(docs->Model->setData(docs->Model->index(0, 1), QStringLiteral("changed"), Qt::EditRole));

    // Cancel on "Save Changes?" aborts the logoff, so both tabs stay and log off remains enabled.
    // Yes saves, closes every tab and logs off.
    prompts.answers = {Prompts::Cancel};
    main.actLogoffExecute();
    EXPECT_EQ(prompts.questions, QStringList{QStringLiteral("Save Changes?")});
    EXPECT_EQ(main.ui->pgcChild->count(), 2);
    EXPECT_TRUE(main.ui->actLogoff->isEnabled());

    prompts.answers = {Prompts::Yes};
    main.actLogoffExecute();
    EXPECT_EQ(main.ui->pgcChild->count(), 0);
    EXPECT_FALSE(main.ui->actLogoff->isEnabled());
    // A separate SQLite connection to the same file shows that the edit reached the database.
    dac::Connection other;
    other.setProviderName(QStringLiteral("SQLite"));
    other.setDatabase(database);
    other.open();
    EXPECT_EQ(scalarOf(other, QStringLiteral("select NAME from DOCS where ID = 1")), QStringLiteral("changed"));
}

} // namespace
