#pragma once

#include <QString>
#include <QUrl>

// Asks the maker's site for the latest version of the program: at most once a day when the
// main window is made, and whenever the user asks. The request runs on the window thread while
// the caller waits (user input is held back), bounded by a time-out and a reply size.
//
// conf.ini [App]: NotNotifyUpdate ("-1" the user turned the daily notice off) and
// CheckUpdateDate (yyyymmdd of the last check).
class TUpdateChecker {
public:
    static constexpr int StartupTimeoutMs = 5000;
    static constexpr int ManualTimeoutMs = 15000;
    // A version number is a few characters; anything longer is not one.
    static constexpr qint64 MaxReplyBytes = 1024;

    // False until a check finds a version greater than the running one.
    bool HasNewVersion = false;
    bool NotNotifyUpdate = false;
    // conf.ini had no NotNotifyUpdate when the setting was loaded.
    bool FirstRun = false;
    // The running version as compared ("5.2").
    QString CurrentVersion;
    // The server's answer, trimmed; the running version when the check failed.
    QString LatestVersion;
    // Why the last check could not tell (no answer, an error status, not a version number);
    // empty when it could.
    QString CheckError;

    // CheckNow when NeedCheck, with the start-up time-out.
    void CheckIfDue();
    // True on the first run; false when the user turned the notice off; else whether the
    // last check lies more than a day away (a stored date that is not eight digits counts
    // as due).
    bool NeedCheck();
    void LoadNotifySetting();
    bool IsCheckDue();
    // One check; sets HasNewVersion, LatestVersion and CheckError, then stores today's date.
    void CheckNow(int TimeoutMs = ManualTimeoutMs);
    // The request; sets LatestVersion, raises on any failure.
    void FetchLatestVersion(int TimeoutMs);
    // CheckUpdateDate := today as yyyymmdd.
    void SaveCheckDate();

    // Where the request goes: the maker's site unless a test points it elsewhere.
    void SetBaseUrl(const QUrl& Url) { BaseUrl = Url; }
    // The address of the request: <base>/versioncheck.php?product=..&os=..&version=..,
    // every value percent-encoded.
    QUrl VersionCheckUrl() const;

private:
    QUrl BaseUrl;
};

// The process-wide checker, made at the first call.
TUpdateChecker& UpdateChecker();

// A version number as the maker's site writes it: digits with at most one "." and digits,
// read the same in every locale. False when the text is not one.
bool ParseVersionNumber(const QString& Text, double& Value);
// True when Latest is a version number greater than Current.
bool IsNewerVersion(const QString& Latest, const QString& Current);

// An HTTP GET with the program's User-Agent; the reply body as text (UTF-8). Only a 2xx reply
// counts; a reply longer than MaxBytes, a time-out and network errors raise Exception.
QString HttpGetText(const QUrl& Url, int TimeoutMs, qint64 MaxBytes);
