// Tests of the table designer, its script window and the table-structure view, offscreen.
#include "db/DBDictionary.h"
#include "db/DBObjectFactory.h"
#include "db/TableCreator.h"
#include "db/TableInfo.h"
#include "tests/support/ExceptionMessage.h"
#include "tests/support/FakePrompts.h"
#include "tests/support/SqliteFixtures.h"
#include "ui/CreateTableDlg.h"
#include "ui/NewTableCreator.h"
#include "ui/StringGrid.h"
#include "ui/TableCreateExecuteForm.h"
#include "ui_CreateTableDlg.h"
#include "ui_TableCreateExecuteForm.h"

#include <Qsci/qsciscintilla.h>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Types the text into the cell's editor and leaves the editor open.
void typeIntoCell(TStringGrid* grid, int row, int column, const QString& text)
{
    // editItem opens the delegate's editor, which is found through indexWidget. A combo box gets
    // its text set and any other editor gets key clicks. The ASSERT_NE only returns from this
    // helper, not from the test.
    grid->setCurrentCell(row, column);
    grid->editItem(grid->item(row, column));
    QWidget* editor = grid->indexWidget(grid->model()->index(row, column));
    ASSERT_NE(editor, nullptr);
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        combo->setCurrentText(text);
    else
        QTest::keyClicks(editor, text);
}

// Sets the check state directly, with no editor involved.
void tick(TStringGrid* grid, int row, int column)
{
    grid->item(row, column)->setCheckState(Qt::Checked);
}

class TableDesigner : public ::testing::Test {
protected:
    // The quoted lower-case "id" and mixed-case "Name" check that the stored case of names
    // survives. The unique index gives the table an index besides the key, the dictionary is
    // pinned to schema MAIN, and the creator runs its SQL through the factory's executor.
    void SetUp() override
    {
        db.exec(QStringLiteral("create table DOCS (\"id\" NUMBER(10) primary key, BODY CLOB, \"Name\" VARCHAR2(40) default 'x')"));
        db.exec(QStringLiteral("create unique index DOCS_NAME on DOCS (\"Name\")"));
        db.factory->GetDictionary()->Schema = QStringLiteral("MAIN");
        creator->SetSqlExecutor(db.factory->GetSqlExecutor());
    }
    QStringList tables() { return db.factory->GetDictionary()->GetTables(QStringLiteral("MAIN")); }

    EmbeddedOracle db;
    FakePrompts prompts;
    // Built at member initialisation, so the Oracle table creator exists before SetUp hands it an
    // executor.
    std::unique_ptr<TTableCreator> creator = TDBObjectFactory::CreateTableCreator(QStringLiteral("Oracle"));
};

TEST_F(TableDesigner, ANewTableTypedWithoutLeavingTheCellIsCreated)
{
    QStringList seen;
    prompts.onExec = [&](QDialog& dialog) {
        // The first dialog is the designer. It starts empty: no name, no columns, no indexes,
        // "Auto Detect" type mode and schema MAIN. The type "clob" is typed into row 1 and its
        // editor is still open when OK is clicked.
        if (auto* designer = dynamic_cast<TCreateTableDlg*>(&dialog)) {
            Ui::TCreateTableDlg& ui = *designer->ui;
            seen << ui.edtTableName->text() << QString::number(ui.grdColumns->rowCount())
                 << QString::number(ui.grdIndexes->rowCount()) << ui.cbbFieldTypeMode->currentText()
                 << ui.cbbSchema->currentText();
            ui.edtTableName->setText(QStringLiteral(" ORDERS "));
            ui.btnInsertColumn->click();
            typeIntoCell(ui.grdColumns, 0, TCreateTableDlg::colFieldName, QStringLiteral("ID"));
            typeIntoCell(ui.grdColumns, 0, TCreateTableDlg::colDataType, QStringLiteral("number"));
            tick(ui.grdColumns, 0, TCreateTableDlg::colPrimaryKey);
            ui.btnInsertColumn->click();
            typeIntoCell(ui.grdColumns, 1, TCreateTableDlg::colFieldName, QStringLiteral("NOTE"));
            ui.grdColumns->CommitEdit();
            typeIntoCell(ui.grdColumns, 1, TCreateTableDlg::colDataType, QStringLiteral("clob"));
            ui.OKBtn->click();
            return designer->result();
        }
        // Any other dialog is the script window, and BitBtn1 runs the script it shows.
        auto& script = dynamic_cast<TTableCreateExecuteForm&>(dialog);
        seen << script.ui->edtSql->text();
        script.ui->BitBtn1->click();
        return script.result();
    };
    TNewTableCreator flow;
    flow.DBObjectFactory = db.factory.get();
    EXPECT_TRUE(flow.Execute());
    ASSERT_EQ(seen.size(), 6);
    EXPECT_EQ(seen.mid(0, 5), (QStringList{QString(), QStringLiteral("0"), QStringLiteral("0"),
                                           QStringLiteral("Auto Detect"), QStringLiteral("MAIN")}));
    // The script trims the typed name, quotes it under the schema, ends lines with CRLF, marks the
    // key column not null and adds a pk_ constraint; TableName keeps the name as typed.
    EXPECT_EQ(seen[5], QStringLiteral("create table \"MAIN\".\"ORDERS\" (\r\n\"ID\" number not null ,\r\n\"NOTE\" clob,\r\n"
                                      "CONSTRAINT pk_ORDERS PRIMARY KEY(\"ID\")\r\n);"));
    EXPECT_EQ(flow.TableName, QStringLiteral(" ORDERS ")) << "as typed";
    EXPECT_EQ(prompts.informations, QStringList{QStringLiteral("Table ORDERS created.")});
    EXPECT_TRUE(tables().contains(QStringLiteral("ORDERS")));
}

// Cancel makes Execute return false, and the table list stays as it was.
TEST_F(TableDesigner, CancelRunsNothing)
{
    prompts.onExec = [](QDialog& dialog) {
        auto& designer = dynamic_cast<TCreateTableDlg&>(dialog);
        designer.ui->edtTableName->setText(QStringLiteral("T"));
        designer.ui->btnInsertColumn->click();
        designer.ui->CancelBtn->click();
        return designer.result();
    };
    const QStringList before = tables();
    TNewTableCreator flow;
    flow.DBObjectFactory = db.factory.get();
    EXPECT_FALSE(flow.Execute());
    EXPECT_EQ(tables(), before);
}

// Validate stops at the first problem, reports it as one information and moves the current cell to
// the cell at fault. Row numbers in the messages are 1-based, current rows are 0-based, and -1
// marks the case with no cell to check.
TEST_F(TableDesigner, ChecksStopAtTheFirstProblemWithItsCell)
{
    struct Row {
        QString name, type;
        bool key;
    };
    struct Case {
        QList<Row> rows;
        QString message;
        int row, column;
    };
    // The duplicate check ignores case: "NAME" in row 2 and "name" in row 5 clash, and the current
    // row becomes 4.
    const QList<Case> cases = {
        {{}, QStringLiteral("No Field, Please add"), -1, -1},
        {{{QStringLiteral("A"), QStringLiteral("number"), false}, {QStringLiteral("B"), QStringLiteral("BLOB"), true}},
         QStringLiteral("can not set primary key to data type BLOB"), 1, TCreateTableDlg::colPrimaryKey},
        {{{QStringLiteral("A"), QStringLiteral("number"), false},
          {QStringLiteral("NAME"), QStringLiteral("number"), false},
          {QStringLiteral("B"), QStringLiteral("number"), false},
          {QStringLiteral("C"), QStringLiteral("number"), false},
          {QStringLiteral("name"), QStringLiteral("number"), false}},
         QStringLiteral("Duplicate column name \"name\" at row 2 and row 5"), 4, TCreateTableDlg::colFieldName},
        {{{QStringLiteral("A"), QStringLiteral("number"), false},
          {QStringLiteral("B"), QStringLiteral("number"), false},
          {QStringLiteral("C D"), QStringLiteral("number"), false}},
         QStringLiteral("Field Name can not contain char \"    \". Row: 3"), 2, TCreateTableDlg::colFieldName},
        {{{QStringLiteral("A"), QString(), false}}, QStringLiteral("Please select Data Type, Row: 1"), 0,
         TCreateTableDlg::colDataType},
    };
    for (const Case& c : cases) {
        TCreateTableDlg designer;
        designer.SetCreator(creator.get());
        designer.ui->edtTableName->setText(QStringLiteral("T"));
        TStringGrid* grid = designer.ui->grdColumns;
        for (const Row& r : c.rows) {
            const int row = grid->rowCount();
            grid->InsertEmptyRow(row);
            grid->SetCellText(row, TCreateTableDlg::colFieldName, r.name);
            grid->SetCellText(row, TCreateTableDlg::colDataType, r.type);
            grid->SetCellText(row, TCreateTableDlg::colPrimaryKey, r.key ? QStringLiteral("1") : QStringLiteral("0"));
        }
        // The current cell starts at 0,0 each time, so any move Validate makes can be seen.
        grid->setCurrentCell(0, 0);
        prompts.informations.clear();
        EXPECT_FALSE(designer.Validate());
        EXPECT_EQ(prompts.informations, QStringList{c.message});
        if (c.row >= 0) {
            EXPECT_EQ(grid->currentRow(), c.row) << qPrintable(c.message);
            EXPECT_EQ(grid->currentColumn(), c.column) << qPrintable(c.message);
        }
    }
}

// Closing the script window from its title bar leaves ResultText empty, while Escape sets it to
// "canceled".
TEST_F(TableDesigner, TheScriptWindowsOutcomes)
{
    TTableInfo info;
    info.TableName = QStringLiteral("T2");
    info.FieldNames << QStringLiteral("A");
    creator->SetTableInfo(&info);
    TTableCreateExecuteForm form;
    form.SetCreator(creator.get());
    prompts.onExec = [](QDialog& dialog) {
        dialog.close(); // the title bar's close box
        return dialog.result();
    };
    form.ShowForTable();
    EXPECT_EQ(form.ResultText, QString());
    prompts.onExec = [](QDialog& dialog) {
        QTest::keyClick(&dialog, Qt::Key_Escape);
        return dialog.result();
    };
    form.ShowForTable();
    EXPECT_EQ(form.ResultText, QStringLiteral("canceled"));
    // A statement the database refuses reaches the caller; the window keeps its outcome.
    form.ui->edtSql->setText(QStringLiteral("create table DOCS (A number)"));
    EXPECT_NE(messageOf([&] { form.BitBtn1Click(); }), QStringLiteral("(nothing raised)"));
    EXPECT_EQ(form.ResultText, QStringLiteral("canceled"));
}

// The structure view opens the designer read-only: the name is disabled, Cancel is hidden, and no
// cell can be edited or ticked. Names appear in their stored case, and index 1 of cbbChangeView
// shows the script, built with the same quoted names.
TEST_F(TableDesigner, TheStructureViewShowsTheStoredNamesAndChangesNothing)
{
    QString script;
    prompts.onExec = [&](QDialog& dialog) {
        auto& designer = dynamic_cast<TCreateTableDlg&>(dialog);
        Ui::TCreateTableDlg& ui = *designer.ui;
        EXPECT_EQ(ui.edtTableName->text(), QStringLiteral("DOCS"));
        EXPECT_FALSE(ui.edtTableName->isEnabled());
        EXPECT_TRUE(ui.CancelBtn->isHidden());
        EXPECT_EQ(ui.grdColumns->CellText(0, TCreateTableDlg::colFieldName), QStringLiteral("id"));
        EXPECT_EQ(ui.grdColumns->CellText(2, TCreateTableDlg::colFieldName), QStringLiteral("Name"));
        EXPECT_EQ(ui.grdColumns->CellText(0, TCreateTableDlg::colPrimaryKey), QStringLiteral("1"));
        EXPECT_FALSE(ui.grdColumns->item(0, TCreateTableDlg::colPrimaryKey)->flags() & Qt::ItemIsUserCheckable);
        EXPECT_FALSE(ui.grdColumns->item(0, TCreateTableDlg::colFieldName)->flags() & Qt::ItemIsEditable);
        EXPECT_EQ(ui.grdColumns->editTriggers(), QAbstractItemView::NoEditTriggers);
        ui.cbbChangeView->setCurrentIndex(1);
        designer.cbbChangeViewChange();
        script = ui.synSql->text();
        ui.OKBtn->click();
        return designer.result();
    };
    ShowTableStructure(*db.factory, QStringLiteral("MAIN"), QStringLiteral("DOCS"));
    EXPECT_TRUE(script.startsWith(QStringLiteral("create table \"MAIN\".\"DOCS\" (\r\n\"id\" "))) << qPrintable(script);
    EXPECT_TRUE(script.contains(QStringLiteral("CONSTRAINT pk_DOCS PRIMARY KEY(\"id\")"))) << qPrintable(script);
}

// LoadTableInfo upper-cases the table name and turns "A.B" into "A_B". The original "A_B" then
// clashes with it and becomes "A_B_001", and that field, which has no type, gets nvarchar2(255).
TEST_F(TableDesigner, LoadedNamesAreNumberedAndTypeModesSwitch)
{
    TCreateTableDlg designer;
    designer.SetCreator(creator.get());
    TTableInfo info;
    info.TableName = QStringLiteral("t");
    info.FieldNames << QStringLiteral("A.B") << QStringLiteral("A_B");
    info.FieldTypes.setValue(QStringLiteral("A.B"), QStringLiteral("number"));
    designer.LoadTableInfo(info);
    TStringGrid* grid = designer.ui->grdColumns;
    EXPECT_EQ(designer.GetTableName(), QStringLiteral("T"));
    EXPECT_EQ(grid->CellText(0, 0), QStringLiteral("A_B"));
    EXPECT_EQ(grid->CellText(1, 0), QStringLiteral("A_B_001"));
    EXPECT_EQ(grid->CellText(1, 1), QStringLiteral("nvarchar2(255)"));
    grid->InsertEmptyRow(2);
    // The clob type mode fills the empty new row. Auto Detect puts back the loaded types and
    // leaves the new row blank.
    designer.ui->cbbFieldTypeMode->setCurrentText(QStringLiteral("clob"));
    designer.cbbFieldTypeModeChange();
    EXPECT_EQ(grid->CellText(2, 1), QStringLiteral("clob"));
    designer.ui->cbbFieldTypeMode->setCurrentText(QStringLiteral("Auto Detect"));
    designer.cbbFieldTypeModeChange();
    EXPECT_EQ((QStringList{grid->CellText(0, 1), grid->CellText(1, 1), grid->CellText(2, 1)}),
              (QStringList{QStringLiteral("number"), QStringLiteral("nvarchar2(255)"), QString()}));
}

TEST_F(TableDesigner, InsertAndDeleteRows)
{
    TCreateTableDlg designer;
    designer.SetCreator(creator.get());
    TStringGrid* grid = designer.ui->grdColumns;
    // Delete with no rows changes nothing and shows no message.
    designer.ui->btnDeleteColumn->click();
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_TRUE(prompts.informations.isEmpty());
    designer.ui->btnInsertColumn->click();
    grid->SetCellText(0, TCreateTableDlg::colFieldName, QStringLiteral("A"));
    designer.ui->btnInsertColumn->click();
    grid->SetCellText(1, TCreateTableDlg::colFieldName, QStringLiteral("C"));
    grid->setCurrentCell(0, 0);
    // With row 0 current, the new row goes in right after it, at row 1, so B lands between A and
    // C.
    designer.ui->btnInsertColumn->click();
    grid->SetCellText(1, TCreateTableDlg::colFieldName, QStringLiteral("B"));
    EXPECT_EQ((QStringList{grid->CellText(0, 0), grid->CellText(1, 0), grid->CellText(2, 0)}),
              (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    // Delete with no current cell only asks for one; with row 1 current it removes B, and C moves
    // up to row 1.
    grid->setCurrentCell(-1, -1);
    designer.ui->btnDeleteColumn->click();
    EXPECT_EQ(prompts.informations, QStringList{QStringLiteral("Please select the COLUMN you want to delete.")});
    grid->setCurrentCell(1, 0);
    designer.ui->btnDeleteColumn->click();
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->CellText(1, 0), QStringLiteral("C"));
}

TEST(NextNumberedName, Examples)
{
    // "_001" is appended while it fits within 30, even after an existing "_001". A 30-character
    // name already ending in "_001" has no room, so its number goes to "_002" instead.
    EXPECT_EQ(NextNumberedName(QStringLiteral("ID"), 30, 4), QStringLiteral("ID_001"));
    EXPECT_EQ(NextNumberedName(QStringLiteral("ID_001"), 30, 4), QStringLiteral("ID_001_001"));
    const QString head = QString(26, QLatin1Char('N'));
    EXPECT_EQ(NextNumberedName(head + QStringLiteral("_001"), 30, 4), head + QStringLiteral("_002"));
    // A cut never splits a character.
    EXPECT_EQ(NextNumberedName(QString(14, QChar(0x00e4)), 30, 4), QString(13, QChar(0x00e4)) + QStringLiteral("_001"));
}

TEST(NewTableFlow, AFactoryWithoutATableCreatorSaysSo)
{
    FakePrompts prompts;
    // The factory reports "SQL Server" as its type, and the flow finds no table creator for it.
    class OtherType : public TDBObjectFactory {
    public:
        OtherType() : TDBObjectFactory(QStringLiteral("Oracle")) {}
        QString GetDBType() const override { return QStringLiteral("SQL Server"); }
    } factory;
    TNewTableCreator flow;
    flow.DBObjectFactory = &factory;
    // Execute fails with a message naming that type, and no dialog is ever run.
    EXPECT_FALSE(flow.Execute());
    EXPECT_EQ(prompts.informations, QStringList{QStringLiteral("Create Table is not supported for SQL Server.")});
    EXPECT_EQ(prompts.execCount, 0);
}

} // namespace
