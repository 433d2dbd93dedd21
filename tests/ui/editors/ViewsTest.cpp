/*
 * Tests the data-aware field views one at a time against a record of the fixture's data set. Each
 * test inserts a row, opens the data and builds a view with show, which binds the shared link to a
 * column and calls ShowField. The test then drives the view and reads the stored bytes back with
 * stored, after ApplyIfModified or ApplyChanges and data.post. prompts is given the file names and
 * fonts that dialogs return and collects the messages shown, so tests can assert on errors and
 * notices. Text, source, HTML, rich text, image and hex views are covered, along with the size
 * limit above which a value is never loaded whole.
 */
#include "tests/ui/editors/EditorFixture.h"

#include "app/AppSettings.h"
#include "platform/dac/FieldDataLink.h"
#include "platform/widgets/DataAwareMemo.h"
#include "platform/widgets/HexViewer.h"
#include "platform/widgets/ImageBox.h"
#include "platform/widgets/RichTextEdit.h"
#include "platform/widgets/RtfReader.h"
#include "platform/widgets/SafeTextBrowser.h"
#include "ui/editors/AlterImageDBViewForm.h"
#include "ui/editors/HexDBViewForms.h"
#include "ui/editors/HtmlDBViewForm.h"
#include "ui/editors/MemoDBViewForm.h"
#include "ui/editors/SimpleRichDBViewForm.h"
#include "ui/editors/SourceDBViewForm.h"

#include <Qsci/qsciscintilla.h>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>
#include <QTextDocument>

namespace {

// One view at a time, bound to a column of the current record.
class Views : public EditorFixture {
protected:
    // ShowField is given the fixture's one link, which each call rebinds to column. A test that
    // shows a second view therefore moves the shared link to that view's column.
    template <class View>
    std::unique_ptr<View> show(const QString& column)
    {
        link.setDataSource(&source);
        link.setFieldName(column);
        auto view = std::make_unique<View>();
        view->resize(500, 300);
        view->ShowField(&link);
        return view;
    }

    // Shared by every view a test shows; the image refusal test hands it to ShowField again after
    // reopening the data.
    dac::FieldDataLink link;
};

TEST_F(Views, TextRoundTripChangesOnlyTheTypedCharacter)
{
    // The value holds a tab, a UTF-8 no-break space, CRLF breaks, an empty line and no final
    // break, and all of them must survive the round trip byte for byte.
    const QByteArray value = "first\tline\xC2\xA0with nbsp\r\nsecond line\r\n\r\nlast";
    insert(1, {value, {}, {}, {}});
    openData();
    auto view = show<TMemoDBViewForm>(QStringLiteral("BODY"));
    // The key is typed at the cursor, which starts at the beginning, so the expected value is Z
    // followed by the original bytes.
    QTest::keyClicks(view->memo(), QStringLiteral("Z"));
    EXPECT_TRUE(view->IsModified());
    ApplyIfModified(view.get());
    data.post();
    EXPECT_EQ(stored(1, QStringLiteral("BODY")), "Z" + value);
}

TEST_F(Views, TextThatIsNotUtf8OpensReadOnlyWithANote)
{
    // The byte 0xE9 followed by a space is not valid UTF-8, so this text cannot be shown without
    // changing it.
    insert(1, {QByteArray("caf\xE9 au lait"), {}, {}, {}});
    openData();
    auto text = show<TMemoDBViewForm>(QStringLiteral("BODY"));
    EXPECT_TRUE(text->memo()->isReadOnly());
    EXPECT_FALSE(text->note().isEmpty());
    EXPECT_FALSE(text->ReplaceAction->isEnabled());
    // Typing into the read-only memo must not put the data set into edit.
    QTest::keyClicks(text->memo(), QStringLiteral("X"));
    EXPECT_EQ(data.state(), dac::DataSetState::Browse);
    // The XML view applies the same rule to the same value.
    auto xml = show<TXmlDBViewForm>(QStringLiteral("BODY"));
    EXPECT_TRUE(xml->editor()->isReadOnly());
    EXPECT_FALSE(xml->note().isEmpty());
}

TEST_F(Views, TextSavesCrLfLinesAndLoadsWithAFinalBreak)
{
    insert(1, {"one\ntwo", {}, {}, {}});
    openData();
    auto view = show<TMemoDBViewForm>(QStringLiteral("BODY"));
    const QString saved = dir.filePath(QStringLiteral("saved"));
    prompts.fileNames = {saved};
    view->SaveToFile();
    // Saving appends .txt to the chosen name, writes CRLF breaks and ends the last line with a
    // break, so one\ntwo becomes one\r\ntwo\r\n.
    EXPECT_EQ(readFile(saved + QStringLiteral(".txt")), QByteArray("one\r\ntwo\r\n"));
    EXPECT_EQ(prompts.informations, QStringList{QStringLiteral("File ") + saved + QStringLiteral(".txt saved.")});
    EXPECT_EQ(prompts.filters.value(0), QStringLiteral("Text file (*.txt);;All (*)"));

    struct Case {
        QByteArray file, stored;
    };
    // Loading turns LF and lone CR breaks into CRLF and adds a final break. It drops a UTF-8
    // byte-order mark and decodes a UTF-16 little-endian file that starts with its mark. An empty
    // file is stored as empty text with no break added.
    const Case cases[] = {
        {"a\nb", "a\r\nb\r\n"},
        {"a\r\nb\r\n", "a\r\nb\r\n"},
        {"\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F" "e\r", "Gr\xC3\xBC\xC3\x9F" "e\r\n"},
        {QByteArray("\xFF\xFEh\0i\0", 6), "hi\r\n"},
        {"", ""},
    };
    for (const Case& c : cases) {
        prompts.fileNames = {writeFile(QStringLiteral("in.txt"), c.file)};
        view->LoadFromFile();
        // LoadFromFile writes the field itself, so post alone stores the value; the hex dump in
        // the failure message identifies which case failed.
        data.post();
        EXPECT_EQ(stored(1, QStringLiteral("BODY")), c.stored) << c.file.toHex().constData();
    }
}

TEST_F(Views, TextRefusesAFileThatIsNotUtf8)
{
    insert(1, {"kept", {}, {}, {}});
    openData();
    auto view = show<TMemoDBViewForm>(QStringLiteral("BODY"));
    // Loading a file that is not UTF-8 shows one error, does not put the data set into edit and
    // leaves the stored value as it was.
    prompts.fileNames = {writeFile(QStringLiteral("latin1.txt"), "caf\xE9\n")};
    view->LoadFromFile();
    EXPECT_EQ(prompts.errors.size(), 1);
    EXPECT_EQ(data.state(), dac::DataSetState::Browse);
    EXPECT_EQ(stored(1, QStringLiteral("BODY")), QByteArray("kept"));
}

TEST_F(Views, FontChosenOnceIsTheFontOfTheNextTextView)
{
    insert(1, {"x", {}, {}, {}});
    openData();
    auto first = show<TMemoDBViewForm>(QStringLiteral("BODY"));
    QFont chosen = first->memo()->font();
    chosen.setPointSize(17);
    chosen.setBold(true);
    prompts.fonts = {chosen};
    first->ChooseFont();
    // ChooseFont stores the chosen font under the Font setting, in the FontSetting text form, and
    // the next text view reads that setting when it is built.
    const QString setting = ReadAppSetting(QStringLiteral("Font"));
    EXPECT_TRUE(setting.endsWith(QStringLiteral(", 17, [Bold], [clWindowText]"))) << setting.toStdString();
    auto second = show<TMemoDBViewForm>(QStringLiteral("BODY"));
    EXPECT_EQ(second->memo()->font().pointSize(), 17);
    EXPECT_TRUE(second->memo()->font().bold());

    // A setting that does not parse is ignored: the third view falls back to another font and is
    // still built with its actions.
    WriteAppSetting(QStringLiteral("Font"), QStringLiteral("not a font"));
    auto third = show<TMemoDBViewForm>(QStringLiteral("BODY"));
    EXPECT_NE(third->memo()->font().pointSize(), 17);
    EXPECT_NE(third->FindAction, nullptr); // still wired
}

TEST_F(Views, SourceViewsApplyTheirTextAndSaveTheStoredBytes)
{
    insert(1, {"{\r\n  \"a\": 1\r\n}", {}, {}, {}});
    openData();
    auto view = show<TJsonDBViewForm>(QStringLiteral("BODY"));
    EXPECT_FALSE(view->Modified);
    // Row 1, column 8 of the editor is just after the 1 in   "a": 1, so inserting 0 turns the
    // value into 10.
    view->editor()->setCursorPosition(1, 8);
    view->editor()->insert(QStringLiteral("0"));
    EXPECT_TRUE(view->Modified);
    const QString saved = dir.filePath(QStringLiteral("value.json"));
    prompts.fileNames = {saved};
    view->SaveToFile();
    EXPECT_EQ(readFile(saved), QByteArray("{\r\n  \"a\": 1\r\n}")); // not the edit still in the view
    // ApplyChanges writes the editor text, and the stored value keeps the CRLF breaks of the
    // original around the edit.
    view->ApplyChanges();
    data.post();
    EXPECT_EQ(stored(1, QStringLiteral("BODY")), QByteArray("{\r\n  \"a\": 10\r\n}"));

    // Loading a file marks the view modified and replaces the editor text.
    prompts.fileNames = {writeFile(QStringLiteral("in.json"), "[true]")};
    view->LoadFromFile();
    EXPECT_TRUE(view->Modified);
    EXPECT_EQ(view->editor()->text(), QStringLiteral("[true]"));
}

TEST_F(Views, HtmlRendersTheValueAndLoadingAsksToSave)
{
    insert(1, {"<html><body><p>Hello <b>there</b></p><img src='http://127.0.0.1:9/x.png'></body></html>", {}, {}, {}});
    openData();
    auto view = show<THtmlDBViewForm>(QStringLiteral("BODY"));
    // grab renders the page, which is when the remote image is requested and refused.
    view->browser()->grab();
    EXPECT_TRUE(view->browser()->toPlainText().contains(QStringLiteral("Hello there")));
    EXPECT_GE(view->browser()->refusedCount(), 1);
    prompts.fileNames = {writeFile(QStringLiteral("page.html"), "<html><body>Loaded</body></html>")};
    view->LoadFromFile();
    // Unlike the image view, loading HTML puts the data set into edit at once.
    EXPECT_TRUE(view->Modified);
    EXPECT_EQ(data.state(), dac::DataSetState::Edit);
    EXPECT_TRUE(view->browser()->toPlainText().contains(QStringLiteral("Loaded")));
}

TEST_F(Views, RichEditsAreWrittenBackAsRtf)
{
    insert(1, {"{\\rtf1\\ansi {\\b Bold} plain}", {}, {}, {}});
    openData();
    auto view = show<TSimpleRichDBViewForm>(QStringLiteral("BODY"));
    RichTextEdit* edit = view->richMemo();
    // The RTF markup is parsed for display, so only the text shows.
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("Bold plain"));
    QTest::keyClick(edit, Qt::Key_Right);
    edit->copy();
    EXPECT_FALSE(view->Modified); // moving and copying change nothing
    // Ctrl+End moves the cursor to the end, so the euro sign lands after plain.
    QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
    edit->insertPlainText(QStringLiteral(" €"));
    EXPECT_TRUE(view->Modified);
    ApplyIfModified(view.get());
    data.post();
    // The value is written back as RTF, and reading it with RtfReader gives the edited text with
    // the euro sign included.
    const QByteArray rtf = stored(1, QStringLiteral("BODY"));
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    QTextDocument back;
    RtfReader::read(rtf, back);
    EXPECT_EQ(back.toPlainText(), QStringLiteral("Bold plain €"));
}

TEST_F(Views, RichTextWithContentItCannotKeepIsReadOnly)
{
    // The editor cannot keep a \pict group, so the value opens read-only and the note names pict.
    insert(1, {"{\\rtf1 before{\\pict\\pngblip 89504e47}after}", {}, {}, {}});
    openData();
    auto view = show<TSimpleRichDBViewForm>(QStringLiteral("BODY"));
    EXPECT_TRUE(view->richMemo()->isReadOnly());
    EXPECT_TRUE(view->note().contains(QStringLiteral("pict")));
}

TEST_F(Views, RichPasteTakesTextOrRtfOnly)
{
    insert(1, {"{\\rtf1 x}", {}, {}, {}});
    openData();
    auto view = show<TSimpleRichDBViewForm>(QStringLiteral("BODY"));
    // The clipboard takes ownership of each QMimeData it is given, so neither is deleted here.
    auto* html = new QMimeData;
    html->setHtml(QStringLiteral("<img src='http://127.0.0.1:9/a.png'><b>bold</b>"));
    html->setText(QStringLiteral("bold"));
    QApplication::clipboard()->setMimeData(html);
    // Only the plain text of the HTML is pasted, at the start before x.
    view->richMemo()->paste();
    EXPECT_EQ(view->richMemo()->toPlainText(), QStringLiteral("boldx"));
    auto* rtf = new QMimeData;
    rtf->setData(QStringLiteral("text/rtf"), "{\\rtf1 {\\i it}}");
    QApplication::clipboard()->setMimeData(rtf);
    view->richMemo()->paste();
    // RTF on the clipboard is pasted as RTF, and its italic text lands after bold.
    EXPECT_EQ(view->richMemo()->toPlainText(), QStringLiteral("boldit" "x"));
}

TEST_F(Views, ImageLoadsAPictureFileAndStoresItsBytesUnchanged)
{
    insert(1, {{}, png(), {}, {}});
    openData();
    auto view = show<TAlterImageDBViewForm>(QStringLiteral("PIC"));
    EXPECT_TRUE(view->Loaded);
    EXPECT_EQ(view->imageBox()->image().size(), QSize(6, 4));

    QImage other(3, 3, QImage::Format_RGB32);
    other.fill(Qt::green);
    const QString bmp = dir.filePath(QStringLiteral("other.bmp"));
    ASSERT_TRUE(other.save(bmp, "BMP"));
    prompts.fileNames = {bmp};
    view->LoadFromFile();
    EXPECT_TRUE(view->Modified);
    EXPECT_EQ(data.state(), dac::DataSetState::Browse); // the field waits for apply
    ApplyIfModified(view.get());
    data.post();
    // The stored bytes are exactly those of the BMP file, not the picture encoded again.
    EXPECT_EQ(stored(1, QStringLiteral("PIC")), readFile(bmp));
}

TEST_F(Views, ImageRefusesWhatItCannotReadOrWrite)
{
    insert(1, {{}, png(), {}, {}});
    openData();
    auto view = show<TAlterImageDBViewForm>(QStringLiteral("PIC"));
    // A file whose bytes are not a picture is refused with one error and leaves the view
    // unmodified.
    prompts.fileNames = {writeFile(QStringLiteral("fake.png"), "no picture")};
    view->LoadFromFile();
    EXPECT_EQ(prompts.errors.size(), 1);
    EXPECT_FALSE(view->Modified);
    EXPECT_EQ(data.state(), dac::DataSetState::Browse);

    const QString odd = dir.filePath(QStringLiteral("picture.xyz"));
    prompts.fileNames = {odd};
    // An extension with no known image format is refused before anything is written, and no saved
    // notice follows.
    view->SaveToFile();
    EXPECT_EQ(prompts.errors.size(), 2);
    EXPECT_FALSE(QFile::exists(odd));
    EXPECT_TRUE(prompts.informations.isEmpty());

    const QString good = dir.filePath(QStringLiteral("picture.png"));
    prompts.fileNames = {good};
    view->SaveToFile();
    EXPECT_EQ(QImage(good).size(), QSize(6, 4));
    EXPECT_EQ(prompts.informations, QStringList{QStringLiteral("File ") + good + QStringLiteral(" saved.")});

    // A value that is no picture leaves no picture behind.
    insert(2, {{}, QByteArray("not a picture"), {}, {}});
    // The data is closed and reopened and then moved to the last row before the view is shown
    // again on the same link.
    data.close();
    openData();
    data.last();
    view->ShowField(&link);
    // A value that fails to decode clears the picture shown before it rather than leaving it on
    // screen.
    EXPECT_FALSE(view->Loaded);
    EXPECT_FALSE(view->imageBox()->hasImage());
}

TEST_F(Views, ImageButtonsSwitchTheOtherFitsOff)
{
    insert(1, {{}, png(), {}, {}});
    openData();
    auto view = show<TAlterImageDBViewForm>(QStringLiteral("PIC"));
    ImageBox* box = view->imageBox();
    EXPECT_FALSE(box->options().fitToWindow);
    // Each fit button switches the other fit modes off, and normal size switches all three off.
    view->btnFitWidthClick();
    EXPECT_TRUE(box->options().fitToWidth);
    view->btnFitHeightClick();
    EXPECT_FALSE(box->options().fitToWidth);
    EXPECT_TRUE(box->options().fitToHeight);
    view->btnNormalSizeClick();
    EXPECT_FALSE(box->options().fitToHeight || box->options().fitToWidth || box->options().fitToWindow);
    // The zoom values the buttons reach are pinned here: zooming out after normal size reads 100,
    // and twenty zoom-ins read 1600.
    view->btnZoomOutClick();
    EXPECT_EQ(box->zoom(), 100);
    for (int i = 0; i < 20; ++i)
        view->btnZoomInClick();
    EXPECT_EQ(box->zoom(), 1600);
}

TEST_F(Views, BlobHexShowsExactlyTheLoadedFile)
{
    insert(1, {{}, QByteArray(5000, 'a'), {}, {}});
    openData();
    auto view = show<TAlterBlobHexDBViewForm>(QStringLiteral("PIC"));
    EXPECT_EQ(view->hexEditor()->size(), 5000);
    prompts.fileNames = {writeFile(QStringLiteral("small.bin"), "xyz")};
    // A 3-byte file replacing a 5000-byte value must show 3 bytes, not the new bytes over the old
    // tail. It is written to the field, so post alone stores it.
    view->LoadFromFile();
    EXPECT_EQ(view->hexEditor()->size(), 3);
    data.post();
    EXPECT_EQ(stored(1, QStringLiteral("PIC")), QByteArray("xyz"));
    // ClearView detaches the hex editor from its device.
    view->ClearView();
    EXPECT_EQ(view->hexEditor()->device(), nullptr);
}

TEST_F(Views, ByteArrayHexLoadsSavesAndRefusesTooLargeFiles)
{
    insert(1, {{}, {}, {}, {}});
    openData();
    auto view = show<TAlterBinaryHexDBViewForm>(QStringLiteral("RAWV"));
    EXPECT_EQ(view->hexEditor()->size(), 0);
    const QString empty = dir.filePath(QStringLiteral("empty.bin"));
    prompts.fileNames = {empty};
    // An empty value is saved as an empty file.
    view->SaveToFile();
    EXPECT_EQ(readFile(empty), QByteArray());

    // A nine-byte file is refused for this column with one error, leaving the data set in browse.
    prompts.fileNames = {writeFile(QStringLiteral("nine.bin"), "123456789")};
    view->LoadFromFile();
    EXPECT_EQ(prompts.errors.size(), 1);
    EXPECT_EQ(data.state(), dac::DataSetState::Browse);

    prompts.fileNames = {writeFile(QStringLiteral("three.bin"), QByteArray("\x00\x01\x02", 3))};
    view->LoadFromFile();
    EXPECT_EQ(view->hexEditor()->size(), 3);
    data.post();
    EXPECT_EQ(stored(1, QStringLiteral("RAWV")), QByteArray("\x00\x01\x02", 3));

    // An empty file stores NULL rather than an empty array.
    prompts.fileNames = {writeFile(QStringLiteral("nothing.bin"), "")};
    view->LoadFromFile();
    data.post();
    EXPECT_TRUE(storedNull(1, QStringLiteral("RAWV")));
}

// Resident memory of this process, in bytes.
qint64 residentBytes()
{
    // The second field of statm is the count of resident pages, scaled here by 4096 bytes a page.
    // If the file cannot be opened or has a single field, 0 is returned; where /proc is missing
    // both readings are then 0 and the growth check passes.
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = statm.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toLongLong() * 4096 : 0;
}

TEST_F(Views, AValueAboveTheLimitIsNeverLoadedWhole)
{
    // Four MiB above the view limit. The value is made by zeroblob in SQL, so the test itself
    // never holds it in memory.
    const qint64 size = kMaxViewValueBytes + 4 * 1024 * 1024;
    run(QStringLiteral("insert into DOCS (ID, BODY, PIC) values (1, zeroblob(%1), zeroblob(%1))").arg(size));
    openData();
    const qint64 before = residentBytes();
    TBlobEditor editor;
    QStringList notes;
    QString bodyTab, picTab;
    // BODY opens on the Text tab. Each of the five text tabs must only offer to save the value to
    // a file, and tab 6 is rendered with grab so it loads whatever it shows.
    execute(editor, QStringLiteral("BODY"), [&](TFieldEditForm& form) {
        bodyTab = currentTab(form);
        for (int i = 0; i < 5; ++i) {
            form.pageControl()->setCurrentIndex(i); // Text, Rich, Xml, Html, JSON
            notes << form.CurrentView()->note();
        }
        form.pageControl()->setCurrentIndex(6);
        form.grab();
    });
    // The binary column opens on the Hex tab.
    execute(editor, QStringLiteral("PIC"), [&](TFieldEditForm& form) { picTab = currentTab(form); });
    const qint64 grown = residentBytes() - before;
    EXPECT_EQ(bodyTab, QStringLiteral("Text"));
    EXPECT_EQ(picTab, QStringLiteral("Hex"));
    for (const QString& note : notes)
        EXPECT_TRUE(note.contains(QStringLiteral("Save it to a file"))) << note.toStdString();
    // Growth under 32 MiB shows that neither value was read whole.
    EXPECT_LT(grown, 32 * 1024 * 1024) << "grew by " << grown;
}

} // namespace
