#include "platform/os/Folders.h"

#include <QStandardPaths>
#include <QSysInfo>

namespace os {

QString userDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString platformName()
{
#if defined(Q_OS_WIN)
    return QStringLiteral("Win64");
#elif defined(Q_OS_LINUX)
    return QStringLiteral("Linux64");
#else
    return QSysInfo::productType();
#endif
}

} // namespace os
