// What the oci backend learns from a statement's type and text before it runs.
#pragma once

// What the oci backend reads from a statement before the server sees it: the kind of
// statement, and whether a query reads one table so that its rows can carry their ROWID.

#include "platform/dac/oci/OciApi.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace dac::oci {

// From the statement type the client reports after preparing (OCI_ATTR_STMT_TYPE).
struct StatementTraits {
    bool returnsRows = false;  // a query: executed with no iterations, then fetched
    bool changesRows = false;  // INSERT, UPDATE, DELETE, MERGE: reports the rows it changed
    bool isInsert = false;     // reports the ROWID of the row it made
};
StatementTraits statementTraits(ub2 statementType);

// A query of the form
//   SELECT [ALL] item, ... FROM table [alias] [WHERE ...] [ORDER BY ...] [FOR UPDATE ...]
// on one table (no DISTINCT, join, sub-query in FROM, database link, GROUP BY, HAVING,
// hierarchy, set operator or PIVOT), whose rows can be found again by their ROWID. An item is
// "*", "q.*", a column ("name", "q.name", "s.q.name") with an optional alias, or an expression.
struct SingleTableQuery {
    struct Item {
        bool star = false;
        QString baseColumn; // the column as the table names it; empty for an expression
    };

    bool recognized = false;
    QString table;         // the table as written in the text ("scott.emp", "\"Docs\"")
    QString withRowId;     // the text with "<qualifier>.ROWID" appended to the select list
    QList<Item> items;     // the select list as written
};
SingleTableQuery analyzeSingleTableQuery(const QString& sql);

// The base column of each visible result column (the ROWID added last is not among them),
// from the query's items and the names the describe gave. Empty names where a column shows an
// expression; all empty when the items and the columns do not match up.
QStringList baseColumnsOf(const SingleTableQuery& query, const QStringList& describedNames);

} // namespace dac::oci
