#include "app/AppEnvironment.h"

#include <QDir>
#include <QStandardPaths>

QString GetAppDataDir(const QString&)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Vantrel/");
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
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QLatin1Char('/');
}

QString GetPlatformName()
{
#if defined(Q_OS_WIN)
    return QStringLiteral("Win64");
#elif defined(Q_OS_LINUX)
    return QStringLiteral("Linux64");
#else
    return QSysInfo::productType();
#endif
}
