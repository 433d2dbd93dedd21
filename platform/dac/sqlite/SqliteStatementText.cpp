// Reads the shape of simple statements and rewrites queries so large objects move in chunks.
#include "platform/dac/sqlite/SqliteStatementText.h"

#include "platform/dac/SqlTokens.h"
#include "platform/dac/sqlite/SqliteDatabase.h"

#include <map>

namespace dac::sqlite {

namespace {

SqlTokens statementTokens(const QString& sql)
{
    return SqlTokens(sql, SqlDialect::SQLite, true);
}

// Words that may not be read as an alias or table name. For example, in "FROM t WHERE", WHERE is
// not taken as an alias of t.
bool isClauseKeyword(const SqlTokens& t, qsizetype i)
{
    return t.isAnyWord(i, {u"WHERE", u"ORDER", u"LIMIT", u"GROUP", u"HAVING", u"WINDOW", u"UNION", u"INTERSECT",
                           u"EXCEPT", u"JOIN", u"INNER", u"LEFT", u"RIGHT", u"FULL", u"CROSS", u"NATURAL", u"ON",
                           u"USING", u"INDEXED", u"NOT", u"RETURNING", u"SET", u"FROM", u"VALUES", u"DEFAULT"});
}

// A column reference name[.name[.name]] starting at first, ending before end; the index after it.
std::optional<qsizetype> columnReferenceEnd(const SqlTokens& t, qsizetype first, qsizetype end)
{
    // Accepts up to three dotted parts, such as main.t.c; the dot and the name after it must fall
    // before end. For "main.t.c AS x" it returns the index of AS.
    qsizetype i = first;
    if (!t.isName(i))
        return std::nullopt;
    ++i;
    for (int parts = 1; parts < 3 && t.isSymbol(i, u'.') && t.isName(i + 1) && i + 1 < end; ++parts)
        i += 2;
    return i;
}

// "?N" at token i: N, 0 otherwise.
int parameterAt(const SqlTokens& t, qsizetype i)
{
    // The digits must touch the '?': "?3" gives 3, while "? 3" gives 0. Since 0 means no marker,
    // "?0" is never reported.
    if (!t.isSymbol(i, u'?') || !t.isNumber(i + 1) || t.at(i + 1).begin != t.at(i).end)
        return 0;
    return t.text(i + 1).toInt();
}

bool opensSubquery(const SqlTokens& t, qsizetype i)
{
    // A parenthesis is treated as a sub-query only when SELECT, WITH or VALUES follows it
    // directly.
    return t.isSymbol(i, u'(') && t.isAnyWord(i + 1, {u"SELECT", u"WITH", u"VALUES"});
}

bool isAggregateName(QStringView name)
{
    // Compared without case. A call of the same name used as a scalar, such as max(a, b), also
    // counts, which only makes the rewrite refuse the query.
    for (QStringView aggregate : {u"count", u"sum", u"avg", u"min", u"max", u"total", u"group_concat", u"string_agg",
                                  u"json_group_array", u"json_group_object", u"jsonb_group_array",
                                  u"jsonb_group_object"}) {
        if (name.compare(aggregate, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// True when the select list from first to end (exclusive) aggregates or uses a window function
// outside its sub-queries.
bool aggregates(const SqlTokens& t, qsizetype first, qsizetype end)
{
    // Sub-queries are skipped whole. OVER or FILTER anywhere else marks a window or filtered
    // aggregate.
    for (qsizetype i = first; i < end; ++i) {
        if (opensSubquery(t, i)) {
            i = t.closingParenthesis(i);
            continue;
        }
        if (t.isWord(i, u"OVER") || t.isWord(i, u"FILTER"))
            return true;
        if (t.at(i).kind == SqlTokenKind::Word && t.isSymbol(i + 1, u'(') && isAggregateName(t.view(i)))
            return true;
    }
    return false;
}

// The name a select item is known by in the statement: "expr [AS] alias"; empty without one.
QString aliasOf(const SqlTokens& t, qsizetype afterReference, qsizetype end)
{
    // For "c AS x" or "c x" the alias is x; for "c + 1" there is none, so the empty result tells
    // the caller the item is not a plain reference.
    if (afterReference + 1 == end && t.isName(afterReference))
        return unquoteName(t.text(afterReference));
    if (afterReference + 2 == end && t.isWord(afterReference, u"AS") && t.isName(afterReference + 1))
        return unquoteName(t.text(afterReference + 1));
    return {};
}

// A large-object column of the result: how the rewritten statement names it, and its alias.
struct LobItem {
    QString reference;
    QString alias;
};

// The ORDER BY terms between first and end that name a large-object column by its position or
// alias, with the reference that takes their place (the rewritten select list reads typeof()
// there). False when an alias of such a column is used anywhere else after FROM.
bool orderTermsOnLobColumns(const SqlTokens& t, qsizetype from, qsizetype orderFirst, qsizetype orderEnd,
                            const QMap<qsizetype, LobItem>& lobs, std::map<qsizetype, QString>* replacements)
{
    // Matches only a bare name, not part of a dotted reference, equal to a large-object alias
    // without regard to case.
    auto lobByAlias = [&](qsizetype i) -> const LobItem* {
        if (!t.isName(i) || t.isSymbol(i - 1, u'.') || t.isSymbol(i + 1, u'.'))
            return nullptr;
        const QString name = unquoteName(t.text(i));
        for (const LobItem& lob : lobs) {
            if (!lob.alias.isEmpty() && lob.alias.compare(name, Qt::CaseInsensitive) == 0)
                return &lob;
        }
        return nullptr;
    };
    if (orderFirst < orderEnd) {
        for (const auto& term : t.items(orderFirst, orderEnd)) {
            // Only a key of one token is considered: in "ORDER BY 2 DESC" the key is "2", while
            // "ORDER BY x + 1" is left alone.
            const qsizetype keyEnd = t.findAtDepthZero(term.first, term.second, [&](qsizetype i) {
                return t.isAnyWord(i, {u"COLLATE", u"ASC", u"DESC", u"NULLS"});
            });
            if (keyEnd != term.first + 1)
                continue;
            bool integer = false;
            // Positions are 1-based like the keys of lobs. If result column 2 is a large object,
            // "ORDER BY 2" would sort on its typeof() text in the rewrite, so it is replaced with
            // the column reference to sort on the value itself.
            const qsizetype position = t.isNumber(term.first) ? t.text(term.first).toLongLong(&integer) : 0;
            if (integer && lobs.contains(position))
                replacements->emplace(term.first, lobs[position].reference);
            else if (const LobItem* lob = lobByAlias(term.first))
                replacements->emplace(term.first, lob->reference);
        }
    }
    // Any other use of a large-object alias after FROM, such as "WHERE d = 1", would resolve to
    // typeof() text in the rewritten list, so the rewrite is refused.
    for (qsizetype i = from + 1; i < t.size(); ++i) {
        if (!replacements->contains(i) && lobByAlias(i))
            return false;
    }
    return true;
}

} // namespace

// Strips one layer of quoting: "a""b" becomes a"b and `a``b` becomes a`b. Brackets have no escape.
// Tokens shorter than two characters or without matching quotes are returned unchanged.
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

// Rewrites only "SELECT [ALL] list FROM table [[AS] alias] [WHERE] [ORDER BY] [LIMIT]". It refuses
// DISTINCT (the added rowid would change which rows are distinct), aggregates, windows, grouping,
// joins and compound queries, returning nullopt for anything else. In the result, large-object
// items become typeof(ref), qualifier.rowid is appended last, and the text from FROM on is kept
// with ORDER BY substitutions.
std::optional<QString> rowAddressQuery(const QString& sql, const QList<QueryColumn>& columns, const QString& rowidName)
{
    const SqlTokens t = statementTokens(sql);
    if (!t.isWord(0, u"SELECT") || rowidName.isEmpty())
        return std::nullopt;
    qsizetype listStart = 1;
    if (t.isWord(1, u"DISTINCT"))
        return std::nullopt;
    const bool all = t.isWord(1, u"ALL");
    if (all)
        listStart = 2;

    // The select list up to FROM; no aggregates or window functions in it.
    const qsizetype from = t.findAtDepthZero(listStart, t.size(), [&](qsizetype i) { return t.isWord(i, u"FROM"); });
    if (from == t.size() || aggregates(t, listStart, from))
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
    // Column references use the table as written, possibly schema.table, unless an alias replaces
    // it.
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
    // Only WHERE, ORDER or LIMIT may follow the table, so comma joins and table-valued calls are
    // refused.
    if (i < t.size() && !t.isAnyWord(i, {u"WHERE", u"ORDER", u"LIMIT"}))
        return std::nullopt;

    // The rest: no grouping or compound parts; where ORDER BY's terms are.
    const qsizetype stop = t.findAtDepthZero(i, t.size(), [&](qsizetype k) {
        return t.isAnyWord(k, {u"GROUP", u"HAVING", u"WINDOW", u"UNION", u"INTERSECT", u"EXCEPT", u"JOIN"});
    });
    if (stop != t.size())
        return std::nullopt;
    const qsizetype order = t.findAtDepthZero(i, t.size(), [&](qsizetype k) { return t.isWord(k, u"ORDER"); });
    // With no ORDER, orderFirst lies past the end and orderEnd equals order, so no terms are read.
    const qsizetype orderFirst = order + 2;
    const qsizetype orderEnd =
        order == t.size() ? order
                          : t.findAtDepthZero(orderFirst, t.size(), [&](qsizetype k) { return t.isWord(k, u"LIMIT"); });

    // Items to result columns.
    const auto items = t.items(listStart, from);
    auto isStar = [&](const QPair<qsizetype, qsizetype>& item) {
        const qsizetype n = item.second - item.first;
        // "*" is one token, "t.*" is three and "main.t.*" is five.
        return t.isSymbol(item.second - 1, u'*') && (n == 1 || (n >= 3 && t.isSymbol(item.second - 2, u'.')));
    };
    qsizetype stars = 0;
    for (const auto& item : items) {
        if (item.first >= item.second)
            return std::nullopt;
        if (isStar(item))
            ++stars;
    }
    // The columns left after the plain items are split evenly among the stars. For example, with 2
    // stars, 1 plain item and 7 columns, rest is 6 and each star stands for 3 columns.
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
    QMap<qsizetype, LobItem> lobs; // by 1-based result position
    qsizetype c = 0;
    for (const auto& item : items) {
        if (isStar(item)) {
            for (qsizetype j = 0; j < perStar; ++j, ++c) {
                const QueryColumn& column = columns[c];
                // A star column must be named explicitly in the rewrite, so one without an origin
                // makes it fail.
                if (column.originColumn.isEmpty())
                    return std::nullopt;
                const QString ref = qualifier + QLatin1Char('.') + quoteName(column.originColumn);
                if (column.largeObject) {
                    lobs.insert(c + 1, LobItem{ref, {}});
                    out << QStringLiteral("typeof(%1)").arg(ref);
                } else {
                    out << ref;
                }
            }
            continue;
        }
        const QueryColumn& column = columns[c];
        if (column.largeObject) {
            // A large-object item must be a plain column reference, optionally aliased, such as
            // "data AS d"; "substr(data, 1)" is refused.
            const auto refEnd = columnReferenceEnd(t, item.first, item.second);
            if (!refEnd)
                return std::nullopt;
            const qsizetype after = *refEnd;
            const QString alias = aliasOf(t, after, item.second);
            if (after != item.second && alias.isEmpty())
                return std::nullopt;
            const QString ref = t.text(item.first, after - 1);
            lobs.insert(c + 1, LobItem{ref, alias});
            out << QStringLiteral("typeof(%1)").arg(ref);
        } else {
            out << t.text(item.first, item.second - 1);
        }
        ++c;
    }
    out << qualifier + QLatin1Char('.') + rowidName;

    std::map<qsizetype, QString> replacements; // token -> text
    if (!orderTermsOnLobColumns(t, from, orderFirst, orderEnd, lobs, &replacements))
        return std::nullopt;
    QString rest = sql.mid(t.at(from).begin);
    // Replacements are applied from the last token back, so the offsets of earlier tokens stay
    // valid. Offsets are taken relative to the start of FROM.
    for (auto it = replacements.crbegin(); it != replacements.crend(); ++it) {
        const SqlToken& token = t.at(it->first);
        rest.replace(token.begin - t.at(from).begin, token.length(), it->second);
    }

    // Text before the first token is kept, then SELECT and the rebuilt list are written.
    QString result = sql.left(t.at(0).begin) + QStringLiteral("SELECT ");
    if (all)
        result += QStringLiteral("ALL ");
    result += out.join(QStringLiteral(", ")) + QLatin1Char(' ') + rest;
    return result;
}

// Recognises "INSERT|REPLACE [OR x] INTO [schema.]table (names) VALUES (one row)" and "UPDATE [OR
// x] [schema.]table [[AS] alias] SET name = ..., ...". Neither may contain RETURNING, since the
// caller appends its own. Each "?N" standing alone as a value or assignment is mapped to the
// columns it fills, and end is the end offset of the last token.
std::optional<WriteTarget> writeTarget(const QString& sql)
{
    const SqlTokens t = statementTokens(sql);
    WriteTarget target;
    qsizetype i = 0;
    const bool insert = t.isWord(0, u"INSERT") || t.isWord(0, u"REPLACE");
    const bool update = t.isWord(0, u"UPDATE");
    if (!insert && !update)
        return std::nullopt;
    ++i;
    // A conflict clause such as "OR REPLACE" is skipped.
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
    if (t.findAtDepthZero(0, t.size(), [&](qsizetype k) { return t.isWord(k, u"RETURNING"); }) != t.size())
        return std::nullopt;
    QMap<int, QStringList> assigned;
    if (insert) {
        // Rejects a form with AS or with no column list.
        if (t.isWord(i, u"AS") || !t.isSymbol(i, u'('))
            return std::nullopt;
        // The first ')' closes the column list, which holds only names.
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
        const qsizetype valuesEnd = t.closingParenthesis(i + 1);
        // The VALUES row must end the statement.
        if (valuesEnd + 1 != t.size())
            return std::nullopt; // more rows, ON CONFLICT and the like
        const auto values = t.items(i + 2, valuesEnd);
        if (values.size() != names.size())
            return std::nullopt;
        for (qsizetype k = 0; k < values.size(); ++k) {
            const int n = parameterAt(t, values[k].first);
            // Only a value of exactly the two tokens "?" and N counts: "?2" is mapped, "?2 + 1" is
            // not.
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
        const qsizetype end = t.findAtDepthZero(
            i, t.size(), [&](qsizetype k) { return t.isAnyWord(k, {u"FROM", u"WHERE", u"ORDER", u"LIMIT"}); });
        for (const auto& item : t.items(i, end)) {
            if (item.second - item.first < 3 || !t.isName(item.first) || !t.isSymbol(item.first + 1, u'='))
                return std::nullopt;
            const int n = parameterAt(t, item.first + 2);
            // Exactly four tokens means "name = ? N"; a longer expression leaves that parameter
            // unmapped.
            if (n > 0 && item.second - item.first == 4)
                assigned[n] << unquoteName(t.text(item.first));
        }
    }
    // A parameter that also stands elsewhere (a WHERE clause, an expression) keeps its value.
    for (auto it = assigned.cbegin(); it != assigned.cend(); ++it) {
        // Counts every use of the marker. "SET a = ?1, b = ?1" has 2 uses and 2 names, so both
        // columns are kept. "SET a = ?1 WHERE id = ?1" has 2 uses but 1 name, so the parameter is
        // dropped, since a zeroblob would also replace it in the WHERE.
        qsizetype uses = 0;
        for (qsizetype k = 0; k < t.size(); ++k) {
            if (parameterAt(t, k) == it.key())
                ++uses;
        }
        if (uses == it.value().size())
            target.parameterColumns.insert(it.key(), it.value());
    }
    // An empty token list gives 0.
    target.end = t.size() > 0 ? t.at(t.size() - 1).end : 0;
    return target;
}

} // namespace dac::sqlite
