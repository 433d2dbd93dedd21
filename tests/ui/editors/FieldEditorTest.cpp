/*
 * Tests the field editors over the DOCS table: which view tab each value opens on, the tabs each
 * editor has, record navigation, the save question on closing or moving, failing posts and
 * applies, read-only mode and the search commands. Each test inserts rows, opens the data, then
 * runs an editor with a callback that drives the open window and closes it with reject().
 * Questions and errors go to the fake prompts, whose queued answers decide them. A last test uses
 * a selector whose first view throws when made.
 */
#include "tests/ui/editors/EditorFixture.h"

#include "platform/dac/FieldDataLink.h"
#include "platform/widgets/DataAwareMemo.h"
#include "platform/widgets/TextSearch.h"
#include "ui/editors/HexDBViewForms.h"
#include "ui/editors/MemoDBViewForm.h"
#include "ui/editors/SourceDBViewForm.h"
#include "ui_CommonFieldEditForm.h"

#include <Qsci/qsciscintilla.h>
#include <QTabBar>
#include <QTest>

namespace {

class FieldEditor : public EditorFixture {};

// Row 1 is all null and opens on Hex; row 7's body starts with a newline, so it is not JSON and
// opens on Text, while its PIC is RTF and opens on Rich.
TEST_F(FieldEditor, OpensEachValueOnTheViewThatSuitsIt)
{
    const QByteArray rtf = "{\\rtf1\\ansi Rich}";
    insert(1, {});
    insert(2, {"{\\rtf1\\ansi some rich text}", {}, {}, {}});
    insert(3, {"<?XML version=\"1.0\"?><a/>", {}, {}, {}});
    insert(4, {"[1, 2, 3]", {}, {}, {}});
    insert(5, {"<html><body><p>hello</p></body></html>", {}, {}, {}});
    insert(6, {"Plain words", png(), {}, {}});
    insert(7, {"\n{\"a\": 1}", rtf, {}, {}});
    // The explicit length of 10 covers the three control bytes, the space and "binary".
    insert(8, {{}, QByteArray("\x01\x02\x03 binary", 10), {}, {}});
    openData();

    TBlobEditor editor;
    QStringList bodies, pics;
    execute(editor, QStringLiteral("BODY"), [&](TFieldEditForm& form) {
        // Eight records, one MoveNext after each; the last move has no record to go to.
        for (int i = 0; i < 8; ++i) {
            bodies << currentTab(form);
            form.MoveNext();
        }
        form.reject();
    });
    EXPECT_EQ(bodies, QStringList({"Hex", "Rich", "Xml", "JSON", "Html", "Text", "Text", "Hex"}));

    // The first run left the data set on the last record, so it is rewound before the PIC run.
    data.first();
    execute(editor, QStringLiteral("PIC"), [&](TFieldEditForm& form) {
        for (int i = 0; i < 8; ++i) {
            pics << currentTab(form);
            form.MoveNext();
        }
        form.reject();
    });
    EXPECT_EQ(pics, QStringList({"Hex", "Hex", "Hex", "Hex", "Hex", "Image", "Rich", "Hex"}));
    EXPECT_TRUE(prompts.errors.isEmpty()) << prompts.errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(FieldEditor, EachEditorHasItsTabs)
{
    TStringEditor text;
    TBinaryEditor binary;
    TBlobEditor blob;
    // The string editor has one tab and its tab bar is hidden.
    EXPECT_TRUE(text.editForm()->pageControl()->tabBar()->isHidden());
    EXPECT_EQ(text.editForm()->pageControl()->count(), 1);
    ASSERT_EQ(binary.editForm()->pageControl()->count(), 1);
    EXPECT_EQ(binary.editForm()->pageControl()->tabText(0), QStringLiteral("Hex"));
    QStringList tabs;
    for (int i = 0; i < blob.editForm()->pageControl()->count(); ++i)
        tabs << blob.editForm()->pageControl()->tabText(i);
    // This order fixes the indexes used later: 0 is Text and 6 is Hex.
    EXPECT_EQ(tabs, QStringList({"Text", "Rich", "Xml", "Html", "JSON", "Image", "Hex"}));
}

TEST_F(FieldEditor, WithoutADataSourceShowsNothing)
{
    TBlobEditor editor;
    EXPECT_FALSE(editor.Execute());
    EXPECT_EQ(prompts.execCount, 0);
}

TEST_F(FieldEditor, NavigatesTheRecordsOfTheDataSet)
{
    insert(1, {"one", {}, {}, {}});
    insert(2, {"two", {}, {}, {}});
    insert(3, {"three", {}, {}, {}});
    openData();
    TBlobEditor editor;
    struct Step {
        QString text;
        bool prior, next;
    };
    QList<Step> steps;
    execute(editor, QStringLiteral("BODY"), [&](TFieldEditForm& form) {
        auto* ui = static_cast<TCommonFieldEditForm&>(form).form();
        auto* memo = editor.selector()->FindViewByClass<TMemoDBViewForm>()->memo();
        // Four moves over three records give one, two, three, three: Next stays enabled on the
        // last record until a move past it is tried, then MovePrior goes back to two.
        for (int i = 0; i < 4; ++i) {
            steps << Step{memo->toPlainText(), ui->actPrior->isEnabled(), ui->actNext->isEnabled()};
            form.MoveNext();
        }
        form.MovePrior();
        steps << Step{memo->toPlainText(), ui->actPrior->isEnabled(), ui->actNext->isEnabled()};
        form.reject();
    });
    ASSERT_EQ(steps.size(), 5);
    EXPECT_EQ(steps[0].text, QStringLiteral("one"));
    EXPECT_FALSE(steps[0].prior);
    EXPECT_TRUE(steps[0].next);
    EXPECT_EQ(steps[2].text, QStringLiteral("three"));
    EXPECT_TRUE(steps[2].next); // the last record: Next stays until it is used
    EXPECT_EQ(steps[3].text, QStringLiteral("three"));
    EXPECT_FALSE(steps[3].next);
    EXPECT_EQ(steps[4].text, QStringLiteral("two"));
    EXPECT_TRUE(steps[4].prior);
    // Record numbers count from 1, so 2 is the second row.
    EXPECT_EQ(data.recNo(), 2); // the record last shown stays current
}

TEST_F(FieldEditor, AnEmptyDataSetHasNoWayToMove)
{
    openData();
    TBlobEditor editor;
    // Both start true, so a callback that never ran would fail the checks.
    bool prior = true, next = true;
    execute(editor, QStringLiteral("BODY"), [&](TFieldEditForm& form) {
        auto* ui = static_cast<TCommonFieldEditForm&>(form).form();
        prior = ui->actPrior->isEnabled();
        next = ui->actNext->isEnabled();
    });
    EXPECT_FALSE(prior);
    EXPECT_FALSE(next);
}

TEST_F(FieldEditor, AsksWhetherToSaveWhenClosedAfterTyping)
{
    insert(1, {"value", {}, {}, {}});
    openData();
    TBlobEditor editor;
    // One answer is queued per round; the lists are cleared and the data rewound so each round
    // starts alike.
    for (const Prompts::Answer answer : {Prompts::No, Prompts::Yes}) {
        prompts.answers = {answer};
        prompts.questions.clear();
        prompts.captions.clear();
        data.first();
        execute(editor, QStringLiteral("BODY"), [&](TFieldEditForm& form) {
            // The keys are typed at the start of the memo, so a saved value becomes "Xvalue".
            QTest::keyClicks(editor.selector()->FindViewByClass<TMemoDBViewForm>()->memo(), QStringLiteral("X"));
            QTest::keyClick(&form, Qt::Key_Escape); // Esc closes through reject()
        });
        EXPECT_EQ(prompts.questions, QStringList{QStringLiteral("Save Changes?")});
        EXPECT_EQ(prompts.captions, QStringList{QStringLiteral("Save")});
        EXPECT_EQ(stored(1, QStringLiteral("BODY")), answer == Prompts::Yes ? QByteArray("Xvalue") : QByteArray("value"));
        EXPECT_EQ(data.state(), dac::DataSetState::Browse);
    }
}

TEST_F(FieldEditor, OpeningDropsAnEditTheGridHadStarted)
{
    insert(1, {"value", {}, {}, {}});
    openData();
    // An edit begun outside the editor with "pending" is dropped on opening: the memo shows the
    // stored value and no save question is asked.
    data.edit();
    data.fieldByName(QStringLiteral("BODY")).setString(QStringLiteral("pending"));
    TBlobEditor editor;
    QString shown;
    execute(editor, QStringLiteral("BODY"), [&](TFieldEditForm&) {
        shown = editor.selector()->FindViewByClass<TMemoDBViewForm>()->memo()->toPlainText();
    });
    EXPECT_EQ(shown, QStringLiteral("value"));
    EXPECT_TRUE(prompts.questions.isEmpty());
}

TEST_F(FieldEditor, MovingAfterAnXmlEditWritesTheFieldThenAsks)
{
    insert(1, {"<?xml version=\"1.0\"?><a/>", {}, {}, {}});
    insert(2, {"second", {}, {}, {}});
    openData();
    prompts.answers = {Prompts::Yes};
    TBlobEditor editor;
    // Moving after the edit writes the Xml view's text into the field, then asks; Yes posts it.
    execute(editor, QStringLiteral("BODY"), [&](TFieldEditForm& form) {
        EXPECT_EQ(currentTab(form), QStringLiteral("Xml"));
        QsciScintilla* xml = editor.selector()->FindViewByClass<TXmlDBViewForm>()->editor();
        xml->setText(xml->text() + QStringLiteral("<!-- edited -->"));
        form.MoveNext();
        form.reject();
    });
    EXPECT_EQ(prompts.questions, QStringList{QStringLiteral("Save Changes?")});
    EXPECT_EQ(stored(1, QStringLiteral("BODY")), QByteArray("<?xml version=\"1.0\"?><a/><!-- edited -->"));
}

TEST_F(FieldEditor, AFailingPostKeepsTheWindowOpenAndTheEdit)
{
    insert(1, {"value", {}, {}, {}});
    openData();
    TBlobEditor editor;
    bool visibleAfterFailure = false;
    // Yes answers the first save question, whose post fails on the table check; No answers the
    // second and drops the edit.
    prompts.answers = {Prompts::Yes, Prompts::No};
    execute(editor, QStringLiteral("BODY"), [&](TFieldEditForm& form) {
        form.show();
        QTest::keyClicks(editor.selector()->FindViewByClass<TMemoDBViewForm>()->memo(), QStringLiteral("FAIL"));
        form.reject(); // Yes: the post fails on the table's check
        visibleAfterFailure = form.isVisible();
        EXPECT_EQ(data.state(), dac::DataSetState::Edit);
        form.reject(); // No: the edit is dropped and the window closes
        EXPECT_FALSE(form.isVisible());
    });
    EXPECT_TRUE(visibleAfterFailure);
    EXPECT_EQ(prompts.errors.size(), 1);
    // The error prompt carries the window's caption.
    EXPECT_TRUE(prompts.captions.contains(QStringLiteral("Column: BODY")));
    EXPECT_EQ(stored(1, QStringLiteral("BODY")), QByteArray("value"));
    EXPECT_EQ(data.state(), dac::DataSetState::Browse);
}

TEST_F(FieldEditor, AFailingApplyOnTabChangeGoesBackToThatTab)
{
    insert(1, {"<?xml version=\"1.0\"?><a/>", {}, {}, {}});
    openData();
    // Reopening the data set read-only makes applying any edit throw.
    data.close();
    data.setReadOnly(true);
    data.open();
    TBlobEditor editor;
    QString afterChange;
    // Closing tries the same apply, which fails again and reaches the caller.
    EXPECT_THROW(execute(editor, QStringLiteral("BODY"),
                         [&](TFieldEditForm& form) {
                             QsciScintilla* xml = editor.selector()->FindViewByClass<TXmlDBViewForm>()->editor();
                             xml->setText(QStringLiteral("<b/>"));
                             form.pageControl()->setCurrentIndex(0); // to Text: applying the Xml edit fails
                             afterChange = currentTab(form);
                         }),
                 Exception);
    EXPECT_EQ(afterChange, QStringLiteral("Xml"));
    // Only the tab change shows an error; the failure on closing goes to the caller as the
    // exception.
    EXPECT_EQ(prompts.errors.size(), 1);
}

TEST_F(FieldEditor, AReadOnlyEditorSaysSoAndOffersNoLoad)
{
    insert(1, {"value", {}, {}, {}});
    openData();
    TBlobEditor editor;
    QString caption;
    bool load = true;
    // The same editor is run read-only and then with the default, so the caption suffix and
    // disabled Load are shown to be undone.
    execute(
        editor, QStringLiteral("BODY"),
        [&](TFieldEditForm& form) {
            caption = form.windowTitle();
            load = static_cast<TCommonFieldEditForm&>(form).form()->acLoad->isEnabled();
        },
        true);
    EXPECT_EQ(caption, QStringLiteral("Column: BODY  (ReadOnly)"));
    EXPECT_FALSE(load);
    execute(editor, QStringLiteral("BODY"), [&](TFieldEditForm& form) {
        caption = form.windowTitle();
        load = static_cast<TCommonFieldEditForm&>(form).form()->acLoad->isEnabled();
    });
    EXPECT_EQ(caption, QStringLiteral("Column: BODY"));
    EXPECT_TRUE(load);
}

TEST_F(FieldEditor, SearchCommandsFollowTheCurrentView)
{
    insert(1, {"alpha beta alpha", {}, {}, {}});
    openData();
    TBlobEditor editor;
    execute(editor, QStringLiteral("BODY"), [&](TFieldEditForm& form) {
        auto* ui = static_cast<TCommonFieldEditForm&>(form).form();
        EXPECT_TRUE(ui->mniSearchFind->isEnabled());
        EXPECT_TRUE(ui->btnSearchReplace->isEnabled());
        EXPECT_EQ(ui->mniSearchFind->shortcut(), QKeySequence(QStringLiteral("Ctrl+F")));
        auto* view = editor.selector()->FindViewByClass<TMemoDBViewForm>();
        SearchOptions o;
        o.text = QStringLiteral("alpha");
        // Two FindNext from the start reach the second "alpha", which starts at offset 11: five
        // letters, a space, four for "beta", a space.
        view->search()->setOptions(o);
        ui->mniSearchFindNext->trigger();
        ui->mniSearchFindNext->trigger();
        EXPECT_EQ(view->memo()->textCursor().selectionStart(), 11);
        form.pageControl()->setCurrentIndex(6); // Hex: no search commands
        EXPECT_FALSE(ui->mniSearchFind->isEnabled());
        EXPECT_FALSE(ui->btnSearchFindNext->isEnabled());
    });
}

} // namespace

namespace {

// Two tabs, the first of which cannot be made.
class BrokenFirstSelector : public TDBViewFormSelector {
public:
    // The default is the tab whose view cannot be made.
    int DefaultViewIndex() const override { return 0; }
    void CreateViews() override
    {
        // The throwing maker is expected to leave the slot with an empty caption, a null view and
        // a hidden tab.
        AddView(0, [](QWidget*) -> TDBViewForm* { throw Exception(QStringLiteral("cannot make this view")); });
        AddView(5, [](QWidget* parent) { return new TAlterBlobHexDBViewForm(parent); });
    }
    // Asking for tab 0 gives the next usable one, tab 1, since tab 0 has no view.
    void SelectView() override { ActivateTab(usableIndex(0)); }
};

TEST(ViewSelector, ATabWhoseViewCannotBeMadeIsHiddenAndNeverChosen)
{
    QTabWidget tabs;
    BrokenFirstSelector selector;
    // The page control is set before CreateViews because the views' tabs go onto it.
    selector.PageControl = &tabs;
    selector.CreateViews();
    ASSERT_EQ(selector.Views.size(), 2);
    EXPECT_TRUE(selector.Views[0].caption.isEmpty());
    EXPECT_EQ(selector.Views[0].view, nullptr);
    EXPECT_FALSE(tabs.isTabVisible(0));
    EXPECT_EQ(selector.Views[1].caption, QStringLiteral("Hex"));
    selector.SelectView();
    EXPECT_EQ(tabs.currentIndex(), 1);
    EXPECT_EQ(selector.IndexOfViewClass<TAlterBlobHexDBViewForm>(), 1);
}

} // namespace
