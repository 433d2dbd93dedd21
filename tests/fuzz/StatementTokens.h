// The tokens of an Oracle SQL text, for comparing what two texts mean.
#pragma once

#include <QString>
#include <QStringList>

// What an Oracle SQL text means, for comparing two texts: its tokens without blanks and
// comments, each with its kind and whether it is closed. Line breaks inside tokens count as
// blanks (a text folded to one line keeps its meaning).
QStringList statementTokens(const QString& sql);
