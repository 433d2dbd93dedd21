// The system's rules for path separators, file-name case and extensions.
#include "platform/os/PathRules.h"

namespace os {

namespace {

bool isAnyDelimiter(QChar c)
{
    // ":" and "\" count as delimiters on every system, so paths written on Windows give the same
    // extension everywhere.
    return c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':');
}

} // namespace

bool isDirSeparator(QChar c)
{
#if defined(Q_OS_WIN)
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
#else
    return c == QLatin1Char('/');
#endif
}

bool isPathDelimiter(QChar c)
{
#if defined(Q_OS_WIN)
    return isAnyDelimiter(c);
#else
    return c == QLatin1Char('/');
#endif
}

Qt::CaseSensitivity pathCase()
{
#if defined(Q_OS_WIN)
    return Qt::CaseInsensitive;
#else
    return Qt::CaseSensitive;
#endif
}

QString fileExtension(const QString& Path)
{
    const qsizetype dot = Path.lastIndexOf(QLatin1Char('.'));
    // dot <= 0 covers both "no dot" (-1) and a leading dot; a dot right after a delimiter begins a
    // file name. So "dir/.profile" gives nothing and "x.tar.gz" gives ".gz".
    if (dot <= 0 || isAnyDelimiter(Path.at(dot - 1)))
        return QString();
    for (qsizetype i = dot + 1; i < Path.size(); ++i) {
        // A delimiter after the dot means the dot is in a folder name: "a.b/c" gives nothing.
        if (isAnyDelimiter(Path.at(i)))
            return QString();
    }
    return Path.mid(dot);
}

QString userFilePath(const QString& Path)
{
    // Only a leading ":" is rewritten; a ":" later in the path is left alone.
    return Path.startsWith(QLatin1Char(':')) ? QStringLiteral("./") + Path : Path;
}

} // namespace os
