// Folds an SQL text onto one line of a task file.
#include "transfer/TaskText.h"

#include "platform/dac/SqlLexer.h"

namespace {

QString withoutLineBreaks(QStringView text)
{
    QString out = text.toString();
    out.replace(QLatin1String("\r\n"), QLatin1String(" "));
    out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    out.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return out;
}

// A "--" comment as a block comment that closes exactly where the line comment ended.
QString asBlockComment(QStringView lineComment)
{
    QString comment = lineComment.mid(2).toString();
    comment.replace(QLatin1String("*/"), QLatin1String("* /"));
    return QStringLiteral("/*") + comment + QStringLiteral(" */");
}

} // namespace

QString SqlToOneLine(const QString& Sql)
{
    QString out;
    out.reserve(Sql.size() + 8);
    const QStringView text(Sql);
    for (const dac::SqlToken& token : dac::tokenizeSql(text, dac::SqlDialect::Oracle)) {
        const QStringView part = text.sliced(token.begin, token.length());
        if (token.kind == dac::SqlTokenKind::LineComment)
            out += asBlockComment(part);
        else
            out += withoutLineBreaks(part);
    }
    return out;
}
