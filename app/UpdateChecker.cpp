// The check for a newer version on the maker's site.
#include "app/UpdateChecker.h"

#include "app/AppEnvironment.h"
#include "app/AppSettings.h"
#include "app/HttpClient.h"
#include "app/ProductInfo.h"
#include "app/Version.h"
#include "platform/Clock.h"
#include "platform/Exception.h"
#include "platform/Text.h"

#include <QRegularExpression>
#include <QUrlQuery>

namespace {

// The two conf.ini keys described with the class, and the yyyyMMdd form in which the check date is
// written and read back.
const QString notNotifyKey = QStringLiteral("NotNotifyUpdate");
const QString checkDateKey = QStringLiteral("CheckUpdateDate");
const QString dateFormat = QStringLiteral("yyyyMMdd");

} // namespace

TUpdateChecker& UpdateChecker()
{
    static TUpdateChecker checker;
    return checker;
}

void TUpdateChecker::CheckIfDue()
{
    if (NeedCheck())
        CheckNow(StartupTimeoutMs);
}

bool TUpdateChecker::NeedCheck()
{
    LoadNotifySetting();
    if (FirstRun)
        return true;
    if (NotNotifyUpdate)
        return false;
    return IsCheckDue();
}

void TUpdateChecker::LoadNotifySetting()
{
    // An empty value counts as a missing key. It is written as "False" so later runs find a value,
    // and this run is marked as the first, which forces a check.
    if (ReadAppSetting(notNotifyKey).isEmpty()) {
        WriteAppSetting(notNotifyKey, QStringLiteral("False"));
        NotNotifyUpdate = false;
        FirstRun = true;
        return;
    }
    NotNotifyUpdate = ReadAppSettingBool(notNotifyKey, false);
}

bool TUpdateChecker::IsCheckDue()
{
    static const QRegularExpression eightDigits(QStringLiteral("^\\d{8}$"));
    const QString stored = ReadAppSetting(checkDateKey);
    const QDate date = eightDigits.match(stored).hasMatch() ? QDate::fromString(stored, dateFormat) : QDate();
    if (!date.isValid())
        return true; // rewritten by the check
    // Seconds from midnight of the stored day to now; with std::abs a date in the future counts as
    // well. One day and one second past that midnight is 86401 s, more than 86400, so a check is
    // due.
    const qint64 seconds = QDateTime(date, QTime(0, 0)).secsTo(appClock().now());
    return std::abs(seconds) > 24 * 60 * 60;
}

void TUpdateChecker::CheckNow(int TimeoutMs)
{
    CurrentVersion = TAppVersion::Short();
    CheckError.clear();
    try {
        FetchLatestVersion(TimeoutMs);
        // Only whether the trimmed answer parses matters here; IsNewerVersion compares the numbers
        // later.
        double ignored = 0;
        if (!ParseVersionNumber(LatestVersion, ignored))
            CheckError = QStringLiteral("The answer of the server is not a version number.");
    } catch (const std::exception& e) {
        CheckError = exceptionMessage(e);
    }
    // On failure the latest version is set to the running one, so a caller showing both sees no
    // difference.
    if (!CheckError.isEmpty())
        LatestVersion = CurrentVersion;
    HasNewVersion = CheckError.isEmpty() && IsNewerVersion(LatestVersion, CurrentVersion);
    // Written after failures too, so a failed check is not repeated until the stored date is more
    // than a day old.
    SaveCheckDate();
}

void TUpdateChecker::FetchLatestVersion(int TimeoutMs)
{
    LatestVersion = Trim(HttpGetText(VersionCheckUrl(), TimeoutMs, MaxReplyBytes));
}

void TUpdateChecker::SaveCheckDate()
{
    WriteAppSetting(checkDateKey, appClock().now().date().toString(dateFormat));
}

QUrl TUpdateChecker::VersionCheckUrl() const
{
    QUrl url = BaseUrl.isEmpty() ? product::makerUrl(QString()) : BaseUrl;
    QString path = url.path();
    // Dropping one trailing slash keeps the joined path single-slashed: a base path "/site/"
    // becomes "/site/versioncheck.php".
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path + QStringLiteral("/versioncheck.php"));
    QUrlQuery query;
    const auto add = [&query](const QString& key, const QString& value) {
        query.addQueryItem(key, QString::fromLatin1(QUrl::toPercentEncoding(value)));
    };
    add(QStringLiteral("product"), QLatin1String(product::kName));
    add(QStringLiteral("os"), GetPlatformName());
    add(QStringLiteral("version"), TAppVersion::Full());
    url.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return url;
}

bool ParseVersionNumber(const QString& Text, double& Value)
{
    // One to six digits, optionally followed by a dot and one to nine digits: "5" and "5.2" pass,
    // while "v5.2" and "5.2.1" fail. The value is a decimal, so "5.10" reads as 5.1 and is below
    // "5.9".
    static const QRegularExpression number(QStringLiteral("^\\d{1,6}(\\.\\d{1,9})?$"));
    if (!number.match(Text).hasMatch())
        return false;
    bool ok = false;
    Value = Text.toDouble(&ok); // QString::toDouble always reads "." as the decimal point
    return ok;
}

bool IsNewerVersion(const QString& Latest, const QString& Current)
{
    double latest = 0;
    double current = 0;
    return ParseVersionNumber(Latest, latest) && ParseVersionNumber(Current, current) && latest > current;
}

QString HttpGetText(const QUrl& Url, int TimeoutMs, qint64 MaxBytes)
{
    HttpClient client;
    client.setTimeoutMs(TimeoutMs);
    client.setMaxReplyBytes(MaxBytes);
    client.setHeader("User-Agent", "Mozilla/5.0 (compatible; fpweb)");
    return QString::fromUtf8(client.get(Url));
}
