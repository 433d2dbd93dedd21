/*
 * Splits a script into statements by walking the lexer's tokens once and cutting at ";" or, in
 * Oracle, at a line holding only "/". The first words of each statement are collected until
 * oracleBlockTest or sqliteTriggerTest decides whether it is a block. Inside an Oracle block ";"
 * no longer ends the statement, and in an SQLite trigger it ends it only outside the BEGIN ... END
 * body, with CASE ... END pairs counted. finish records each statement with the line found by
 * lineOf and resets the per-statement state.
 */
#include "platform/Text.h"
#include "platform/dac/Script.h"

#include <QStringList>

namespace dac {

namespace {

// How the first words of a statement decide whether it is a block.
enum class BlockTest { Yes, No, NeedMore };

// Examples: {"CREATE","OR"} gives NeedMore, {"CREATE","OR","REPLACE","PACKAGE"} gives Yes, and
// {"CREATE","TABLE"} gives No.
BlockTest oracleBlockTest(const QStringList& words)
{
    if (words.isEmpty())
        return BlockTest::NeedMore;
    if (words[0] == u"DECLARE" || words[0] == u"BEGIN")
        return BlockTest::Yes;
    if (words[0] != u"CREATE")
        return BlockTest::No;
    qsizetype i = 1;
    if (i < words.size() && words[i] == u"OR") {
        if (i + 1 >= words.size())
            return BlockTest::NeedMore;
        if (words[i + 1] != u"REPLACE")
            return BlockTest::No;
        i += 2;
    }
    if (i < words.size() && (words[i] == u"EDITIONABLE" || words[i] == u"NONEDITIONABLE"))
        ++i;
    // {"CREATE","EDITIONABLE"} still needs the next word.
    if (i >= words.size())
        return BlockTest::NeedMore;
    static const QStringList kinds = {QStringLiteral("FUNCTION"), QStringLiteral("PROCEDURE"),
                                      QStringLiteral("PACKAGE"),  QStringLiteral("TRIGGER"),
                                      QStringLiteral("TYPE"),     QStringLiteral("LIBRARY"),
                                      QStringLiteral("JAVA")};
    return kinds.contains(words[i]) ? BlockTest::Yes : BlockTest::No;
}

// {"CREATE","TEMP","TRIGGER"} gives Yes, and {"CREATE","TEMP"} gives NeedMore.
BlockTest sqliteTriggerTest(const QStringList& words)
{
    if (words.isEmpty())
        return BlockTest::NeedMore;
    if (words[0] != u"CREATE")
        return BlockTest::No;
    qsizetype i = 1;
    if (i < words.size() && (words[i] == u"TEMP" || words[i] == u"TEMPORARY"))
        ++i;
    if (i >= words.size())
        return BlockTest::NeedMore;
    return words[i] == u"TRIGGER" ? BlockTest::Yes : BlockTest::No;
}

class Splitter {
public:
    Splitter(const QString& text, SqlDialect dialect) : text_(text), dialect_(dialect) {}

    QList<ScriptStatement> run()
    {
        const QList<SqlToken> tokens = tokenizeSql(text_, dialect_);
        for (const SqlToken& token : tokens) {
            if (token.kind == SqlTokenKind::Space)
                continue;
            // The start is the first non-space token, so a comment before a statement becomes part
            // of its text.
            if (start_ < 0)
                start_ = token.begin;
            // The "/" line is tested before ";", so it ends even a block. The "/" itself is left
            // out because the end is token.begin.
            if (dialect_ == SqlDialect::Oracle && isSlashLine(token)) {
                finish(token.begin);
                continue;
            }
            if (token.kind == SqlTokenKind::Symbol && text_[token.begin] == QLatin1Char(';') && endsHere()) {
                finish(token.begin);
                continue;
            }
            // Comments do not set hasContent_, so a run holding only comments and ";" gives no
            // statement.
            if (token.kind == SqlTokenKind::LineComment || token.kind == SqlTokenKind::BlockComment)
                continue;
            hasContent_ = true;
            if (token.kind == SqlTokenKind::Word)
                word(token);
            else
                wordsDone_ = true;
        }
        // Text after the last terminator still becomes a statement.
        if (start_ >= 0)
            finish(text_.size());
        return statements_;
    }

private:
    // A "/" alone on its line.
    bool isSlashLine(const SqlToken& token) const
    {
        if (token.kind != SqlTokenKind::Symbol || text_[token.begin] != QLatin1Char('/'))
            return false;
        // Any character above 0x20 between the line start and the "/" means it is not alone on its
        // line.
        for (qsizetype i = token.begin - 1; i >= 0 && text_[i] != QLatin1Char('\n') && text_[i] != QLatin1Char('\r'); --i) {
            if (text_[i].unicode() > 0x20)
                return false;
        }
        for (qsizetype i = token.end; i < text_.size() && text_[i] != QLatin1Char('\n') && text_[i] != QLatin1Char('\r'); ++i) {
            if (text_[i].unicode() > 0x20)
                return false;
        }
        return true;
    }

    // Whether a ";" ends the statement.
    bool endsHere() const
    {
        // In Oracle both No and NeedMore let ";" end the statement, so "COMMIT;" ends at its ";".
        if (dialect_ == SqlDialect::Oracle)
            return block_ != BlockTest::Yes;
        if (block_ != BlockTest::Yes)
            return true;
        // In an SQLite trigger, a ";" before BEGIN or after the body's END ends the statement.
        return triggerBodyEnded_ || !inTriggerBody_;
    }

    void word(const SqlToken& token)
    {
        const QString upper = text_.mid(token.begin, token.length()).toUpper();
        // Words are added only while the test is undecided and no non-word token has come.
        if (!wordsDone_ && block_ == BlockTest::NeedMore) {
            words_.append(upper);
            block_ = dialect_ == SqlDialect::Oracle ? oracleBlockTest(words_) : sqliteTriggerTest(words_);
        }
        if (dialect_ == SqlDialect::SQLite && block_ == BlockTest::Yes && !triggerBodyEnded_) {
            if (!inTriggerBody_) {
                // The first BEGIN after the trigger is recognised opens the body.
                inTriggerBody_ = upper == u"BEGIN";
            } else if (upper == u"CASE") {
                // A CASE inside the body is counted so that its END does not close the body.
                ++caseDepth_;
            } else if (upper == u"END") {
                if (caseDepth_ > 0)
                    --caseDepth_;
                else
                    triggerBodyEnded_ = true;
            }
        }
    }

    void finish(qsizetype end)
    {
        if (hasContent_) {
            const QString sql = Trim(text_.mid(start_, end - start_));
            // The number is one more than the statements recorded, so skipped empty statements
            // take no number.
            statements_.append(ScriptStatement{sql, lineOf(start_), static_cast<int>(statements_.size()) + 1});
        }
        start_ = -1;
        hasContent_ = false;
        words_.clear();
        wordsDone_ = false;
        block_ = BlockTest::NeedMore;
        inTriggerBody_ = false;
        triggerBodyEnded_ = false;
        caseDepth_ = 0;
    }

    int lineOf(qsizetype offset)
    {
        // lineScan_ and line_ continue from the last call; this relies on each start lying after
        // the previous one. A "\r\n" counts once, on its "\n", and a lone "\r" counts as a break.
        for (; lineScan_ < offset; ++lineScan_) {
            const QChar c = text_[lineScan_];
            if (c == QLatin1Char('\n') || (c == QLatin1Char('\r') && (lineScan_ + 1 >= text_.size() || text_[lineScan_ + 1] != QLatin1Char('\n'))))
                ++line_;
        }
        return line_;
    }

    const QString& text_;
    SqlDialect dialect_;
    QList<ScriptStatement> statements_;
    qsizetype start_ = -1;
    bool hasContent_ = false;
    QStringList words_;
    bool wordsDone_ = false;
    BlockTest block_ = BlockTest::NeedMore;
    bool inTriggerBody_ = false;
    bool triggerBodyEnded_ = false;
    int caseDepth_ = 0;
    qsizetype lineScan_ = 0;
    int line_ = 1;
};

} // namespace

QList<ScriptStatement> splitScript(const QString& text, SqlDialect dialect)
{
    return Splitter(text, dialect).run();
}

} // namespace dac
