/*
 * Opens links and local files with the program the system associates with them, through one
 * private helper that hands a single target to the Windows shell or to "open" or "xdg-open" as a
 * detached process. openUrl lets only valid http, https and mailto URLs through. openFile requires
 * the file to exist and passes its absolute path: native on Windows, a file URL elsewhere.
 */
#include "platform/os/Desktop.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#if defined(Q_OS_WIN)
#include <windows.h>
#include <shellapi.h>
#endif

namespace os {

namespace {

bool openWithSystem(const QString& target)
{
#if defined(Q_OS_WIN)
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", reinterpret_cast<LPCWSTR>(target.utf16()), nullptr, nullptr, SW_SHOWNORMAL));
    // ShellExecuteW reports success with a value above 32; smaller values are error codes.
    return result > 32;
#elif defined(Q_OS_MACOS)
    return QProcess::startDetached(QStringLiteral("open"), {target});
#else
    return QProcess::startDetached(QStringLiteral("xdg-open"), {target});
#endif
}

} // namespace

bool openUrl(const QUrl& Url)
{
    const QString scheme = Url.scheme().toLower();
    if (!Url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("mailto")))
        return false;
    return openWithSystem(Url.toString(QUrl::FullyEncoded));
}

bool openFile(const QString& Path)
{
    const QFileInfo info(Path);
    if (!info.exists())
        return false;
#if defined(Q_OS_WIN)
    return openWithSystem(QDir::toNativeSeparators(info.absoluteFilePath()));
#else
    return openWithSystem(QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded));
#endif
}

} // namespace os
