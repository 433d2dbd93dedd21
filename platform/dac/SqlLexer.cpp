// Cuts an SQL text into tokens: words, literals, quoted names, comments and symbols.
#include "platform/dac/SqlLexer.h"

namespace dac {

namespace {

bool isWordStart(QChar c)
{
    // Digits, "$" and "#" may only continue a word, never start one.
    return c.isLetter() || c == QLatin1Char('_');
}

bool isWordPart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#');
}

bool isDigit(QChar c)
{
    // Only ASCII digits count, unlike the wider test in isWordPart.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Paired brackets close with their partner, and any other delimiter closes with itself: q'!x!'
// ends at "!'".
QChar closingDelimiter(QChar open)
{
    switch (open.unicode()) {
    case '(':
        return QLatin1Char(')');
    case '[':
        return QLatin1Char(']');
    case '{':
        return QLatin1Char('}');
    case '<':
        return QLatin1Char('>');
    default:
        return open;
    }
}

class Lexer {
public:
    Lexer(QStringView text, SqlDialect dialect) : s_(text), dialect_(dialect) {}

    QList<SqlToken> run()
    {
        QList<SqlToken> tokens;
        // Each token ends after its first character, and make moves pos_ there, so the loop always
        // ends.
        while (pos_ < s_.size())
            tokens.append(nextToken());
        return tokens;
    }

private:
    // A null QChar past the end lets lookahead skip bounds checks.
    QChar at(qsizetype i) const { return i < s_.size() ? s_[i] : QChar(); }

    SqlToken make(SqlTokenKind kind, qsizetype begin, qsizetype end, bool terminated = true)
    {
        pos_ = end;
        return SqlToken{kind, begin, end, terminated};
    }

    // A run ended by a closing character that may be doubled inside ('', "", ``).
    SqlToken quoted(SqlTokenKind kind, qsizetype begin, qsizetype contentStart, QChar close, bool doubling)
    {
        qsizetype i = contentStart;
        while (i < s_.size()) {
            if (s_[i] == close) {
                // A doubled closing character is part of the text: 'it''s' is one String token.
                if (doubling && at(i + 1) == close) {
                    i += 2;
                    continue;
                }
                return make(kind, begin, i + 1);
            }
            ++i;
        }
        // An unclosed run extends to the end of the text and is marked terminated false.
        return make(kind, begin, s_.size(), false);
    }

    // Whether the quote at quote opens q'<d>...<d>': any delimiter but a blank, tab or line
    // break (those make q a word followed by a plain string, as in Oracle).
    bool opensQLiteral(qsizetype quote) const
    {
        const QChar delimiter = at(quote + 1);
        // A quote at the very end counts as an opening; qLiteral then returns an unterminated
        // String.
        return quote + 1 >= s_.size() || !(delimiter.unicode() <= 0x20 || delimiter.isSpace());
    }

    // q'<d>...<d>' with the closing delimiter matching the opening one.
    SqlToken qLiteral(qsizetype begin, qsizetype quote)
    {
        if (quote + 1 >= s_.size())
            return make(SqlTokenKind::String, begin, s_.size(), false);
        const QChar close = closingDelimiter(s_[quote + 1]);
        // The search starts after the delimiter, so the delimiter cannot close itself. In q'[a]'
        // (quote at 1), "]" at 4 followed by "'" at 5 gives the token [0, 6).
        for (qsizetype i = quote + 2; i + 1 < s_.size(); ++i) {
            if (s_[i] == close && s_[i + 1] == QLatin1Char('\''))
                return make(SqlTokenKind::String, begin, i + 2);
        }
        return make(SqlTokenKind::String, begin, s_.size(), false);
    }

    SqlToken nextToken()
    {
        const qsizetype b = pos_;
        const QChar c = s_[b];
        // Control characters count as blanks together with Unicode spaces.
        if (c.unicode() <= 0x20 || c.isSpace()) {
            qsizetype i = b + 1;
            while (i < s_.size() && (s_[i].unicode() <= 0x20 || s_[i].isSpace()))
                ++i;
            return make(SqlTokenKind::Space, b, i);
        }
        if (c == QLatin1Char('-') && at(b + 1) == QLatin1Char('-')) {
            qsizetype i = b + 2;
            // The line break is not part of the comment; it becomes the next Space token.
            while (i < s_.size() && s_[i] != QLatin1Char('\n') && s_[i] != QLatin1Char('\r'))
                ++i;
            return make(SqlTokenKind::LineComment, b, i);
        }
        if (c == QLatin1Char('/') && at(b + 1) == QLatin1Char('*')) {
            const qsizetype close = s_.indexOf(u"*/", b + 2);
            if (close < 0)
                return make(SqlTokenKind::BlockComment, b, s_.size(), false);
            return make(SqlTokenKind::BlockComment, b, close + 2);
        }
        if (c == QLatin1Char('\''))
            return quoted(SqlTokenKind::String, b, b + 1, QLatin1Char('\''), true);
        if (c == QLatin1Char('"'))
            return quoted(SqlTokenKind::QuotedName, b, b + 1, QLatin1Char('"'), true);
        // In Oracle "[" falls through to a Symbol. A SQLite "]" cannot be doubled.
        if (dialect_ == SqlDialect::SQLite && c == QLatin1Char('['))
            return quoted(SqlTokenKind::QuotedName, b, b + 1, QLatin1Char(']'), false);
        if (dialect_ == SqlDialect::SQLite && c == QLatin1Char('`'))
            return quoted(SqlTokenKind::QuotedName, b, b + 1, QLatin1Char('`'), true);
        if (isWordStart(c)) {
            // Prefixed literals: N'..', X'..', and in Oracle q'..' and nq'..'.
            const QChar lower = c.toLower();
            if (dialect_ == SqlDialect::Oracle) {
                // This is tested before the plain word, so q'...' is not read as the word q
                // followed by a string.
                if (lower == QLatin1Char('q') && at(b + 1) == QLatin1Char('\'') && opensQLiteral(b + 1))
                    return qLiteral(b, b + 1);
                if (lower == QLatin1Char('n') && at(b + 1).toLower() == QLatin1Char('q') && at(b + 2) == QLatin1Char('\'')
                    && opensQLiteral(b + 2))
                    return qLiteral(b, b + 2);
            }
            // The text starts after the prefix's quote, at b + 2.
            if ((lower == QLatin1Char('n') || lower == QLatin1Char('x')) && at(b + 1) == QLatin1Char('\''))
                return quoted(SqlTokenKind::String, b, b + 2, QLatin1Char('\''), true);
            qsizetype i = b + 1;
            while (i < s_.size() && isWordPart(s_[i]))
                ++i;
            return make(SqlTokenKind::Word, b, i);
        }
        // ".5" and "1." are both Numbers. The exponent is taken only when digits follow, so "1e"
        // gives the Number "1" and then the Word "e".
        if (isDigit(c) || (c == QLatin1Char('.') && isDigit(at(b + 1)))) {
            qsizetype i = b;
            while (i < s_.size() && isDigit(s_[i]))
                ++i;
            if (at(i) == QLatin1Char('.')) {
                ++i;
                while (i < s_.size() && isDigit(s_[i]))
                    ++i;
            }
            if (at(i).toLower() == QLatin1Char('e')) {
                qsizetype j = i + 1;
                if (at(j) == QLatin1Char('+') || at(j) == QLatin1Char('-'))
                    ++j;
                if (isDigit(at(j))) {
                    i = j;
                    while (i < s_.size() && isDigit(s_[i]))
                        ++i;
                }
            }
            return make(SqlTokenKind::Number, b, i);
        }
        // ":" always comes out as its own Symbol, which parseSql relies on.
        return make(SqlTokenKind::Symbol, b, b + 1);
    }

    QStringView s_;
    SqlDialect dialect_;
    qsizetype pos_ = 0;
};

} // namespace

QList<SqlToken> tokenizeSql(QStringView text, SqlDialect dialect)
{
    return Lexer(text, dialect).run();
}

bool isKeyword(QStringView text, const SqlToken& token, QStringView keyword)
{
    // The length test first rejects words of another size without comparing characters.
    return token.kind == SqlTokenKind::Word && token.length() == keyword.size()
        && text.mid(token.begin, token.length()).compare(keyword, Qt::CaseInsensitive) == 0;
}

} // namespace dac
