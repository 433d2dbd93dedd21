// Reading the shape of simple statements, so that large objects can move in chunks.
#pragma once

// Reading the shape of simple statements, so that large objects can move in chunks.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace dac::sqlite {

// One result column of a query as the engine describes it.
struct QueryColumn {
    QString originColumn; // the table column it reads; empty for an expression
    bool largeObject = false;
};

// For "SELECT [ALL] items FROM table [[AS] alias] [WHERE ...] [ORDER BY ...] [LIMIT ...]": the
// same query with every large-object column read as typeof(column) (the engine then does not
// load the value) and the row address (rowidName) added as the last column. Items are plain
// expressions, "*" or "alias.*", whose columns are given in result order. An ORDER BY term that
// names a large-object column by its position or alias is replaced by the column itself, so the
// rows keep their order. Nothing for any other shape (DISTINCT, joins, sub-queries in FROM,
// GROUP BY, aggregates or window functions outside sub-queries, compound queries, the alias of a
// large-object column used outside a lone ORDER BY term).
std::optional<QString> rowAddressQuery(const QString& sql, const QList<QueryColumn>& columns, const QString& rowidName);

// The target of "INSERT [OR x] INTO t (cols) VALUES (exprs)" and "UPDATE [OR x] t SET col =
// expr, ... [WHERE ...]": the table and, for every parameter ?N that is a whole value expression
// and occurs nowhere else, the columns it fills. Nothing for other shapes, RETURNING clauses,
// several VALUES rows or INSERT ... SELECT.
struct WriteTarget {
    QString schema; // empty when the statement does not name one
    QString table;
    QMap<int, QStringList> parameterColumns; // 1-based parameter number -> columns
    qsizetype end = 0; // offset after the statement's last token (before a final ";")
};

std::optional<WriteTarget> writeTarget(const QString& sql);

// The name in a Word or quoted-name token, without quotes.
QString unquoteName(const QString& token);

} // namespace dac::sqlite
