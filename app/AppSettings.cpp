// Reading and writing the settings of conf.ini and config.ini in the per-user folder.
#include "app/AppSettings.h"

#include "app/AppEnvironment.h"
#include "platform/IniFile.h"
#include "platform/Text.h"

#include <QFileInfo>

namespace {
const QString appSection = QStringLiteral("App");
const QString exportSection = QStringLiteral("Export");
const QString useLobValueAsNameKey = QStringLiteral("UseLobValueAsName");
} // namespace

// Stays false until Load finds config.ini; a missing file leaves the current value, and a missing
// key reads as false.
bool TSkelmarSettings::UseLobValueAsName = false;

QString GetConfFilePath()
{
    return GetAppDataDir() + QStringLiteral("conf.ini");
}

QString ReadAppSetting(const QString& Key)
{
    // No file object is kept between calls; each read and each write constructs its own IniFile.
    return IniFile(GetConfFilePath()).readString(appSection, Key);
}

void WriteAppSetting(const QString& Key, const QString& Value)
{
    IniFile(GetConfFilePath()).writeString(appSection, Key, Value);
}

bool ReadAppSettingBool(const QString& Key, bool Default)
{
    return StrToBoolDef(ReadAppSetting(Key), Default);
}

QString GetConfigFilePath()
{
    return GetAppDataDir() + QStringLiteral("config.ini");
}

void TSkelmarSettings::Load()
{
    if (!QFileInfo::exists(GetConfigFilePath()))
        return;
    UseLobValueAsName = IniFile(GetConfigFilePath()).readBool(exportSection, useLobValueAsNameKey, false);
}

void TSkelmarSettings::Save()
{
    // Unlike Load, Save does not check first whether config.ini exists.
    IniFile(GetConfigFilePath()).writeBool(exportSection, useLobValueAsNameKey, UseLobValueAsName);
}
