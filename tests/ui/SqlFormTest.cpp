// Tests of the SQL window: queries, scripts, the result grid, numbers and SQL files.
#include "platform/dac/Connection.h"
#include "tests/support/ExceptionMessage.h"
#include "tests/support/FakePrompts.h"
#include "tests/support/ManualClock.h"
#include "tests/support/SqliteFixtures.h"
#include "tests/support/UserFolder.h"
#include "ui/NumberText.h"
#include "ui/ResultGridModel.h"
#include "ui/SqlFile.h"
#include "ui/SqlForm.h"
#include "ui/editors/FieldEditForm.h"
#include "ui/editors/FieldEditor.h"
#include "ui_SqlForm.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <Qsci/qsciscintilla.h>

namespace {

// An SQL window on the embedded engine (provider "Oracle" over a SQLite file), and a second
// connection to the same file that reads what the window really wrote.
class SqlWindow : public ::testing::Test {
protected:
    // Builds the schema before the form opens, so the window sees every table from its first run.
    // The trigger T_NO_BAD aborts any update that sets NAME to 'bad' with a known message, which
    // gives the tests a post the database refuses. DOCS holds one row with a RAW value and a
    // six-byte BLOB for the field-editor tests.
    void SetUp() override
    {
        runSqliteScript(db.file, QStringLiteral(
            "create table T (ID NUMBER(10) primary key, NAME VARCHAR2(40), AMOUNT FLOAT);"
            "insert into T values (1, 'one', 1.5);"
            "insert into T values (2, 'two', 2.25);"
            "insert into T values (3, 'three', null);"
            "create table DOCS (ID NUMBER(10) primary key, RAWV RAW(8), BODY BLOB);"
            "insert into DOCS values (1, x'0102', x'000102030405');"
            "create trigger T_NO_BAD before update on T when new.NAME = 'bad'"
            " begin select raise(abort, 'bad names are refused'); end;"));
        // The checking connection names the SQLite provider itself and opens the same file, so its
        // reads go around the window and its data set entirely.
        other.setProviderName(QStringLiteral("SQLite"));
        other.setDatabase(db.file);
        other.open();
        // The form has no parent and borrows the fixture's connection; TearDown drops it while db
        // and other are still alive, so it never outlives that connection.
        form = std::make_unique<TSqlForm>(nullptr, &db.connection());
        form->resize(800, 600);
    }
    void TearDown() override { form.reset(); }

    // Replaces the whole editor text, so nothing is selected and the run takes all of it;
    // SelectedTextRunsAlone covers a selection.
    void run(const QString& sql)
    {
        form->ui->edtSql->setText(sql);
        form->actRunSqlExecute();
    }
    QString info() const { return form->ui->memInfo->toPlainText(); }
    // Failures are told apart from plain messages only by the text colour of the info memo,
    // compared here with Qt::red.
    bool infoRed() const { return form->ui->memInfo->palette().color(QPalette::Text) == QColor(Qt::red); }
    // The result panel is a stacked widget: the grid page is current only when a run produced
    // rows, otherwise the info memo shows.
    bool gridShown() const { return form->ui->pnlResult->currentWidget() == form->ui->pnlGrid; }
    QTableView* grid() const { return form->ui->grdData; }
    TResultGridModel& model() const { return *form->Model; }
    QString cell(int row, int column) const { return model().index(row, column).data().toString(); }
    // Moves the grid to a cell, as a click does (posting what the row left holds).
    void select(int row, int column) { grid()->setCurrentIndex(model().index(row, column)); }
    // Moves to the cell first, so any post the row change triggers happens before the new text
    // arrives; returns false when the model refuses the text, as with "3,5 kg" under a German
    // locale.
    bool type(int row, int column, const QString& text)
    {
        select(row, column);
        return model().setData(model().index(row, column), text, Qt::EditRole);
    }

    // These members are constructed before db and form and destroyed after them, so the fake
    // prompts, clock and user folder are in place for the whole life of the window.
    TemporaryUserFolder userFolder;
    FakePrompts prompts;
    ManualClock clock;
    EmbeddedOracle db;
    dac::Connection other;
    std::unique_ptr<TSqlForm> form;
};

// Only text whose first non-blank characters are "select", in any case, counts as a query; a WITH
// query and text starting with a comment go down the script path instead.
TEST(SqlText, ClassifiesQueriesByTheirFirstWord)
{
    const struct {
        const char* text;
        bool query;
    } cases[] = {
        {"select * from T", true},
        {"  \n\tSELECT * FROM T ; ", true},
        {"Select 1 from dual;", true},
        {"with X as (select 1 from dual) select * from X", false},
        {"insert into T values (1)", false},
        {"update T set NAME = 'x'", false},
        {"selected_rows", true}, // the first word is not cut out: the text begins with "select"
        {"", false},
        {"-- comment\nselect 1 from dual", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsQueryText(QString::fromUtf8(c.text)), c.query) << c.text;
}

// The caption is "Query - " plus the first line; "Query - select " with 80 x's is 95 characters,
// so it keeps the first 60 and adds "...".
TEST(SqlText, CaptionIsTheFirstLineCutAtSixtyCharacters)
{
    EXPECT_EQ(SqlCaption(QStringLiteral("select 1\nfrom dual")), QStringLiteral("Query - select 1"));
    const QString longLine = QStringLiteral("select ") + QString(80, QLatin1Char('x'));
    EXPECT_EQ(SqlCaption(longLine), (QStringLiteral("Query - ") + longLine).left(60) + QStringLiteral("..."));
}

// The pattern "#0." with 15 '#' allows up to 15 fraction digits with trailing zeros dropped: 0.1 +
// 0.2 becomes 0.3 at that precision, and no group separators appear (1234567,25). With two digits,
// -0.0001 rounds to "0" with no minus sign, and 2.675 gives "2.67" because the stored double lies
// just below it.
TEST(NumberText, ShowsNumbersThroughTheirDisplayFormatInTheLocale)
{
    const QLocale c = QLocale::c();
    const QLocale german(QLocale::German, QLocale::Germany);
    const QString float15 = QStringLiteral("#0.") + QString(15, QLatin1Char('#'));
    EXPECT_EQ(formatNumber(3.5, float15, c), QStringLiteral("3.5"));
    EXPECT_EQ(formatNumber(3.5, float15, german), QStringLiteral("3,5"));
    EXPECT_EQ(formatNumber(1234567.25, float15, german), QStringLiteral("1234567,25"));
    EXPECT_EQ(formatNumber(0.1 + 0.2, float15, c), QStringLiteral("0.3"));
    EXPECT_EQ(formatNumber(42, QStringLiteral("#0"), c), QStringLiteral("42"));
    EXPECT_EQ(formatNumber(-0.0001, QStringLiteral("#0.##"), c), QStringLiteral("0"));
    EXPECT_EQ(formatNumber(2.675, QStringLiteral("#0.##"), c), QStringLiteral("2.67")); // 2.67499999...

    // Under the German locale a dot is still read as the decimal point, not as a group separator;
    // trailing text fails the parse, and the C locale rejects "1,000.5" outright.
    double value = 0;
    ASSERT_TRUE(parseNumber(QStringLiteral("3,5"), german, value));
    EXPECT_EQ(value, 3.5);
    ASSERT_TRUE(parseNumber(QStringLiteral("3.5"), german, value)); // not 35
    EXPECT_EQ(value, 3.5);
    EXPECT_FALSE(parseNumber(QStringLiteral("3,5x"), german, value));
    EXPECT_FALSE(parseNumber(QStringLiteral("1,000.5"), c, value));
}

TEST(SqlFiles, LoadAsUtf8OrByTheirMarkAndRefuseOtherBytes)
{
    QTemporaryDir dir;
    // Returns the path; the QFile closes when the lambda returns, so the bytes are on disk before
    // LoadSqlFile reads them.
    auto write = [&](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    // Plain UTF-8 loads as it is, a UTF-8 byte order mark is dropped, and a UTF-16 little-endian
    // mark makes the next six bytes read as three characters. Bytes that are not valid UTF-8 are
    // refused with a message naming the file, and a missing file's message names it too.
    EXPECT_EQ(LoadSqlFile(write("a.sql", "select 'Grüße' from dual")), QStringLiteral("select 'Grüße' from dual"));
    EXPECT_EQ(LoadSqlFile(write("b.sql", QByteArray("\xEF\xBB\xBFselect 1"))), QStringLiteral("select 1"));
    EXPECT_EQ(LoadSqlFile(write("c.sql", QByteArray("\xFF\xFEs\0e\0l\0", 8))), QStringLiteral("sel"));
    const QString latin1 = write("d.sql", QByteArray("select 'Gr\xFC\xDF' from dual"));
    EXPECT_EQ(messageOf([&] { LoadSqlFile(latin1); }), QStringLiteral("The file %1 is not UTF-8 text.").arg(latin1));
    EXPECT_TRUE(messageOf([&] { LoadSqlFile(dir.filePath(QStringLiteral("none.sql"))); }).contains(QStringLiteral("none.sql")));

    // ".sql" is added only when the file name itself has no extension; the dot in the directory
    // "/x.d" does not count.
    EXPECT_EQ(WithSqlExtension(QStringLiteral("/x/query")), QStringLiteral("/x/query.sql"));
    EXPECT_EQ(WithSqlExtension(QStringLiteral("/x/query.txt")), QStringLiteral("/x/query.txt"));
    EXPECT_EQ(WithSqlExtension(QStringLiteral("/x.d/query")), QStringLiteral("/x.d/query.sql"));
    // Saved text is compared byte for byte, so the file holds UTF-8 with no byte order mark in
    // front.
    SaveSqlFile(dir.filePath(QStringLiteral("out.sql")), QStringLiteral("select 'ü'"));
    QFile saved(dir.filePath(QStringLiteral("out.sql")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("select '\xC3\xBC'"));
}

// Leading blanks and a trailing semicolon still make a query. The status line counts the rows and
// the elapsed seconds, the title keeps the text untrimmed, and a successful run leaves the info
// memo empty.
TEST_F(SqlWindow, SelectFillsTheGridAndTheStatusLine)
{
    run(QStringLiteral("  SELECT * FROM T ORDER BY ID ; "));
    EXPECT_TRUE(gridShown());
    ASSERT_EQ(model().rowCount(), 3);
    EXPECT_EQ(cell(1, 1), QStringLiteral("two"));
    EXPECT_EQ(cell(1, 2), QStringLiteral("2.25"));
    EXPECT_EQ(form->StatusText(), QStringLiteral("3 records, 0.000 seconds."));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Query -   SELECT * FROM T ORDER BY ID ; "));
    EXPECT_TRUE(info().isEmpty());
}

TEST_F(SqlWindow, RowsShowWhenTheCountFails)
{
    // Row 600 raises when read: the first rows come, the count over all of them fails.
    runSqliteScript(db.file, QStringLiteral(
        "create table MANY (ID NUMBER(10) primary key);"
        "insert into MANY with recursive N(I) as (select 1 union all select I + 1 from N where I < 700) select I from N;"));
    // abs of the smallest 64-bit integer cannot be represented, so SQLite raises only when it
    // evaluates row 600.
    run(QStringLiteral("select * from MANY where case when ID = 600 then abs(-9223372036854775808) else 1 end = 1"));
    EXPECT_TRUE(gridShown());
    // The grid holds only the rows of the first fetch step, and reading them does not reach row
    // 600; only the count over all rows runs into the error.
    EXPECT_EQ(model().rowCount(), TResultGridModel::kFetchStep);
    EXPECT_EQ(cell(0, 0), QStringLiteral("1"));
    EXPECT_TRUE(form->StatusText().startsWith(QStringLiteral("Record count unknown ("))) << form->StatusText().toStdString();
    EXPECT_TRUE(form->StatusText().endsWith(QStringLiteral("), 0.000 seconds."))) << form->StatusText().toStdString();
}

// The form is a child of the tab page, which the tab widget owns. The caption, taken from the
// first line only, becomes the tab's tooltip, while the tab text stays as the caller set it.
TEST_F(SqlWindow, TheCaptionIsTheTabsTooltipAndTheTabKeepsItsName)
{
    QTabWidget tabs;
    auto* sheet = new QWidget;
    tabs.addTab(sheet, QStringLiteral("My query"));
    auto* inTab = new TSqlForm(sheet, &db.connection());
    inTab->ui->edtSql->setText(QStringLiteral("select * from T\norder by ID"));
    inTab->actRunSqlExecute();
    EXPECT_EQ(tabs.tabText(0), QStringLiteral("My query"));
    EXPECT_EQ(tabs.tabToolTip(0), QStringLiteral("Query - select * from T"));
}

// A successful select sets the status line first, so the test can show that a failing one leaves
// it untouched. The failure swaps in the red info memo, empties the model and still retitles the
// window.
TEST_F(SqlWindow, FailingSelectShowsItsMessageInRedAndKeepsTheStatusLine)
{
    run(QStringLiteral("select * from T"));
    const QString status = form->StatusText();
    run(QStringLiteral("select * from NO_SUCH_TABLE"));
    EXPECT_FALSE(gridShown());
    EXPECT_TRUE(info().contains(QStringLiteral("NO_SUCH_TABLE"), Qt::CaseInsensitive)) << info().toStdString();
    EXPECT_TRUE(infoRed());
    EXPECT_EQ(form->StatusText(), status);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Query - select * from NO_SUCH_TABLE"));
    EXPECT_EQ(model().rowCount(), 0);
}

TEST_F(SqlWindow, FailingScriptStatementStopsTheScriptInRed)
{
    clock.advance(0);
    run(QStringLiteral("insert into T values (10, 'ten', null);\n"
                       "insert into NOPE values (11);\n"
                       "insert into T values (12, 'twelve', null);"));
    EXPECT_FALSE(gridShown());
    EXPECT_TRUE(infoRed());
    EXPECT_TRUE(info().contains(QStringLiteral("NOPE"), Qt::CaseInsensitive)) << info().toStdString();
    EXPECT_TRUE(info().contains(QStringLiteral("line 2"))) << info().toStdString();
    EXPECT_TRUE(info().endsWith(QStringLiteral("0 seconds. "))) << info().toStdString();
    EXPECT_EQ(scalarOf(other, QStringLiteral("select count(*) from T where ID >= 10")), QStringLiteral("1"));
}

// An update is not a query, so it runs as a script: the info memo gets only the seconds, in normal
// colour, and the status line from the earlier select stays.
TEST_F(SqlWindow, ScriptWithoutRowsShowsTheSecondsAndKeepsTheStatusLine)
{
    run(QStringLiteral("select * from T"));
    const QString status = form->StatusText();
    clock.advance(1500);
    run(QStringLiteral("update T set NAME = 'x' where ID = 3"));
    EXPECT_FALSE(gridShown());
    EXPECT_FALSE(infoRed());
    EXPECT_EQ(info(), QStringLiteral("0 seconds. "));
    EXPECT_EQ(form->StatusText(), status);
    EXPECT_EQ(scalarOf(other, QStringLiteral("select NAME from T where ID = 3")), QStringLiteral("x"));
}

// The select at the end of the script feeds the grid: the other connection sees the insert once,
// and the grid shows four rows, with 'twenty' last when ordered by ID.
TEST_F(SqlWindow, ScriptRowsAreShownWithoutRunningTheScriptAgain)
{
    run(QStringLiteral("insert into T values (20, 'twenty', null);\nselect * from T order by ID"));
    EXPECT_EQ(scalarOf(other, QStringLiteral("select count(*) from T where ID = 20")), QStringLiteral("1"));
    EXPECT_TRUE(gridShown());
    EXPECT_EQ(model().rowCount(), 4);
    EXPECT_EQ(cell(3, 1), QStringLiteral("twenty"));
    EXPECT_EQ(form->StatusText(), QStringLiteral("4 records, 0.000 seconds."));

    // A statement failing after the rows: the rows stay, the status line names the failure.
    run(QStringLiteral("delete from T where ID = 20;\nselect * from T;\ninsert into NOPE values (1);"));
    EXPECT_TRUE(gridShown());
    EXPECT_EQ(model().rowCount(), 3);
    EXPECT_TRUE(form->StatusText().startsWith(QStringLiteral("3 records, 0.000 seconds. The script stopped at an error (statement 3, line 3): ")))
        << form->StatusText().toStdString();
}

TEST_F(SqlWindow, SelectedTextRunsAlone)
{
    form->ui->edtSql->setText(QStringLiteral("select * from T\nwhere ID = 1\nselect * from DOCS"));
    form->ui->edtSql->setSelection(2, 0, 2, 18);
    form->actRunSqlExecute();
    EXPECT_EQ(model().columnCount(), 3);
    EXPECT_EQ(model().index(0, 0).data().toString(), QStringLiteral("1"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Query - select * from T"));
}

// An edit stays in the data set until the grid leaves its row: the other connection still reads
// "one" after typing and "uno" only after moving to row 1.
TEST_F(SqlWindow, GridEditsInsertsAndDeletesArePostedByRow)
{
    run(QStringLiteral("select * from T order by ID"));
    ASSERT_TRUE(type(0, 1, QStringLiteral("uno")));
    EXPECT_EQ(scalarOf(other, QStringLiteral("select NAME from T where ID = 1")), QStringLiteral("one"));
    select(1, 1); // leaving the row posts it
    EXPECT_EQ(scalarOf(other, QStringLiteral("select NAME from T where ID = 1")), QStringLiteral("uno"));

    // Row 1 is current, so the new row appears at row 1 and pushes ID 2 and ID 3 down to rows 2
    // and 3; Post returns true once the row is written.
    form->Insert();
    EXPECT_EQ(model().rowCount(), 4);
    const int fresh = model().CurrentRow();
    ASSERT_TRUE(type(fresh, 0, QStringLiteral("7")));
    ASSERT_TRUE(type(fresh, 1, QStringLiteral("seven")));
    ASSERT_TRUE(form->Post());
    EXPECT_EQ(scalarOf(other, QStringLiteral("select NAME from T where ID = 7")), QStringLiteral("seven"));

    EXPECT_EQ(cell(1, 1), QStringLiteral("seven")); // inserted before the row it was started on
    select(3, 0);
    EXPECT_EQ(cell(3, 0), QStringLiteral("3"));
    // Delete asks "Delete record?" through the prompts; Yes removes ID 3 in the database and in
    // the grid, No leaves the count at 3.
    prompts.answers = {Prompts::Yes};
    form->Delete();
    EXPECT_EQ(prompts.questions.value(0), QStringLiteral("Delete record?"));
    EXPECT_EQ(scalarOf(other, QStringLiteral("select count(*) from T where ID = 3")), QStringLiteral("0"));
    EXPECT_EQ(scalarOf(other, QStringLiteral("select count(*) from T")), QStringLiteral("3"));
    EXPECT_EQ(model().rowCount(), 3);

    prompts.answers = {Prompts::No};
    form->Delete();
    EXPECT_EQ(scalarOf(other, QStringLiteral("select count(*) from T")), QStringLiteral("3"));
}

// Insert at row 1 makes four rows; moving to row 3 without typing drops the empty row instead of
// posting it. The data set is back in Browse, nothing is written, and the former row 3 is now row
// 2, "three".
TEST_F(SqlWindow, NewRowLeftUntouchedIsDropped)
{
    run(QStringLiteral("select * from T order by ID"));
    select(1, 0);
    form->Insert();
    EXPECT_EQ(model().rowCount(), 4);
    select(3, 0);
    EXPECT_EQ(model().rowCount(), 3);
    EXPECT_EQ(form->DataSetSql.state(), dac::DataSetState::Browse);
    EXPECT_EQ(scalarOf(other, QStringLiteral("select count(*) from T")), QStringLiteral("3"));
    EXPECT_EQ(cell(model().CurrentRow(), 1), QStringLiteral("three"));
}

// The trigger refuses 'bad', so the grid stays on row 1 and the data set stays in Edit with the
// typed text. The message shows in both the status line and the info memo, and the database still
// holds "two". processEvents runs the queued events before the current row is checked.
TEST_F(SqlWindow, RefusedPostKeepsTheEditAndTheRow)
{
    run(QStringLiteral("select * from T order by ID"));
    ASSERT_TRUE(type(1, 1, QStringLiteral("bad")));
    select(2, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid()->currentIndex().row(), 1);
    EXPECT_EQ(form->DataSetSql.state(), dac::DataSetState::Edit);
    EXPECT_EQ(cell(1, 1), QStringLiteral("bad"));
    EXPECT_TRUE(form->StatusText().contains(QStringLiteral("bad names are refused"))) << form->StatusText().toStdString();
    EXPECT_TRUE(info().contains(QStringLiteral("bad names are refused")));
    EXPECT_EQ(scalarOf(other, QStringLiteral("select NAME from T where ID = 2")), QStringLiteral("two"));

    // Once the value is accepted, the same move leaves the row and the new name is written.
    ASSERT_TRUE(type(1, 1, QStringLiteral("good")));
    select(2, 1);
    EXPECT_EQ(grid()->currentIndex().row(), 2);
    EXPECT_EQ(scalarOf(other, QStringLiteral("select NAME from T where ID = 2")), QStringLiteral("good"));
}

// Running again with an unposted edit asks "Save Changes?". Cancel stops the run and keeps the
// edit, Yes posts before running, and CloseQuery with No returns true and drops the edit.
TEST_F(SqlWindow, PendingEditAsksBeforeRunningAgain)
{
    run(QStringLiteral("select * from T order by ID"));
    ASSERT_TRUE(type(0, 1, QStringLiteral("first")));
    prompts.answers = {Prompts::Cancel};
    form->actRunSqlExecute();
    EXPECT_EQ(prompts.questions, QStringList({QStringLiteral("Save Changes?")}));
    EXPECT_EQ(form->DataSetSql.state(), dac::DataSetState::Edit);

    prompts.answers = {Prompts::Yes};
    form->actRunSqlExecute();
    EXPECT_EQ(scalarOf(other, QStringLiteral("select NAME from T where ID = 1")), QStringLiteral("first"));
    EXPECT_EQ(form->DataSetSql.state(), dac::DataSetState::Browse);

    ASSERT_TRUE(type(0, 1, QStringLiteral("dropped")));
    prompts.answers = {Prompts::No};
    EXPECT_TRUE(form->CloseQuery());
    EXPECT_EQ(scalarOf(other, QStringLiteral("select NAME from T where ID = 1")), QStringLiteral("first"));
}

// With a German default locale the float column shows "1,5" for both display and edit. Text with a
// unit is refused and named in the status line, while "3,5" posts as 3.5.
TEST_F(SqlWindow, FloatCellUnderADecimalCommaLocale)
{
    const QLocale old;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    run(QStringLiteral("select * from T order by ID"));
    EXPECT_EQ(cell(0, 2), QStringLiteral("1,5"));
    EXPECT_EQ(model().index(0, 2).data(Qt::EditRole).toString(), QStringLiteral("1,5"));
    ASSERT_TRUE(type(0, 2, QStringLiteral("3,5")));
    EXPECT_FALSE(type(0, 2, QStringLiteral("3,5 kg")));
    EXPECT_TRUE(form->StatusText().contains(QStringLiteral("not a valid number")));
    ASSERT_TRUE(form->Post());
    // The default locale goes back before the value is read through the other connection.
    QLocale::setDefault(old);
    EXPECT_EQ(scalarOf(other, QStringLiteral("select AMOUNT from T where ID = 1")), QStringLiteral("3.5"));
}

// DOCS comes from a single table, so it can be modified; the BLOB cell shows its size (six bytes)
// instead of its contents. Each edit button opens a dialog through prompts.onExec, and the test
// rejects it.
TEST_F(SqlWindow, EditButtonsOpenTheFieldEditors)
{
    run(QStringLiteral("select * from DOCS"));
    ASSERT_TRUE(form->DataSetSql.canModify());
    EXPECT_EQ(cell(0, 2), QStringLiteral("(BLOB 6 bytes)"));
    QStringList opened;
    prompts.onExec = [&](QDialog& dialog) {
        (void)dialog;
        // Only the editor being shown is bound to a data source, so the one with a source tells
        // which editor opened.
        const bool binary = form->BinaryCellEditor->dataSource() != nullptr;
        TFieldEditor& editor = binary ? static_cast<TFieldEditor&>(*form->BinaryCellEditor) : *form->BlobCellEditor;
        EXPECT_EQ(editor.dataSource(), &form->dsQuery);
        opened << QStringLiteral("%1 %2 ro=%3").arg(binary ? "binary" : "blob", editor.dataField()).arg(editor.readOnly() ? 1 : 0);
        EXPECT_FALSE(grid()->isEnabled());
        return int(QDialog::Rejected);
    };
    // Column 1 is RAWV and opens the binary editor, column 2 is BODY and opens the blob editor.
    // The grid is disabled while a dialog runs, re-enabled after it, and both editors are unbound
    // again.
    form->grdDataEditButtonClick(model().index(0, 1));
    form->grdDataEditButtonClick(model().index(0, 2));
    EXPECT_TRUE(grid()->isEnabled());
    EXPECT_EQ(opened, QStringList({QStringLiteral("binary RAWV ro=0"), QStringLiteral("blob BODY ro=0")}));
    EXPECT_EQ(form->BinaryCellEditor->dataSource(), nullptr);
    EXPECT_EQ(form->BlobCellEditor->dataSource(), nullptr);

    // A join makes the data set read-only; the status line says "Read-only", and the blob editor
    // opens with readOnly set.
    run(QStringLiteral("select d.BODY from DOCS d join T on T.ID = d.ID"));
    ASSERT_FALSE(form->DataSetSql.canModify());
    EXPECT_TRUE(form->StatusText().contains(QStringLiteral("Read-only"))) << form->StatusText().toStdString();
    form->grdDataEditButtonClick(model().index(0, 0));
    EXPECT_EQ(opened.value(2), QStringLiteral("blob BODY ro=1"));
}

// Before any run the Edit Cell item is disabled; afterwards it is disabled on the numeric ID
// column and enabled on the NAME text column.
TEST_F(SqlWindow, EditCellIsOnlyForTextCellsAndNotBeforeTheFirstRun)
{
    form->pmGridPopup();
    EXPECT_FALSE(form->ui->mniEditCell->isEnabled());
    run(QStringLiteral("select * from T order by ID"));
    select(0, 0);
    form->pmGridPopup();
    EXPECT_FALSE(form->ui->mniEditCell->isEnabled());
    select(0, 1);
    form->pmGridPopup();
    EXPECT_TRUE(form->ui->mniEditCell->isEnabled());

    QString edited;
    prompts.onExec = [&](QDialog&) {
        edited = form->StringCellEditor->dataField() + QStringLiteral(" ro=") + (form->StringCellEditor->readOnly() ? "1" : "0");
        return int(QDialog::Rejected);
    };
    // The menu item opens the string editor on NAME, writable, and the editor is unbound once the
    // dialog is rejected.
    form->ui->mniEditCell->trigger();
    EXPECT_EQ(edited, QStringLiteral("NAME ro=0"));
    EXPECT_EQ(form->StringCellEditor->dataSource(), nullptr);
}

// Key shortcuts reach only an active window, so the form is shown, made active and given focus in
// the editor before F5 is sent.
TEST_F(SqlWindow, F5Runs)
{
    form->show();
    form->activateWindow();
    QApplication::setActiveWindow(form.get());
    form->ui->edtSql->setText(QStringLiteral("select * from T"));
    form->ui->edtSql->setFocus();
    QTest::keyClick(form->ui->edtSql, Qt::Key_F5);
    EXPECT_EQ(model().rowCount(), 3);
}

// For the Oracle provider, SetSQLText leaves square brackets inside a quoted name as they are.
TEST_F(SqlWindow, BracketsStayForOracle)
{
    form->SetSQLText(QStringLiteral("select * from \"A[1]\""));
    EXPECT_EQ(form->ui->edtSql->text(), QStringLiteral("select * from \"A[1]\""));
}

// Before a run there is no data set, so Next is disabled. On row 0 First is disabled while Next
// and Insert are enabled, and Post waits for an edit. Last and Prior move the grid's current row
// to 2 and then to 1.
TEST_F(SqlWindow, NavigatorFollowsTheDataSet)
{
    EXPECT_FALSE(form->ui->nvNext->isEnabled());
    run(QStringLiteral("select * from T order by ID"));
    EXPECT_FALSE(form->ui->nvFirst->isEnabled());
    EXPECT_TRUE(form->ui->nvNext->isEnabled());
    EXPECT_TRUE(form->ui->nvInsert->isEnabled());
    EXPECT_FALSE(form->ui->nvPost->isEnabled());
    form->Last();
    EXPECT_EQ(grid()->currentIndex().row(), 2);
    EXPECT_FALSE(form->ui->nvNext->isEnabled());
    form->Prior();
    EXPECT_EQ(grid()->currentIndex().row(), 1);
    // A pending edit enables Post and disables Next; Cancel puts back "two".
    ASSERT_TRUE(type(1, 1, QStringLiteral("changed")));
    EXPECT_TRUE(form->ui->nvPost->isEnabled());
    EXPECT_FALSE(form->ui->nvNext->isEnabled());
    form->Cancel();
    EXPECT_EQ(cell(1, 1), QStringLiteral("two"));

    // A join is read-only, so Insert and Edit are disabled and no cell is editable.
    run(QStringLiteral("select T.NAME, d.RAWV from DOCS d join T on T.ID = d.ID"));
    EXPECT_FALSE(form->ui->nvInsert->isEnabled());
    EXPECT_FALSE(form->ui->nvEdit->isEnabled());
    EXPECT_FALSE(model().flags(model().index(0, 0)) & Qt::ItemIsEditable);
}

// Loading a file that is not valid UTF-8 reports exactly one error, and that error names the file.
TEST_F(SqlWindow, SqlFileErrorsNameTheFile)
{
    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("bad.sql"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("select '\xFF'");
    f.close();
    prompts.fileNames = {bad};
    form->ui->tbLoad->trigger();
    ASSERT_EQ(prompts.errors.size(), 1);
    EXPECT_TRUE(prompts.errors[0].contains(bad));

    // Saving under a name with no extension writes "saved.sql", which loads back with the same
    // text.
    form->ui->edtSql->setText(QStringLiteral("select 1 from dual"));
    prompts.fileNames = {dir.filePath(QStringLiteral("saved"))};
    form->ui->tbSave->trigger();
    EXPECT_EQ(LoadSqlFile(dir.filePath(QStringLiteral("saved.sql"))), QStringLiteral("select 1 from dual"));
}

} // namespace
