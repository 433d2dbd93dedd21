// Reading and writing the settings of conf.ini and config.ini in the per-user folder.
#pragma once

#include <QString>

// conf.ini in the per-user folder; section [App]. Each call opens the file anew.
QString GetConfFilePath();
QString ReadAppSetting(const QString& Key);
void WriteAppSetting(const QString& Key, const QString& Value);
// A conf.ini [App] boolean: "-1"/"0" as the dialogs write them, "True"/"False" by hand.
bool ReadAppSettingBool(const QString& Key, bool Default);

// config.ini in the per-user folder ([Export], [DBImport]).
QString GetConfigFilePath();

// The export option [Export] UseLobValueAsName of config.ini ("1"/"0").
class TSkelmarSettings {
public:
    static bool UseLobValueAsName;
    static void Load();
    static void Save();
};
