#include "platform/dac/oci/OciStatementText.h"

#include "platform/dac/SqlLexer.h"

namespace dac::oci {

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

// The tokens of a text without blanks and comments.
struct Tokens {
    QString text;
    QList<SqlToken> list;

    explicit Tokens(const QString& sql) : text(sql)
    {
        for (const SqlToken& token : tokenizeSql(text, SqlDialect::Oracle)) {
            if (!token.isTrivia())
                list.append(token);
        }
    }
    qsizetype size() const { return list.size(); }
    QStringView view(qsizetype i) const { return QStringView(text).mid(list[i].begin, list[i].length()); }
    bool isKey(qsizetype i, QStringView keyword) const
    {
        return i < size() && isKeyword(text, list[i], keyword);
    }
    bool isSymbol(qsizetype i, QChar c) const
    {
        return i < size() && list[i].kind == SqlTokenKind::Symbol && view(i) == QStringView(&c, 1);
    }
    bool isName(qsizetype i) const
    {
        return i < size()
            && ((list[i].kind == SqlTokenKind::Word) || (list[i].kind == SqlTokenKind::QuotedName && list[i].terminated));
    }
};

// A name as the dictionary stores it: an unquoted name in upper case, a quoted one as written.
QString storedName(const Tokens& tokens, qsizetype i)
{
    const QStringView text = tokens.view(i);
    if (tokens.list[i].kind == SqlTokenKind::QuotedName)
        return text.mid(1, text.size() - 2).toString().replace(QLatin1String("\"\""), QLatin1String("\""));
    return text.toString().toUpper();
}

bool isAnyKey(const Tokens& tokens, qsizetype i, std::initializer_list<const char*> keywords)
{
    for (const char* keyword : keywords) {
        if (tokens.isKey(i, QString::fromLatin1(keyword)))
            return true;
    }
    return false;
}

// Words that end the table reference or follow it.
bool isClauseWord(const Tokens& tokens, qsizetype i)
{
    return isAnyKey(tokens, i,
        { "WHERE", "ORDER", "FOR", "GROUP", "HAVING", "CONNECT", "START", "UNION", "INTERSECT",
            "MINUS", "EXCEPT", "MODEL", "PIVOT", "UNPIVOT", "JOIN", "INNER", "LEFT", "RIGHT", "FULL",
            "CROSS", "NATURAL", "OUTER", "PARTITION", "SAMPLE", "AS", "FETCH", "OFFSET", "WINDOW" });
}

// One select-list item from token first to token last (inclusive).
SingleTableQuery::Item readItem(const Tokens& tokens, qsizetype first, qsizetype last)
{
    SingleTableQuery::Item item;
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
    while (i + 2 <= last && tokens.isSymbol(i + 1, u'.') && tokens.isName(i + 2)) {
        i += 2;
        nameToken = i;
    }
    ++i;
    if (i <= last && tokens.isKey(i, u"AS"))
        ++i;
    if (i <= last) {
        if (!(i == last && tokens.isName(i)))
            return item;
    }
    if (nameToken - first > 4)
        return item;
    const QString name = storedName(tokens, nameToken);
    static const QStringList pseudoColumns = { "ROWID", "ROWNUM", "LEVEL", "NULL", "SYSDATE",
        "SYSTIMESTAMP", "USER", "UID" };
    if (tokens.list[nameToken].kind == SqlTokenKind::Word && pseudoColumns.contains(name))
        return item;
    item.baseColumn = name;
    return item;
}

} // namespace

SingleTableQuery analyzeSingleTableQuery(const QString& sql)
{
    SingleTableQuery query;
    const Tokens tokens(sql);
    const qsizetype count = tokens.size();
    for (const SqlToken& token : tokens.list) {
        if (!token.terminated)
            return query;
    }
    if (!tokens.isKey(0, u"SELECT"))
        return query;
    qsizetype i = 1;
    if (isAnyKey(tokens, i, { "DISTINCT", "UNIQUE" }))
        return query;
    if (tokens.isKey(i, u"ALL"))
        ++i;

    // The select list, up to FROM at depth 0.
    const qsizetype listBegin = i;
    int depth = 0;
    qsizetype itemBegin = i;
    qsizetype fromToken = -1;
    for (; i < count; ++i) {
        if (tokens.isSymbol(i, u'('))
            ++depth;
        else if (tokens.isSymbol(i, u')'))
            --depth;
        else if (depth == 0 && (tokens.isSymbol(i, u',') || tokens.isKey(i, u"FROM"))) {
            if (i == itemBegin)
                return query;
            query.items.append(readItem(tokens, itemBegin, i - 1));
            itemBegin = i + 1;
            if (tokens.isKey(i, u"FROM")) {
                fromToken = i;
                break;
            }
        }
    }
    if (fromToken < 0 || depth != 0)
        return query;
    int stars = 0;
    for (const SingleTableQuery::Item& item : query.items)
        stars += item.star ? 1 : 0;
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
    if (i < count && !isAnyKey(tokens, i, { "WHERE", "ORDER", "FOR" }))
        return query;

    // Nothing in the rest may group, join another query or pivot.
    depth = 0;
    for (qsizetype j = i; j < count; ++j) {
        if (tokens.isSymbol(j, u'('))
            ++depth;
        else if (tokens.isSymbol(j, u')'))
            --depth;
        else if (depth == 0
            && (isAnyKey(tokens, j, { "GROUP", "HAVING", "CONNECT", "START", "UNION", "INTERSECT",
                    "MINUS", "EXCEPT", "MODEL", "PIVOT", "UNPIVOT" })
                || tokens.isSymbol(j, u';')))
            return query;
    }

    const qsizetype tableBegin = tokens.list[tableFirst].begin;
    query.table = sql.mid(tableBegin, tokens.list[tableLast].end - tableBegin);
    const QString qualifier = aliasToken >= 0 ? tokens.view(aliasToken).toString() : query.table;
    QString text = sql;
    const qsizetype fromBegin = tokens.list[fromToken].begin;
    text.insert(fromBegin, QStringLiteral(", %1.ROWID ").arg(qualifier));
    if (query.items.size() == 1 && query.items[0].star && fromToken == listBegin + 1)
        text.replace(tokens.list[listBegin].begin, 1, qualifier + QStringLiteral(".*"));
    query.withRowId = text;
    query.recognized = true;
    return query;
}

QStringList baseColumnsOf(const SingleTableQuery& query, const QStringList& describedNames)
{
    QStringList result;
    const qsizetype columns = describedNames.size();
    const qsizetype others = query.items.size() - 1;
    bool hasStar = false;
    for (const SingleTableQuery::Item& item : query.items)
        hasStar = hasStar || item.star;
    const qsizetype starColumns = hasStar ? columns - others : 0;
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
