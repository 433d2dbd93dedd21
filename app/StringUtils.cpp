// Plain text helpers: splitting, counting, searching and trimming strings.
#include "app/StringUtils.h"

#include "platform/Exception.h"
#include "platform/Text.h"

#include <QRegularExpression>

// Trims before splitting, so spaces inside the text stay: " a| b " split at '|' gives "a" and "
// b".
QStringList SplitString(const QString& Text, QChar Delimiter)
{
    // QString::split keeps empty pieces and gives one empty item for an empty text.
    return Trim(Text).split(Delimiter, Qt::KeepEmptyParts, Qt::CaseSensitive);
}

int CountOccurrences(const QString& Sub, const QString& Text)
{
    if (Sub.isEmpty())
        return 0;
    int count = 0;
    // Each search starts after the whole previous match, so overlaps are not counted: "aa" in
    // "aaaa" gives 2.
    for (qsizetype at = Text.indexOf(Sub); at >= 0; at = Text.indexOf(Sub, at + Sub.size()))
        ++count;
    return count;
}

int LastCharPos(QChar Ch, const QString& S)
{
    const qsizetype at = S.lastIndexOf(Ch);
    // Turns the 0-based index into a 1-based position: '/' in "a/b/c" is at index 3, giving 4.
    return at < 0 ? -1 : int(at) + 1;
}

bool StrContains(const QString& Text, const QString& Sub)
{
    return !Sub.isEmpty() && Text.contains(Sub);
}

QString TextAfterLastChar(const QString& S, QChar Ch)
{
    const qsizetype at = S.lastIndexOf(Ch);
    return at < 0 ? S : S.mid(at + 1);
}

QString TextAfter(const QString& Text, const QString& Marker)
{
    // An empty Marker counts as not found, which gives empty text rather than the whole Text.
    const qsizetype at = Marker.isEmpty() ? -1 : Text.indexOf(Marker);
    return at < 0 ? QString() : Text.mid(at + Marker.size());
}

QString TextBefore(const QString& Text, const QString& Marker)
{
    const qsizetype at = Marker.isEmpty() ? -1 : Text.indexOf(Marker);
    return at < 0 ? QString() : Text.left(at);
}

QString TextBetween(const QString& Text, const QString& StartMarker, const QString& EndMarker)
{
    // Example: "x[ab]y" with "[" and "]" gives "ab]y", then "ab".
    return TextBefore(TextAfter(Text, StartMarker), EndMarker);
}

QString PadLeft(const QString& S, int Width, QChar Ch)
{
    if (S.size() >= Width)
        return S;
    return QString(Width - S.size(), Ch) + S;
}

QString RightPart(const QString& S, int N)
{
    if (N <= 0)
        return QString();
    return N >= S.size() ? S : S.right(N);
}

QString DropRight(const QString& S, int N)
{
    if (N <= 0)
        return S;
    // With "abcd", dropping 1 gives "abc", 4 or more gives empty, and 0 or less gives the whole
    // text.
    return N >= S.size() ? QString() : S.left(S.size() - N);
}

QString RemoveTrailingChar(const QString& S, QChar Ch)
{
    return S.endsWith(Ch) ? S.left(S.size() - 1) : S;
}

QByteArray StringToBytes(const QString& S)
{
    return S.toUtf8();
}

QStringList RegexMatchAll(const QString& Text, const QString& Expression)
{
    QStringList list;
    // Returns before the expression is built, so an invalid expression raises only for non-empty
    // text.
    if (Text.isEmpty())
        return list;
    const QRegularExpression regex(Expression, QRegularExpression::DotMatchesEverythingOption);
    if (!regex.isValid())
        throw Exception(QStringLiteral("Invalid regular expression \"%1\": %2").arg(Expression, regex.errorString()));
    auto matches = regex.globalMatch(Text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        // Group 0 is the whole match, so each match adds captureCount()+1 items: "a1b2" with
        // "(\w)(\d)" gives a1, a, 1, b2, b, 2.
        for (int group = 0; group <= regex.captureCount(); ++group)
            list << match.captured(group);
    }
    return list;
}
