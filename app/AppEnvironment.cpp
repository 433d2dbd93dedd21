/*
 * Builds the per-user paths from the platform's folders: the error log and the ini files live in
 * one fixed subfolder of the user data folder, and the product-name arguments are ignored.
 */
#include "app/AppEnvironment.h"

#include "platform/os/Folders.h"

#include <QDir>

QString GetAppDataDir(const QString&)
{
    return os::userDataFolder() + QStringLiteral("/Vantrel/");
}

bool EnsureAppDataDir()
{
    return QDir().mkpath(GetAppDataDir());
}

QString GetErrorLogPath(const QString&)
{
    return GetAppDataDir() + QStringLiteral("exception.log");
}

QString GetDocumentsDir()
{
    return os::documentsFolder() + QLatin1Char('/');
}

QString GetPlatformName()
{
    return os::platformName();
}
