// The lexical rules of an SQL text for the Oracle and SQLite dialects.
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace dac {

// The lexical rules of an SQL text. Oracle: '...' strings with '' inside, q'[...]' literals
// (any delimiter; (), [], {}, <> pair up), "..." names, -- and /* */ comments. SQLite: the
// same without q-literals, plus [...] and `...` names.
enum class SqlDialect { Oracle, SQLite };

enum class SqlTokenKind {
    Space,        // blanks, tabs, line breaks
    LineComment,  // -- up to the line end (the line break is not part of it)
    BlockComment, // /* ... */
    String,       // '...', q'[...]', N'...', X'...'
    QuotedName,   // "...", and in SQLite [...] and `...`
    Word,         // identifier or key word: a letter, _ or a non-ASCII letter, then letters,
                  // digits, _, $ and #
    Number,       // digits with an optional fraction and exponent
    Symbol,       // any other single character
};

struct SqlToken {
    SqlTokenKind kind = SqlTokenKind::Space;
    qsizetype begin = 0; // offset of the first character
    qsizetype end = 0;   // offset after the last character
    bool terminated = true; // false for a string, name or comment that runs to the end of the text

    qsizetype length() const { return end - begin; }
    bool isTrivia() const
    {
        return kind == SqlTokenKind::Space || kind == SqlTokenKind::LineComment
            || kind == SqlTokenKind::BlockComment;
    }
};

// Splits a text into tokens; every character belongs to exactly one token.
QList<SqlToken> tokenizeSql(QStringView text, SqlDialect dialect);

// True when the token is a Word equal to keyword (ASCII letters, any case).
bool isKeyword(QStringView text, const SqlToken& token, QStringView keyword);

} // namespace dac
