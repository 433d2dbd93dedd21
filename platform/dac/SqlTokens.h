// The significant tokens of one statement and small readers over them.
#pragma once

// The significant tokens of one statement (no blanks or comments) with the small readers the
// backends' statement analysis needs: key words, symbols, names, bracket depth and the items of
// a comma-separated list.

#include "platform/dac/SqlLexer.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringView>
#include <initializer_list>

namespace dac {

class SqlTokens {
public:
    // A final ";" is dropped when dropFinalSemicolon is set.
    SqlTokens(const QString& sql, SqlDialect dialect, bool dropFinalSemicolon = false);

    qsizetype size() const { return tokens_.size(); }
    const SqlToken& at(qsizetype i) const { return tokens_[i]; }
    const QString& sql() const { return sql_; }

    // The text of token i, and of tokens first to last (inclusive) with what lies between them.
    QStringView view(qsizetype i) const;
    QString text(qsizetype i) const { return view(i).toString(); }
    QString text(qsizetype first, qsizetype last) const;

    // True when every string, quoted name and comment of the text is closed.
    bool allTerminated() const { return allTerminated_; }

    bool isWord(qsizetype i, QStringView keyword) const;
    bool isAnyWord(qsizetype i, std::initializer_list<QStringView> keywords) const;
    bool isSymbol(qsizetype i, char16_t c) const;
    // A Word or a closed quoted name.
    bool isName(qsizetype i) const;
    bool isNumber(qsizetype i) const { return i < size() && tokens_[i].kind == SqlTokenKind::Number; }

    // +1 for "(", -1 for ")", 0 otherwise.
    int depthChange(qsizetype i) const;
    // The index of the ")" that closes the "(" at open; size() when it is not closed.
    qsizetype closingParenthesis(qsizetype open) const;
    // The first token from first on, before end, at bracket depth 0 for which match is true;
    // end when none is.
    template <typename Match>
    qsizetype findAtDepthZero(qsizetype first, qsizetype end, Match match) const
    {
        int depth = 0;
        for (qsizetype i = first; i < end; ++i) {
            if (depth == 0 && match(i))
                return i;
            depth += depthChange(i);
        }
        return end;
    }

    // The items between first and end (exclusive) separated by commas at depth 0, as
    // [begin, end) ranges. One empty range for an empty list.
    QList<QPair<qsizetype, qsizetype>> items(qsizetype first, qsizetype end) const;

private:
    QString sql_;
    QList<SqlToken> tokens_;
    bool allTerminated_ = true;
};

} // namespace dac
