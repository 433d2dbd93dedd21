/*
 * Looks up standard folders and a platform label. Per-user folders come from Qt's standard
 * locations, and the program's own folder comes from system calls where possible.
 */
#include "platform/os/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>
#include <iterator>

#if defined(Q_OS_WIN)
#include <windows.h>
#endif

namespace os {

QString userDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString programFolder()
{
#if defined(Q_OS_WIN)
    // 32768 wide characters hold the longest extended-length path Windows allows; the returned
    // length excludes the terminating zero.
    wchar_t path[32768];
    const DWORD length = GetModuleFileNameW(nullptr, path, DWORD(std::size(path)));
    return QFileInfo(QDir::fromNativeSeparators(QString::fromWCharArray(path, int(length)))).absolutePath();
#elif defined(Q_OS_LINUX)
    // The link to the running executable is read directly, so no QCoreApplication object is
    // needed.
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
#else
    return QCoreApplication::applicationDirPath();
#endif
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
