// The significant tokens of one statement and small readers over them.
#include "platform/dac/SqlTokens.h"

namespace dac {

SqlTokens::SqlTokens(const QString& sql, SqlDialect dialect, bool dropFinalSemicolon) : sql_(sql)
{
    for (const SqlToken& token : tokenizeSql(sql_, dialect)) {
        // allTerminated_ becomes false when any token, an unclosed comment included, runs to the
        // end of the text.
        allTerminated_ = allTerminated_ && token.terminated;
        if (!token.isTrivia())
            tokens_.append(token);
    }
    // At most one final ";" is removed.
    if (dropFinalSemicolon && !tokens_.isEmpty() && isSymbol(size() - 1, u';'))
        tokens_.removeLast();
}

QStringView SqlTokens::view(qsizetype i) const
{
    return QStringView(sql_).mid(tokens_[i].begin, tokens_[i].length());
}

QString SqlTokens::text(qsizetype first, qsizetype last) const
{
    // The text runs from the first token's start to the last token's end, with the comments and
    // blanks between them kept.
    return sql_.mid(tokens_[first].begin, tokens_[last].end - tokens_[first].begin);
}

bool SqlTokens::isWord(qsizetype i, QStringView keyword) const
{
    return i >= 0 && i < size() && isKeyword(sql_, tokens_[i], keyword);
}

bool SqlTokens::isAnyWord(qsizetype i, std::initializer_list<QStringView> keywords) const
{
    for (QStringView keyword : keywords) {
        if (isWord(i, keyword))
            return true;
    }
    return false;
}

bool SqlTokens::isSymbol(qsizetype i, char16_t c) const
{
    return i >= 0 && i < size() && tokens_[i].kind == SqlTokenKind::Symbol && sql_[tokens_[i].begin] == QChar(c);
}

bool SqlTokens::isName(qsizetype i) const
{
    if (i < 0 || i >= size())
        return false;
    const SqlToken& token = tokens_[i];
    // An unclosed quoted name is not taken as a name.
    return token.kind == SqlTokenKind::Word || (token.kind == SqlTokenKind::QuotedName && token.terminated);
}

int SqlTokens::depthChange(qsizetype i) const
{
    if (isSymbol(i, u'('))
        return 1;
    if (isSymbol(i, u')'))
        return -1;
    return 0;
}

// Counting starts at open itself. If that token is not "(", depth is 0 at once and open is
// returned. An unbalanced "(" gives size().
qsizetype SqlTokens::closingParenthesis(qsizetype open) const
{
    int depth = 0;
    for (qsizetype i = open; i < size(); ++i) {
        depth += depthChange(i);
        if (depth == 0)
            return i;
    }
    return size();
}

QList<QPair<qsizetype, qsizetype>> SqlTokens::items(qsizetype first, qsizetype end) const
{
    QList<QPair<qsizetype, qsizetype>> result;
    qsizetype start = first;
    for (;;) {
        // Each item is the range from start to the comma position findAtDepthZero returns; once
        // that equals end, the last item has been added.
        const qsizetype comma = findAtDepthZero(start, end, [this](qsizetype i) { return isSymbol(i, u','); });
        result.append({start, comma});
        if (comma == end)
            return result;
        start = comma + 1;
    }
}

} // namespace dac
