// Folding an SQL text onto one line of a task file.
#pragma once

#include <QString>

// An SQL text made fit for one line of a task file: every "--" comment outside literals,
// quoted names and block comments becomes a block comment (so that it cannot swallow the rest
// of the statement once the lines are joined), then CR LF, LF and CR each become one blank.
// Folding a folded text changes nothing.
QString SqlToOneLine(const QString& Sql);
