// The tokens of an Oracle SQL text, for comparing what two texts mean.
#include "tests/fuzz/StatementTokens.h"

#include "platform/dac/SqlLexer.h"

QStringList statementTokens(const QString& sql)
{
    QStringList tokens;
    for (const dac::SqlToken& token : dac::tokenizeSql(sql, dac::SqlDialect::Oracle)) {
        // Trivia is skipped, so texts that differ only in blanks or comments give equal lists.
        if (token.isTrivia())
            continue;
        QString text = sql.mid(token.begin, token.length());
        text.replace(QLatin1String("\r\n"), QLatin1String(" "));
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        text.replace(QLatin1Char('\r'), QLatin1Char(' '));
        // An entry is the kind's number, then a blank if the token is closed or "~" if not, then
        // its text, so an unclosed string never equals a closed one.
        tokens << QString::number(int(token.kind)) + (token.terminated ? QLatin1Char(' ') : QLatin1Char('~')) + text;
    }
    return tokens;
}
