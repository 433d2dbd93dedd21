// Reads the installed Oracle client's settings from the registry or the environment.
#include "platform/os/OracleHome.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include "platform/Exception.h"

#include <QStringList>
#include <string>
#include <vector>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace {

// The source installed by setOracleHomeSource, not owned here; while null, oracleHomeSource
// returns the system source.
const OracleHomeSource* current = nullptr;

#ifdef Q_OS_WIN

const QString oracleKeyPath = QStringLiteral("SOFTWARE\\ORACLE");

// A key of HKEY_LOCAL_MACHINE opened for reading in the process's own registry view; closed
// when the object goes.
class RegistryKey {
public:
    // On failure key_ is reset to null, so isOpen reports false and the destructor closes nothing.
    explicit RegistryKey(const QString& path)
    {
        const std::wstring wpath = path.toStdWString();
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, wpath.c_str(), 0, KEY_READ, &key_) != ERROR_SUCCESS)
            key_ = nullptr;
    }
    ~RegistryKey()
    {
        if (key_)
            RegCloseKey(key_);
    }
    // Copying is deleted so the same handle is never closed twice.
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    bool isOpen() const { return key_ != nullptr; }

    // Empty when the value does not exist.
    QString stringValue(const QString& name) const
    {
        const std::wstring wname = name.toStdWString();
        DWORD type = 0;
        DWORD size = 0;
        // The first query passes no buffer and only learns the type and byte size; a missing value
        // gives an empty string rather than an exception.
        LONG rc = RegQueryValueExW(key_, wname.c_str(), nullptr, &type, nullptr, &size);
        if (rc == ERROR_FILE_NOT_FOUND)
            return QString();
        if (rc != ERROR_SUCCESS)
            throw Exception(QStringLiteral("Failed to get data for '%1'").arg(name));
        if (type != REG_SZ && type != REG_EXPAND_SZ)
            throw Exception(QStringLiteral("Invalid data type for '%1'").arg(name));
        // The buffer gets one zero wchar_t beyond the reported size, but the query is told only
        // the size without it. Example: 10 bytes make 6 wchar_t with 10 bytes offered, so a value
        // stored without its terminator still ends in a zero.
        std::vector<wchar_t> data(size / sizeof(wchar_t) + 1, L'\0');
        DWORD bytes = static_cast<DWORD>((data.size() - 1) * sizeof(wchar_t));
        rc = RegQueryValueExW(key_, wname.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &bytes);
        if (rc != ERROR_SUCCESS)
            throw Exception(QStringLiteral("Failed to get data for '%1'").arg(name));
        // The stored text may or may not end with its terminating zero.
        QString text = QString::fromWCharArray(data.data(), static_cast<qsizetype>(bytes / sizeof(wchar_t)));
        // The text is cut at its first zero, which drops a stored terminator and anything after
        // it.
        const qsizetype end = text.indexOf(QChar(0));
        if (end >= 0)
            text.truncate(end);
        return text;
    }

    QStringList subKeyNames() const
    {
        QStringList names;
        DWORD count = 0;
        DWORD maxLength = 0;
        // maxLength is the longest sub-key name in characters without its terminating zero, hence
        // the extra element below.
        if (RegQueryInfoKeyW(key_, nullptr, nullptr, nullptr, &count, &maxLength, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            return names;
        std::vector<wchar_t> name(maxLength + 1);
        for (DWORD i = 0; i < count; ++i) {
            // length is reset on each pass because RegEnumKeyExW overwrites it with the name's
            // length; a sub-key that fails to enumerate is skipped.
            DWORD length = static_cast<DWORD>(name.size());
            if (RegEnumKeyExW(key_, i, name.data(), &length, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS)
                names << QString::fromWCharArray(name.data(), static_cast<qsizetype>(length));
        }
        return names;
    }

private:
    HKEY key_ = nullptr;
};

// The value in one key; empty when the key does not open or lacks the value.
QString valueInKey(const QString& keyPath, const QString& name)
{
    const RegistryKey key(keyPath);
    return key.isOpen() ? key.stringValue(name) : QString();
}

QStringList oracleSubKeys()
{
    const RegistryKey key(oracleKeyPath);
    return key.isOpen() ? key.subKeyNames() : QStringList();
}

#endif

} // namespace

QString SystemOracleHomeSource::value(const QString& name) const
{
#ifdef Q_OS_WIN
    // HOME0 is tried first; only an empty result moves the search on to the other sub-keys of
    // SOFTWARE\ORACLE.
    QString result = valueInKey(oracleKeyPath + QStringLiteral("\\HOME0"), name);
    if (!result.isEmpty())
        return result;

    const QStringList subKeys = oracleSubKeys();
    QString lastKeyNamed;
    for (const QString& subKey : subKeys) {
        // The match ignores case and keeps being overwritten, so the last match in listed order
        // wins: of KEY_A, HOME1 and key_B, key_B is chosen.
        if (subKey.toUpper().startsWith(QLatin1String("KEY")))
            lastKeyNamed = subKey;
    }
    if (!lastKeyNamed.isEmpty()) {
        result = valueInKey(oracleKeyPath + QLatin1Char('\\') + lastKeyNamed, name);
        if (!result.isEmpty())
            return result;
    }
    // The last pass tries every sub-key again, including ones already searched. A non-string value
    // throws from stringValue and ends the whole lookup.
    for (const QString& subKey : subKeys) {
        result = valueInKey(oracleKeyPath + QLatin1Char('\\') + subKey, name);
        if (!result.isEmpty())
            return result;
    }
    return QString();
#else
    // Outside Windows the name goes through the local 8-bit encoding and is read as an environment
    // variable.
    return qEnvironmentVariable(name.toLocal8Bit().constData());
#endif
}

const OracleHomeSource& oracleHomeSource()
{
    // The system source is created on the first call and is used whenever no replacement is
    // installed.
    static const SystemOracleHomeSource system;
    return current ? *current : system;
}

void setOracleHomeSource(const OracleHomeSource* replacement)
{
    // Only the pointer is stored, so the replacement must outlive every use of oracleHomeSource.
    current = replacement;
}
