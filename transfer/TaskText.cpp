#include "transfer/TaskText.h"

namespace {

QChar closingOf(QChar open)
{
    switch (open.unicode()) {
    case '[': return QLatin1Char(']');
    case '{': return QLatin1Char('}');
    case '(': return QLatin1Char(')');
    case '<': return QLatin1Char('>');
    default: return open;
    }
}

bool isLineBreak(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

// Copies text[i..] up to and including the end marker (or to the end of the text); returns the
// index after it.
qsizetype copyThrough(const QString& text, qsizetype i, const QString& end, QString& out)
{
    const qsizetype at = text.indexOf(end, i);
    const qsizetype stop = at < 0 ? text.size() : at + end.size();
    out += text.mid(i, stop - i);
    return stop;
}

} // namespace

QString SqlToOneLine(const QString& Sql)
{
    QString out;
    out.reserve(Sql.size() + 8);
    qsizetype i = 0;
    const qsizetype n = Sql.size();
    while (i < n) {
        const QChar c = Sql.at(i);
        const QChar next = i + 1 < n ? Sql.at(i + 1) : QChar();
        if ((c == QLatin1Char('q') || c == QLatin1Char('Q')) && next == QLatin1Char('\'') && i + 2 < n) {
            // q'[...]' literal: ends with the closing delimiter followed by a quote.
            const QString end = QString(closingOf(Sql.at(i + 2))) + QLatin1Char('\'');
            out += Sql.mid(i, 3);
            i = copyThrough(Sql, i + 3, end, out);
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A doubled quote inside is two quotes in a row: the copy simply goes on after it.
            out += c;
            i = copyThrough(Sql, i + 1, QString(c), out);
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            i = copyThrough(Sql, i, QStringLiteral("*/"), out);
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            qsizetype end = i + 2;
            while (end < n && !isLineBreak(Sql.at(end)))
                ++end;
            QString comment = Sql.mid(i + 2, end - i - 2);
            comment.replace(QLatin1String("*/"), QLatin1String("* /"));
            out += QStringLiteral("/*") + comment + QStringLiteral(" */");
            i = end;
        } else {
            out += c;
            ++i;
        }
    }
    out.replace(QLatin1String("\r\n"), QLatin1String(" "));
    out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    out.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return out;
}
