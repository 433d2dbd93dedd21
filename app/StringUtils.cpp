#include "app/StringUtils.h"

#include "platform/Exception.h"

#include <QRegularExpression>

QStringList RegexMatchAll(const QString& Text, const QString& Expression)
{
    QStringList list;
    if (Text.isEmpty())
        return list;
    const QRegularExpression regex(Expression, QRegularExpression::DotMatchesEverythingOption);
    if (!regex.isValid())
        throw Exception(QStringLiteral("Invalid regular expression \"%1\": %2").arg(Expression, regex.errorString()));
    auto matches = regex.globalMatch(Text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        for (int group = 0; group <= regex.captureCount(); ++group)
            list << match.captured(group);
    }
    return list;
}
