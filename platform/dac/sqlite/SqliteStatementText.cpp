#include "platform/dac/sqlite/SqliteStatementText.h"

#include "platform/dac/SqlLexer.h"
#include "platform/dac/sqlite/SqliteDatabase.h"

namespace dac::sqlite {

namespace {

// The significant tokens of a statement with helpers to read them.
class Tokens {
public:
    explicit Tokens(const QString& sql) : sql_(sql)
    {
        for (const SqlToken& t : tokenizeSql(sql, SqlDialect::SQLite)) {
            if (!t.isTrivia())
                tokens_.append(t);
        }
        // A final ";" is no part of the statement.
        if (!tokens_.isEmpty() && isSymbol(size() - 1, u';'))
            tokens_.removeLast();
    }

    qsizetype size() const { return tokens_.size(); }
    const SqlToken& at(qsizetype i) const { return tokens_[i]; }
    QString text(qsizetype i) const { return sql_.mid(tokens_[i].begin, tokens_[i].length()); }
    QString text(qsizetype first, qsizetype last) const
    {
        return sql_.mid(tokens_[first].begin, tokens_[last].end - tokens_[first].begin);
    }
    bool isWord(qsizetype i, QStringView keyword) const { return i < size() && isKeyword(sql_, tokens_[i], keyword); }
    bool isSymbol(qsizetype i, char16_t c) const
    {
        return i < size() && tokens_[i].kind == SqlTokenKind::Symbol && sql_[tokens_[i].begin] == QChar(c);
    }
    bool isName(qsizetype i) const
    {
        return i < size() && (tokens_[i].kind == SqlTokenKind::Word || tokens_[i].kind == SqlTokenKind::QuotedName);
    }
    // "?N": the number, 0 otherwise.
    int parameterAt(qsizetype i) const
    {
        if (!isSymbol(i, u'?') || i + 1 >= size() || tokens_[i + 1].kind != SqlTokenKind::Number
            || tokens_[i + 1].begin != tokens_[i].end)
            return 0;
        return text(i + 1).toInt();
    }

    // Indexes of the depth-0 commas between first and last (exclusive), as item ranges.
    QList<QPair<qsizetype, qsizetype>> items(qsizetype first, qsizetype end) const
    {
        QList<QPair<qsizetype, qsizetype>> result;
        int depth = 0;
        qsizetype start = first;
        for (qsizetype i = first; i < end; ++i) {
            if (isSymbol(i, u'('))
                ++depth;
            else if (isSymbol(i, u')'))
                --depth;
            else if (depth == 0 && isSymbol(i, u',')) {
                result.append({start, i});
                start = i + 1;
            }
        }
        result.append({start, end});
        return result;
    }

    const QString& sql() const { return sql_; }

private:
    const QString& sql_;
    QList<SqlToken> tokens_;
};

bool isClauseKeyword(const Tokens& t, qsizetype i)
{
    for (const char16_t* k : {u"WHERE", u"ORDER", u"LIMIT", u"GROUP", u"HAVING", u"WINDOW", u"UNION", u"INTERSECT",
                              u"EXCEPT", u"JOIN", u"INNER", u"LEFT", u"RIGHT", u"FULL", u"CROSS", u"NATURAL", u"ON",
                              u"USING", u"INDEXED", u"NOT", u"RETURNING", u"SET", u"FROM", u"VALUES", u"DEFAULT"}) {
        if (t.isWord(i, k))
            return true;
    }
    return false;
}

// A column reference name[.name[.name]] from first to last (inclusive); its end when it is one.
std::optional<qsizetype> columnReferenceEnd(const Tokens& t, qsizetype first, qsizetype end)
{
    qsizetype i = first;
    if (!t.isName(i))
        return std::nullopt;
    ++i;
    for (int parts = 1; parts < 3 && t.isSymbol(i, u'.') && t.isName(i + 1) && i + 1 < end; ++parts)
        i += 2;
    return i;
}

} // namespace

QString unquoteName(const QString& token)
{
    if (token.size() >= 2) {
        const QChar open = token.front();
        const QChar close = token.back();
        if (open == QLatin1Char('"') && close == QLatin1Char('"'))
            return token.mid(1, token.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
        if (open == QLatin1Char('`') && close == QLatin1Char('`'))
            return token.mid(1, token.size() - 2).replace(QLatin1String("``"), QLatin1String("`"));
        if (open == QLatin1Char('[') && close == QLatin1Char(']'))
            return token.mid(1, token.size() - 2);
    }
    return token;
}

std::optional<QString> rowAddressQuery(const QString& sql, const QList<QueryColumn>& columns, const QString& rowidName)
{
    const Tokens t(sql);
    if (!t.isWord(0, u"SELECT") || rowidName.isEmpty())
        return std::nullopt;
    qsizetype listStart = 1;
    if (t.isWord(1, u"DISTINCT"))
        return std::nullopt;
    const bool all = t.isWord(1, u"ALL");
    if (all)
        listStart = 2;

    // The select list up to FROM; no aggregates or window functions in it.
    qsizetype from = -1;
    int depth = 0;
    for (qsizetype i = listStart; i < t.size(); ++i) {
        if (t.isSymbol(i, u'('))
            ++depth;
        else if (t.isSymbol(i, u')'))
            --depth;
        else if (depth == 0 && t.isWord(i, u"FROM")) {
            from = i;
            break;
        }
        if (t.isWord(i, u"OVER"))
            return std::nullopt;
        if (t.at(i).kind == SqlTokenKind::Word && t.isSymbol(i + 1, u'(')) {
            const QString name = t.text(i).toLower();
            if (name == u"count" || name == u"sum" || name == u"avg" || name == u"min" || name == u"max"
                || name == u"total" || name == u"group_concat" || name == u"string_agg")
                return std::nullopt;
        }
    }
    if (from < 0)
        return std::nullopt;

    // FROM name[.name] [[AS] alias]
    qsizetype i = from + 1;
    if (!t.isName(i) || isClauseKeyword(t, i))
        return std::nullopt;
    const qsizetype tableFirst = i;
    ++i;
    if (t.isSymbol(i, u'.')) {
        if (!t.isName(i + 1))
            return std::nullopt;
        i += 2;
    }
    const qsizetype tableLast = i - 1;
    QString qualifier = t.text(tableFirst, tableLast);
    if (t.isWord(i, u"AS")) {
        if (!t.isName(i + 1))
            return std::nullopt;
        qualifier = t.text(i + 1);
        i += 2;
    } else if (t.isName(i) && !isClauseKeyword(t, i)) {
        qualifier = t.text(i);
        ++i;
    }
    if (i < t.size() && !t.isWord(i, u"WHERE") && !t.isWord(i, u"ORDER") && !t.isWord(i, u"LIMIT"))
        return std::nullopt;

    // The rest: no grouping or compound parts; remember ordinals after ORDER BY.
    QList<int> ordinals;
    bool inOrderBy = false;
    depth = 0;
    for (; i < t.size(); ++i) {
        if (t.isSymbol(i, u'('))
            ++depth;
        else if (t.isSymbol(i, u')'))
            --depth;
        if (depth != 0)
            continue;
        for (const char16_t* k : {u"GROUP", u"HAVING", u"WINDOW", u"UNION", u"INTERSECT", u"EXCEPT", u"JOIN"}) {
            if (t.isWord(i, k))
                return std::nullopt;
        }
        if (t.isWord(i, u"ORDER"))
            inOrderBy = true;
        else if (t.isWord(i, u"LIMIT"))
            inOrderBy = false;
        else if (inOrderBy && t.at(i).kind == SqlTokenKind::Number)
            ordinals << t.text(i).toInt();
    }

    // Items to result columns.
    const auto items = t.items(listStart, from);
    auto isStar = [&](const QPair<qsizetype, qsizetype>& item) {
        const qsizetype n = item.second - item.first;
        return t.isSymbol(item.second - 1, u'*') && (n == 1 || (n >= 3 && t.isSymbol(item.second - 2, u'.')));
    };
    qsizetype stars = 0;
    for (const auto& item : items) {
        if (item.first >= item.second)
            return std::nullopt;
        if (isStar(item))
            ++stars;
    }
    const qsizetype plain = items.size() - stars;
    qsizetype perStar = 0;
    if (stars == 0) {
        if (plain != columns.size())
            return std::nullopt;
    } else {
        const qsizetype rest = columns.size() - plain;
        if (rest <= 0 || rest % stars != 0)
            return std::nullopt;
        perStar = rest / stars;
    }

    QStringList out;
    qsizetype c = 0;
    for (const auto& item : items) {
        if (isStar(item)) {
            for (qsizetype j = 0; j < perStar; ++j, ++c) {
                const QueryColumn& column = columns[c];
                if (column.originColumn.isEmpty())
                    return std::nullopt;
                const QString ref = qualifier + QLatin1Char('.') + quoteName(column.originColumn);
                out << (column.largeObject ? QStringLiteral("typeof(%1)").arg(ref) : ref);
            }
            continue;
        }
        const QueryColumn& column = columns[c];
        if (column.largeObject) {
            if (ordinals.contains(static_cast<int>(c + 1)))
                return std::nullopt;
            const auto refEnd = columnReferenceEnd(t, item.first, item.second);
            if (!refEnd)
                return std::nullopt;
            const qsizetype after = *refEnd;
            const bool aliasOnly = after == item.second || (after + 1 == item.second && t.isName(after))
                                || (after + 2 == item.second && t.isWord(after, u"AS") && t.isName(after + 1));
            if (!aliasOnly)
                return std::nullopt;
            out << QStringLiteral("typeof(%1)").arg(t.text(item.first, after - 1));
        } else {
            out << t.text(item.first, item.second - 1);
        }
        ++c;
    }
    out << qualifier + QLatin1Char('.') + rowidName;

    QString result = sql.left(t.at(0).begin) + QStringLiteral("SELECT ");
    if (all)
        result += QStringLiteral("ALL ");
    result += out.join(QStringLiteral(", ")) + QLatin1Char(' ') + sql.mid(t.at(from).begin);
    return result;
}

std::optional<WriteTarget> writeTarget(const QString& sql)
{
    const Tokens t(sql);
    WriteTarget target;
    qsizetype i = 0;
    const bool insert = t.isWord(0, u"INSERT") || t.isWord(0, u"REPLACE");
    const bool update = t.isWord(0, u"UPDATE");
    if (!insert && !update)
        return std::nullopt;
    ++i;
    if (t.isWord(i, u"OR")) {
        if (!t.isName(i + 1))
            return std::nullopt;
        i += 2;
    }
    if (insert) {
        if (!t.isWord(i, u"INTO"))
            return std::nullopt;
        ++i;
    }
    if (!t.isName(i))
        return std::nullopt;
    target.table = unquoteName(t.text(i));
    ++i;
    if (t.isSymbol(i, u'.')) {
        if (!t.isName(i + 1))
            return std::nullopt;
        target.schema = target.table;
        target.table = unquoteName(t.text(i + 1));
        i += 2;
    }
    for (qsizetype k = 0; k < t.size(); ++k) {
        if (t.isWord(k, u"RETURNING"))
            return std::nullopt;
    }
    QMap<int, QStringList> assigned;
    if (insert) {
        if (t.isWord(i, u"AS") || !t.isSymbol(i, u'('))
            return std::nullopt;
        qsizetype close = i + 1;
        while (close < t.size() && !t.isSymbol(close, u')'))
            ++close;
        QStringList names;
        for (const auto& item : t.items(i + 1, close)) {
            if (item.second - item.first != 1 || !t.isName(item.first))
                return std::nullopt;
            names << unquoteName(t.text(item.first));
        }
        i = close + 1;
        if (!t.isWord(i, u"VALUES") || !t.isSymbol(i + 1, u'('))
            return std::nullopt;
        int depth = 0;
        qsizetype valuesEnd = -1;
        for (qsizetype k = i + 1; k < t.size(); ++k) {
            if (t.isSymbol(k, u'('))
                ++depth;
            else if (t.isSymbol(k, u')') && --depth == 0) {
                valuesEnd = k;
                break;
            }
        }
        if (valuesEnd < 0 || valuesEnd + 1 != t.size())
            return std::nullopt; // more rows, ON CONFLICT and the like
        const auto values = t.items(i + 2, valuesEnd);
        if (values.size() != names.size())
            return std::nullopt;
        for (qsizetype k = 0; k < values.size(); ++k) {
            const int n = t.parameterAt(values[k].first);
            if (n > 0 && values[k].second - values[k].first == 2)
                assigned[n] << names[k];
        }
    } else {
        if (t.isWord(i, u"AS")) {
            if (!t.isName(i + 1))
                return std::nullopt;
            i += 2;
        } else if (t.isName(i) && !t.isWord(i, u"SET")) {
            ++i;
        }
        if (!t.isWord(i, u"SET"))
            return std::nullopt;
        ++i;
        qsizetype end = i;
        int depth = 0;
        for (; end < t.size(); ++end) {
            if (t.isSymbol(end, u'('))
                ++depth;
            else if (t.isSymbol(end, u')'))
                --depth;
            else if (depth == 0 && (t.isWord(end, u"FROM") || t.isWord(end, u"WHERE") || t.isWord(end, u"ORDER")
                                    || t.isWord(end, u"LIMIT")))
                break;
        }
        for (const auto& item : t.items(i, end)) {
            if (item.second - item.first < 3 || !t.isName(item.first) || !t.isSymbol(item.first + 1, u'='))
                return std::nullopt;
            const int n = t.parameterAt(item.first + 2);
            if (n > 0 && item.second - item.first == 4)
                assigned[n] << unquoteName(t.text(item.first));
        }
    }
    // A parameter that also stands elsewhere (a WHERE clause, an expression) keeps its value.
    for (auto it = assigned.cbegin(); it != assigned.cend(); ++it) {
        qsizetype uses = 0;
        for (qsizetype k = 0; k < t.size(); ++k) {
            if (t.parameterAt(k) == it.key())
                ++uses;
        }
        if (uses == it.value().size())
            target.parameterColumns.insert(it.key(), it.value());
    }
    target.end = t.size() > 0 ? t.at(t.size() - 1).end : 0;
    return target;
}

} // namespace dac::sqlite
