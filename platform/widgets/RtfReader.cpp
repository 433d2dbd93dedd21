// A bounded, tolerant RTF reader that fills a QTextDocument through a text cursor.
#include "platform/widgets/RtfReader.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QStringDecoder>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cctype>
#include <memory>

namespace {

// Where the bytes of the current group go: Text into the document, FontTable and ColorTable into
// the tables, Skip nowhere.
enum class Destination { Text, FontTable, ColorTable, Skip };

// One entry per open brace group: "{" copies the top entry and "}" pops it, so formatting set
// inside a group ends with the group, except the block format (see endGroup).
struct GroupState {
    QTextCharFormat chars;
    QTextBlockFormat block;
    Destination destination = Destination::Text;
    int unicodeSkip = 1;
    // Font-table number in force, -1 for none; it chooses the code page used to decode \'hh bytes.
    int font = -1;
};

struct FontEntry {
    QString name;
    int codePage = 0; // 0: the document's
};

// Windows character set numbers of the font table and the code pages they write in.
int codePageOfCharset(int charset)
{
    static const QHash<int, int> pages = {
        {77, 10000}, {128, 932}, {129, 949}, {134, 936}, {136, 950}, {161, 1253}, {162, 1254}, {163, 1258},
        {177, 1255}, {178, 1256}, {186, 1257}, {204, 1251}, {222, 874}, {238, 1250}, {255, 437},
    };
    // Character sets not listed give 0, which currentCodePage reads as "use the document's code
    // page".
    return pages.value(charset, 0);
}

QByteArray codecName(int codePage)
{
    switch (codePage) {
    case 437: return "IBM437";
    case 850: return "IBM850";
    case 932: return "Shift_JIS";
    case 936: return "GBK";
    case 949: return "EUC-KR";
    case 950: return "Big5";
    case 10000: return "macintosh";
    case 65001: return "UTF-8";
    // Any other page is tried as a Windows code page name, e.g. 1252 gives "windows-1252";
    // decodePending falls back to Latin-1 when no such decoder exists.
    default: return "windows-" + QByteArray::number(codePage);
    }
}

// Destinations whose content is not text and is skipped. The lossy ones held something the
// user would see.
bool isSkippedDestination(const QByteArray& word, bool& lossy)
{
    static const QList<QByteArray> silent = {
        "stylesheet", "info", "generator", "listtable", "listoverridetable", "revtbl", "rsidtbl", "xmlnstbl",
        "themedata", "colorschememapping", "latentstyles", "datastore", "mmathPr", "pgdsctbl", "filetbl",
        "fldtype", "bkmkstart", "bkmkend", "pn", "pnseclvl", "template", "userprops", "wgrffmtfilter",
        "nonshppict", "author", "operator", "title", "subject", "keywords", "comment", "doccomm",
    };
    static const QList<QByteArray> content = {
        "pict", "object", "shp", "shpinst", "shppict", "fldinst", "header", "headerl", "headerr", "headerf",
        "footer", "footerl", "footerr", "footerf", "footnote", "annotation", "atnid", "atrfstart", "pntext",
        "listtext", "do", "objdata", "result",
    };
    // Content words are checked first and set lossy; silent words and unknown words clear it, and
    // only the silent ones return true.
    if (content.contains(word)) {
        lossy = true;
        return true;
    }
    lossy = false;
    return silent.contains(word);
}

// Reads the body in one pass: bytes of text collect in pendingBytes_, are decoded in runs, and
// reach the document only at flush points (group braces, paragraph breaks, format changes), each
// with the group's character format.
class Parser {
public:
    Parser(const QByteArray& rtf, QTextCursor& cursor)
        : in_(rtf), cursor_(cursor)
    {
    }

    RtfReader::Result run()
    {
        RtfReader::Result result;
        result_ = &result;
        result.isRtf = true;
        // The outermost state stands for the document's own group and starts with the cursor's
        // character format, so text with no formatting words takes the format around the cursor.
        stack_.push_back(GroupState{});
        stack_.back().chars = cursor_.charFormat();
        stack_.back().block = QTextBlockFormat();
        while (pos_ < in_.size() && !stopped_) {
            const char c = in_[pos_];
            if (c == '{') {
                ++pos_;
                // Text gathered so far belongs to the enclosing group's format, so it is written
                // before the new group can change that format.
                flushText();
                // The outer state counts too, so at most kMaxDepth - 1 groups are open at once;
                // one more stops reading, reports "nesting" and keeps what was read.
                if (int(stack_.size()) >= RtfReader::kMaxDepth) {
                    stop(QStringLiteral("nesting"));
                    break;
                }
                stack_.push_back(stack_.back());
                // Lets the first control word of the group be read as a destination, as in
                // "{\fonttbl" or "{\pict".
                startOfGroup_ = true;
                continue;
            }
            if (c == '}') {
                ++pos_;
                flushText();
                endGroup();
                continue;
            }
            if (c == '\\') {
                ++pos_;
                controlSymbolOrWord();
                // "{\*\word": the word after the star still opens the group.
                if (!ignorableNext_)
                    startOfGroup_ = false;
                continue;
            }
            ++pos_;
            // Raw line breaks are not text in RTF; they add nothing and do not end the group's
            // start.
            if (c == '\r' || c == '\n')
                continue;
            startOfGroup_ = false;
            textByte(c);
        }
        flushText();
        // The last paragraph has no \par; its block format is set unless no \par came and neither
        // text nor \pard reached the cursor's paragraph, so such an insertion leaves that
        // paragraph's format alone.
        if (!firstParagraph_ || paragraphTouched_)
            cursor_.setBlockFormat(stack_.front().block);
        return result;
    }

private:
    GroupState& state() { return stack_.back(); }

    // Records why in the result, marking it lossy, and ends the main loop; the text read so far
    // stays.
    void stop(const QString& why)
    {
        skipped(why);
        stopped_ = true;
    }

    // Each name is listed once however often it occurs, e.g. every \cell adds "table" only the
    // first time.
    void skipped(const QString& what)
    {
        result_->lossy = true;
        if (!result_->skipped.contains(what))
            result_->skipped << what;
    }

    void endGroup()
    {
        if (stack_.size() <= 1) {
            // The closing brace of the document: the rest is not RTF.
            stopped_ = true;
            return;
        }
        const GroupState closing = stack_.back();
        stack_.pop_back();
        // True only when the \fonttbl group itself closes; an entry whose name lacked the closing
        // ';' is stored then.
        if (closing.destination == Destination::FontTable && state().destination != Destination::FontTable)
            finishFontEntry();
        // Only between two text groups; leaving a skipped or table group keeps the parent's block
        // format.
        if (closing.destination == Destination::Text && state().destination == Destination::Text) {
            // Paragraph properties set inside a group last until the paragraph ends.
            state().block = closing.block;
        }
    }

    // One character of text (or a piece of a font name or a colour entry).
    void textByte(char c)
    {
        if (skipCount_ > 0) {
            --skipCount_;
            return;
        }
        switch (state().destination) {
        case Destination::Skip: return;
        // Bytes up to ';' make the font name; the \f, \fcharset and \cpg words before it fill in
        // the number and code page.
        case Destination::FontTable:
            if (c == ';')
                finishFontEntry();
            else
                fontName_ += c;
            return;
        case Destination::ColorTable:
            if (c == ';') {
                // A ';' with no control word since the last gives an invalid colour (usually entry
                // 0), which \cf and \highlight treat as no colour.
                colours_ << (colourSet_ ? QColor(red_, green_, blue_) : QColor());
                red_ = green_ = blue_ = 0;
                colourSet_ = false;
            }
            return;
        // Bytes wait undecoded so that a multi-byte code page, e.g. a Shift_JIS lead and trail
        // byte written as two \'hh, is decoded as one run.
        case Destination::Text: pendingBytes_ += c; return;
        }
    }

    void textChar(QChar ch)
    {
        if (state().destination != Destination::Text)
            return;
        // Bytes before this character are decoded first so the order of the text is kept.
        decodePending();
        pendingText_ += ch;
    }

    int currentCodePage() const
    {
        const int font = stack_.back().font;
        const auto f = fonts_.constFind(font);
        // A code page from the current font's \fcharset or \cpg wins over the document's \ansicpg,
        // \mac, \pc or \pca.
        if (f != fonts_.constEnd() && f->codePage)
            return f->codePage;
        return codePage_;
    }

    void decodePending()
    {
        if (pendingBytes_.isEmpty())
            return;
        const int page = currentCodePage();
        // The decoder is kept while the page stays the same so its state carries across runs; a
        // change of page makes a new one.
        if (!decoder_ || decoderPage_ != page) {
            decoder_ = std::make_unique<QStringDecoder>(codecName(page).constData());
            // Pages with no Qt decoder are read as Latin-1 rather than dropped.
            if (!decoder_->isValid())
                decoder_ = std::make_unique<QStringDecoder>(QStringDecoder::Latin1);
            decoderPage_ = page;
        }
        pendingText_ += decoder_->decode(pendingBytes_);
        pendingBytes_.clear();
    }

    void flushText()
    {
        decodePending();
        if (pendingText_.isEmpty())
            return;
        // The text takes the group's character format, not the cursor's, so the formatting follows
        // the RTF.
        cursor_.insertText(pendingText_, state().chars);
        pendingText_.clear();
        paragraphTouched_ = true;
    }

    void paragraph()
    {
        if (state().destination != Destination::Text)
            return;
        flushText();
        // The format goes on the block being ended; the new block starts with the same format
        // until \pard resets it.
        cursor_.setBlockFormat(state().block);
        cursor_.insertBlock(state().block, state().chars);
        firstParagraph_ = false;
        paragraphTouched_ = false;
    }

    void finishFontEntry()
    {
        if (fontNumber_ >= 0) {
            // Names are read as Latin-1; an entry that had no \f number is dropped, and the fields
            // reset for the next entry either way.
            QString name = QString::fromLatin1(fontName_).trimmed();
            fonts_.insert(fontNumber_, FontEntry{name, fontCodePage_});
        }
        fontNumber_ = -1;
        fontName_.clear();
        fontCodePage_ = 0;
    }

    void controlSymbolOrWord()
    {
        // A lone backslash at the end of the data is ignored.
        if (pos_ >= in_.size())
            return;
        const char c = in_[pos_];
        // Any non-letter after a backslash is a control symbol, one character long.
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++pos_;
            controlSymbol(c);
            return;
        }
        const qsizetype start = pos_;
        // Words stop at 32 letters; letters beyond that are read as text.
        while (pos_ < in_.size() && std::isalpha(static_cast<unsigned char>(in_[pos_])) && pos_ - start < 32)
            ++pos_;
        const QByteArray word = in_.mid(start, pos_ - start);
        bool hasParam = false;
        qint64 param = 0;
        const qsizetype numberStart = pos_;
        if (pos_ < in_.size() && (in_[pos_] == '-' || std::isdigit(static_cast<unsigned char>(in_[pos_])))) {
            ++pos_;
            while (pos_ < in_.size() && std::isdigit(static_cast<unsigned char>(in_[pos_])) && pos_ - numberStart < 11)
                ++pos_;
            bool ok = false;
            param = in_.mid(numberStart, pos_ - numberStart).toLongLong(&ok);
            hasParam = ok;
        }
        // One space after a word only ends the word and is not text.
        if (pos_ < in_.size() && in_[pos_] == ' ')
            ++pos_;
        controlWord(word, hasParam, param);
    }

    void controlSymbol(char c)
    {
        switch (c) {
        case '\\':
        case '{':
        // Escaped braces and backslashes are literal text bytes.
        case '}': textByte(c); return;
        case '~': special(QChar(0x00A0)); return;
        case '-': special(QChar(0x00AD)); return;
        case '_': special(QChar(0x2011)); return;
        case '\'': {
            // \'hh needs two more bytes and is dropped at the end of the data; non-hex digits use
            // up the two bytes but add nothing.
            if (pos_ + 2 > in_.size())
                return;
            bool ok = false;
            const int value = in_.mid(pos_, 2).toInt(&ok, 16);
            pos_ += 2;
            if (ok)
                textByte(char(value));
            return;
        }
        case '*':
            // \* marks the next word as ignorable only right after "{"; anywhere else it does
            // nothing.
            if (startOfGroup_)
                ignorableNext_ = true;
            return;
        case '\r':
        // A backslash before a raw line break is a paragraph break.
        case '\n': paragraph(); return;
        default: return;
        }
    }

    void special(QChar ch)
    {
        if (skipCount_ > 0) {
            --skipCount_;
            return;
        }
        textChar(ch);
    }

    void controlWord(const QByteArray& word, bool hasParam, qint64 param)
    {
        // The ignorable mark lasts for this one word only.
        const bool ignorable = ignorableNext_;
        ignorableNext_ = false;
        const bool atStart = startOfGroup_ || ignorable;
        // \bin is handled even in skipped groups, since its raw bytes must be jumped over or they
        // would be read as RTF.
        if (word == "bin") {
            binary(hasParam ? param : 0);
            return;
        }
        if (state().destination == Destination::Skip)
            return;
        // \par and \pard are never dropped as fallback; they take effect even during a skip.
        if (skipCount_ > 0 && word != "par" && word != "pard") {
            // A control word counts as one character of a \u fallback.
            --skipCount_;
            return;
        }
        GroupState& s = state();
        // Parameters are clamped before narrowing to int, e.g. \fs99999999999 gives 1000000.
        const int n = int(std::clamp<qint64>(param, -1000000, 1000000));
        if (atStart) {
            bool lossy = false;
            if (word == "fonttbl") {
                s.destination = Destination::FontTable;
                return;
            }
            if (word == "colortbl") {
                s.destination = Destination::ColorTable;
                colours_.clear();
                return;
            }
            // The field result is the field's visible text, so it stays in the text while its
            // \fldinst sibling is skipped.
            if (word == "fldrslt")
                return;
            // An unknown word after \* skips its group as well; unknown words without it fall
            // through and are ignored by textWord.
            if (isSkippedDestination(word, lossy) || ignorable) {
                s.destination = Destination::Skip;
                if (lossy)
                    skipped(QString::fromLatin1(word));
                return;
            }
        }
        if (s.destination == Destination::FontTable) {
            if (word == "f")
                fontNumber_ = n;
            else if (word == "fcharset")
                fontCodePage_ = codePageOfCharset(n);
            else if (word == "cpg")
                fontCodePage_ = n;
            return;
        }
        if (s.destination == Destination::ColorTable) {
            // Any control word inside the colour table marks the entry as set.
            colourSet_ = true;
            if (word == "red")
                red_ = qBound(0, n, 255);
            else if (word == "green")
                green_ = qBound(0, n, 255);
            else if (word == "blue")
                blue_ = qBound(0, n, 255);
            return;
        }
        textWord(word, hasParam, n);
    }

    void textWord(const QByteArray& word, bool hasParam, int n)
    {
        GroupState& s = state();
        // A word without parameter turns its property on; "\b0" turns it off.
        const bool on = !hasParam || n != 0;
        // Pending text is written first so it keeps the format it was read in.
        auto format = [&](auto apply) {
            flushText();
            apply(s.chars);
        };
        if (word == "par" || word == "sect" || word == "page")
            paragraph();
        else if (word == "line")
            textChar(QChar::LineSeparator);
        else if (word == "tab")
            special(QLatin1Char('\t'));
        else if (word == "emdash")
            special(QChar(0x2014));
        else if (word == "endash")
            special(QChar(0x2013));
        else if (word == "bullet")
            special(QChar(0x2022));
        else if (word == "lquote")
            special(QChar(0x2018));
        else if (word == "rquote")
            special(QChar(0x2019));
        else if (word == "ldblquote")
            special(QChar(0x201C));
        else if (word == "rdblquote")
            special(QChar(0x201D));
        else if (word == "emspace")
            special(QChar(0x2003));
        else if (word == "enspace")
            special(QChar(0x2002));
        else if (word == "u") {
            const ushort unit = ushort(n < 0 ? n + 65536 : n);
            if (state().destination == Destination::Text) {
                decodePending();
                pendingText_ += QChar(unit);
            }
            // The next unicodeSkip characters are the fallback for readers without Unicode and are
            // dropped.
            skipCount_ = s.unicodeSkip;
        } else if (word == "uc")
            s.unicodeSkip = qBound(0, n, 10);
        else if (word == "ansicpg")
            codePage_ = n > 0 ? n : 1252;
        else if (word == "ansi")
            codePage_ = 1252;
        else if (word == "mac")
            codePage_ = 10000;
        else if (word == "pc")
            codePage_ = 437;
        else if (word == "pca")
            codePage_ = 850;
        else if (word == "plain")
            format([&](QTextCharFormat& f) {
                // \plain also drops the group's font and applies the \deff font, so the name
                // matches the reset format.
                f = QTextCharFormat();
                s.font = -1;
                applyFont(f, defaultFont_);
            });
        else if (word == "b")
            format([&](QTextCharFormat& f) { f.setFontWeight(on ? QFont::Bold : QFont::Normal); });
        else if (word == "i")
            format([&](QTextCharFormat& f) { f.setFontItalic(on); });
        else if (word == "ul" || word == "uld" || word == "uldb" || word == "ulw")
            format([&](QTextCharFormat& f) { f.setFontUnderline(on); });
        else if (word == "ulnone")
            format([&](QTextCharFormat& f) { f.setFontUnderline(false); });
        else if (word == "strike")
            format([&](QTextCharFormat& f) { f.setFontStrikeOut(on); });
        else if (word == "fs")
            format([&](QTextCharFormat& f) {
                // \fs counts half-points: \fs24 is 12 points; zero or negative leaves the size.
                if (n > 0)
                    f.setFontPointSize(n / 2.0);
            });
        else if (word == "f")
            format([&](QTextCharFormat& f) {
                s.font = n;
                applyFont(f, n);
            });
        else if (word == "deff")
            defaultFont_ = n;
        else if (word == "cf")
            format([&](QTextCharFormat& f) {
                // Entry 0 is the automatic colour, so 0 and numbers outside the table clear the
                // colour.
                if (n > 0 && n < colours_.size() && colours_[n].isValid())
                    f.setForeground(colours_[n]);
                else
                    f.clearForeground();
            });
        else if (word == "highlight" || word == "cb" || word == "chcbpat")
            format([&](QTextCharFormat& f) {
                if (n > 0 && n < colours_.size() && colours_[n].isValid())
                    f.setBackground(colours_[n]);
                else
                    f.clearBackground();
            });
        else if (word == "pard") {
            // Marks the paragraph as touched so the final paragraph gets this reset format too.
            s.block = QTextBlockFormat();
            paragraphTouched_ = true;
        } else if (word == "ql")
            s.block.setAlignment(Qt::AlignLeft);
        else if (word == "qr")
            s.block.setAlignment(Qt::AlignRight);
        else if (word == "qc")
            s.block.setAlignment(Qt::AlignHCenter);
        else if (word == "qj")
            s.block.setAlignment(Qt::AlignJustify);
        else if (word == "li")
            s.block.setLeftMargin(twipsToPixels(n));
        else if (word == "ri")
            s.block.setRightMargin(twipsToPixels(n));
        else if (word == "fi")
            s.block.setTextIndent(twipsToPixels(n));
        else if (word == "sb")
            s.block.setTopMargin(twipsToPixels(n));
        else if (word == "sa")
            s.block.setBottomMargin(twipsToPixels(n));
        else if (word == "cell" || word == "nestcell") {
            // Tables are flattened: cells become tab-separated text and rows become paragraphs,
            // reported as "table".
            skipped(QStringLiteral("table"));
            special(QLatin1Char('\t'));
        } else if (word == "row" || word == "nestrow") {
            skipped(QStringLiteral("table"));
            paragraph();
        } else if (word == "trowd")
            skipped(QStringLiteral("table"));
    }

    // 15 twips a pixel, e.g. \li720 gives 48 pixels.
    static double twipsToPixels(int twips) { return twips / 15.0; }

    void applyFont(QTextCharFormat& f, int number)
    {
        const auto font = fonts_.constFind(number);
        // Unknown numbers and empty names leave the family as it was.
        if (font != fonts_.constEnd() && !font->name.isEmpty())
            f.setFontFamilies({font->name});
    }

    void binary(qint64 length)
    {
        // A negative length, one over kMaxBinaryLength, or one running past the end stops reading
        // with "binary" reported.
        if (length < 0 || length > RtfReader::kMaxBinaryLength || length > in_.size() - pos_) {
            stop(QStringLiteral("binary"));
            return;
        }
        pos_ += length;
        // Binary data in visible text is reported as lost; inside a skipped group it passes
        // silently.
        if (state().destination == Destination::Text)
            skipped(QStringLiteral("binary"));
    }

    const QByteArray& in_;
    QTextCursor& cursor_;
    // Points at run()'s local result and is used only while run() is running.
    RtfReader::Result* result_ = nullptr;
    qsizetype pos_ = 0;
    std::vector<GroupState> stack_;
    bool stopped_ = false;
    bool startOfGroup_ = false;
    bool ignorableNext_ = false;
    bool firstParagraph_ = true;
    bool paragraphTouched_ = false;
    int skipCount_ = 0;
    int codePage_ = 1252;
    int defaultFont_ = 0;
    QByteArray pendingBytes_;
    QString pendingText_;
    std::unique_ptr<QStringDecoder> decoder_;
    int decoderPage_ = -1;
    QHash<int, FontEntry> fonts_;
    int fontNumber_ = -1;
    QByteArray fontName_;
    int fontCodePage_ = 0;
    QList<QColor> colours_;
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colourSet_ = false;
};

// Position of "{\rtf" after leading blanks, or -1 when the bytes do not start so.
qsizetype rtfStart(const QByteArray& bytes)
{
    qsizetype i = 0;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\r' || bytes[i] == '\n' || bytes[i] == '\t'))
        ++i;
    return bytes.mid(i, 5) == "{\\rtf" ? i : -1;
}

} // namespace

bool RtfReader::looksLikeRtf(const QByteArray& bytes)
{
    return rtfStart(bytes) >= 0;
}

RtfReader::Result RtfReader::read(const QByteArray& rtf, QTextDocument& document)
{
    document.clear();
    if (!looksLikeRtf(rtf)) {
        // Bytes that are not RTF are shown as plain UTF-8 text and the empty result has isRtf
        // false.
        document.setPlainText(QString::fromUtf8(rtf));
        return {};
    }
    QTextCursor cursor(&document);
    return insert(rtf, cursor);
}

RtfReader::Result RtfReader::insert(const QByteArray& rtf, QTextCursor& cursor)
{
    const qsizetype start = rtfStart(rtf);
    if (start < 0)
        return {};
    // Skip the opening brace: the parser's outermost state is the document's group.
    const QByteArray body = rtf.mid(start + 1);
    // One edit block makes the whole insertion a single undo step.
    cursor.beginEditBlock();
    Parser parser(body, cursor);
    Result result = parser.run();
    cursor.endEditBlock();
    return result;
}
