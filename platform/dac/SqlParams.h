// An SQL text with its ":name" parameter markers found.
#pragma once

#include "platform/dac/SqlLexer.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace dac {

// One parameter marker ":name" in an SQL text.
struct SqlParamRef {
    qsizetype offset = 0; // of the ":"
    qsizetype length = 0; // of ":name"
    int index = 0;        // into ParsedSql::names
};

// An SQL text with its named parameters found. A marker is ":" directly followed by a name
// (letters, digits, _, $, #; "1" and other digit names too); it does not count inside
// literals, quoted names and comments, after another ":" ("::") or as ":=" (nothing follows
// the ":" there). Names are matched without regard to letter case: ":Id" and ":ID" are one
// parameter.
struct ParsedSql {
    QString text;
    QStringList names;       // distinct names, in order of first appearance, as first written
    QList<SqlParamRef> refs; // every marker, in text order

    // The text with every marker replaced by marker(index of its name); what is not a marker
    // stays as written.
    QString withMarkers(const std::function<QString(int index)>& marker) const;
    // Index into names, -1 when there is no such parameter (no regard to case).
    int indexOf(const QString& name) const;
};

// Finds the markers. With findParams false the text is taken as it is, without parameters
// (scripts: ":new" in a trigger body is no parameter).
ParsedSql parseSql(const QString& text, SqlDialect dialect, bool findParams = true);

} // namespace dac
