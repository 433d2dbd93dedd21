// What the oci backend learns from a statement's type and text before it runs.
#include "platform/dac/oci/OciStatementText.h"

#include "platform/dac/SqlTokens.h"

namespace dac::oci {

// Every other statement type leaves all three flags false, so such a statement neither returns
// rows nor reports a row count.
StatementTraits statementTraits(ub2 statementType)
{
    StatementTraits traits;
    switch (statementType) {
    case OCI_STMT_SELECT:
        traits.returnsRows = true;
        break;
    case OCI_STMT_INSERT:
        traits.changesRows = true;
        traits.isInsert = true;
        break;
    case OCI_STMT_UPDATE:
    case OCI_STMT_DELETE:
    case OCI_STMT_MERGE:
        traits.changesRows = true;
        break;
    default:
        break;
    }
    return traits;
}

namespace {

// A name as the dictionary stores it: an unquoted name in upper case, a quoted one as written.
QString storedName(const SqlTokens& tokens, qsizetype i)
{
    const QStringView text = tokens.view(i);
    // A quoted name loses its quotes and doubled quotes become one ("a""b" gives a"b); an unquoted
    // emp gives EMP.
    if (tokens.at(i).kind == SqlTokenKind::QuotedName)
        return text.mid(1, text.size() - 2).toString().replace(QLatin1String("\"\""), QLatin1String("\""));
    return text.toString().toUpper();
}

// Words that end the table reference or follow it.
bool isClauseWord(const SqlTokens& tokens, qsizetype i)
{
    // The alias check uses this list so that, for example, "from t where" does not take WHERE as
    // an alias.
    return tokens.isAnyWord(i,
        { u"WHERE", u"ORDER", u"FOR", u"GROUP", u"HAVING", u"CONNECT", u"START", u"UNION", u"INTERSECT",
            u"MINUS", u"EXCEPT", u"MODEL", u"PIVOT", u"UNPIVOT", u"JOIN", u"INNER", u"LEFT", u"RIGHT", u"FULL",
            u"CROSS", u"NATURAL", u"OUTER", u"PARTITION", u"SAMPLE", u"AS", u"FETCH", u"OFFSET", u"WINDOW" });
}

// One select-list item from token first to token last (inclusive).
SingleTableQuery::Item readItem(const SqlTokens& tokens, qsizetype first, qsizetype last)
{
    SingleTableQuery::Item item;
    // A bare * or name.* is a star item and has no base column.
    if (first == last && tokens.isSymbol(first, u'*')) {
        item.star = true;
        return item;
    }
    if (last == first + 2 && tokens.isName(first) && tokens.isSymbol(first + 1, u'.')
        && tokens.isSymbol(last, u'*')) {
        item.star = true;
        return item;
    }
    // name(.name)* [[AS] alias]
    qsizetype i = first;
    if (!tokens.isName(i))
        return item;
    qsizetype nameToken = i;
    // Follows the dotted parts so nameToken ends on the last one: in e.sal AS pay, the column is
    // sal.
    while (i + 2 <= last && tokens.isSymbol(i + 1, u'.') && tokens.isName(i + 2)) {
        i += 2;
        nameToken = i;
    }
    ++i;
    if (i <= last && tokens.isWord(i, u"AS"))
        ++i;
    // After the optional AS at most one alias name may remain; an expression or function call
    // leaves the item without a base column.
    if (i <= last) {
        if (!(i == last && tokens.isName(i)))
            return item;
    }
    // A name of more than three dotted parts gets no base column.
    if (nameToken - first > 4)
        return item;
    const QString name = storedName(tokens, nameToken);
    static const QStringList pseudoColumns = { "ROWID", "ROWNUM", "LEVEL", "NULL", "SYSDATE",
        "SYSTIMESTAMP", "USER", "UID" };
    // Unquoted pseudo-columns are not table columns; a quoted "ROWID" still counts as one.
    if (tokens.at(nameToken).kind == SqlTokenKind::Word && pseudoColumns.contains(name))
        return item;
    item.baseColumn = name;
    return item;
}

} // namespace

// Recognizes a plain SELECT from one table, possibly with an alias and WHERE, ORDER or FOR
// clauses, and builds the same text with the row's ROWID added as the last select-list item.
SingleTableQuery analyzeSingleTableQuery(const QString& sql)
{
    SingleTableQuery query;
    const SqlTokens tokens(sql, SqlDialect::Oracle);
    const qsizetype count = tokens.size();
    // Text with an unterminated quote or comment is not analyzed.
    if (!tokens.allTerminated())
        return query;
    if (!tokens.isWord(0, u"SELECT"))
        return query;
    qsizetype i = 1;
    // DISTINCT or UNIQUE rows do not correspond to single table rows.
    if (tokens.isAnyWord(i, { u"DISTINCT", u"UNIQUE" }))
        return query;
    if (tokens.isWord(i, u"ALL"))
        ++i;

    // The select list, up to FROM at depth 0.
    const qsizetype listBegin = i;
    int depth = 0;
    qsizetype itemBegin = i;
    qsizetype fromToken = -1;
    for (; i < count; ++i) {
        // Depth keeps commas inside parentheses, as in nvl(a, b), from splitting an item.
        if (tokens.isSymbol(i, u'('))
            ++depth;
        else if (tokens.isSymbol(i, u')'))
            --depth;
        else if (depth == 0 && (tokens.isSymbol(i, u',') || tokens.isWord(i, u"FROM"))) {
            // An empty item, as in "select a,, b", refuses recognition.
            if (i == itemBegin)
                return query;
            query.items.append(readItem(tokens, itemBegin, i - 1));
            itemBegin = i + 1;
            if (tokens.isWord(i, u"FROM")) {
                fromToken = i;
                break;
            }
        }
    }
    // Without FROM at depth 0, or with unbalanced parentheses, the text is not recognized.
    if (fromToken < 0 || depth != 0)
        return query;
    int stars = 0;
    for (const SingleTableQuery::Item& item : query.items)
        stars += item.star ? 1 : 0;
    // More than one star would leave baseColumnsOf unable to split the described columns among
    // them.
    if (stars > 1)
        return query;

    // The table: name[.name], then an optional alias.
    i = fromToken + 1;
    if (!tokens.isName(i) || isClauseWord(tokens, i))
        return query;
    const qsizetype tableFirst = i;
    if (tokens.isSymbol(i + 1, u'.') && tokens.isName(i + 2))
        i += 2;
    const qsizetype tableLast = i;
    ++i;
    qsizetype aliasToken = -1;
    if (tokens.isName(i) && !isClauseWord(tokens, i)) {
        aliasToken = i;
        ++i;
    }
    // After the table and alias only WHERE, ORDER, FOR or the end may follow; a comma or a join
    // refuses recognition.
    if (i < count && !tokens.isAnyWord(i, { u"WHERE", u"ORDER", u"FOR" }))
        return query;

    // Nothing in the rest may group, join another query or pivot.
    depth = 0;
    for (qsizetype j = i; j < count; ++j) {
        if (tokens.isSymbol(j, u'('))
            ++depth;
        else if (tokens.isSymbol(j, u')'))
            --depth;
        else if (depth == 0
            && (tokens.isAnyWord(j, { u"GROUP", u"HAVING", u"CONNECT", u"START", u"UNION", u"INTERSECT",
                    u"MINUS", u"EXCEPT", u"MODEL", u"PIVOT", u"UNPIVOT" })
                || tokens.isSymbol(j, u';')))
            return query;
    }

    const qsizetype tableBegin = tokens.at(tableFirst).begin;
    query.table = sql.mid(tableBegin, tokens.at(tableLast).end - tableBegin);
    // The ROWID is qualified by the alias when there is one, otherwise by the table text as
    // written.
    const QString qualifier = aliasToken >= 0 ? tokens.view(aliasToken).toString() : query.table;
    QString text = sql;
    const qsizetype fromBegin = tokens.at(fromToken).begin;
    // Inserted before FROM: "select a from emp e where x = 1" becomes "select a , e.ROWID from emp
    // e where x = 1".
    text.insert(fromBegin, QStringLiteral(", %1.ROWID ").arg(qualifier));
    // A bare * cannot be followed by another item, so a lone * is qualified: "select * from emp"
    // becomes "select emp.* , emp.ROWID from emp".
    if (query.items.size() == 1 && query.items[0].star && fromToken == listBegin + 1)
        text.replace(tokens.at(listBegin).begin, 1, qualifier + QStringLiteral(".*"));
    query.withRowId = text;
    query.recognized = true;
    return query;
}

// Maps each described column to its table column; a star covers the described names left over by
// the other items, in order, so items a, *, b over five names give a, the second to fourth names,
// and b.
QStringList baseColumnsOf(const SingleTableQuery& query, const QStringList& describedNames)
{
    QStringList result;
    const qsizetype columns = describedNames.size();
    const qsizetype others = query.items.size() - 1;
    bool hasStar = false;
    for (const SingleTableQuery::Item& item : query.items)
        hasStar = hasStar || item.star;
    const qsizetype starColumns = hasStar ? columns - others : 0;
    // When the counts cannot match the items, every column gets an empty base name.
    if (!query.recognized || starColumns < 0 || (!hasStar && columns != query.items.size()))
        return QStringList(columns, QString());
    for (const SingleTableQuery::Item& item : query.items) {
        if (item.star) {
            for (qsizetype k = 0; k < starColumns; ++k)
                result.append(describedNames[result.size()]);
        } else {
            result.append(item.baseColumn);
        }
    }
    return result;
}

} // namespace dac::oci
