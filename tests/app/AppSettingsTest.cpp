// Tests of the per-user folder and the settings of conf.ini and config.ini.
#include "app/AppEnvironment.h"
#include "app/AppSettings.h"
#include "tests/support/TestPaths.h"
#include "tests/support/UserFolder.h"

#include <QFile>
#include <gtest/gtest.h>

class AppSettingsTest : public ::testing::Test {
protected:
    // UseLobValueAsName is a static setting, so it is reset here to keep one test from leaking
    // into the next.
    void TearDown() override { TSkelmarSettings::UseLobValueAsName = false; }
    // Each test gets its own temporary user folder, under which the per-user data folder is
    // expected.
    TemporaryUserFolder user;
};

TEST_F(AppSettingsTest, ThePerUserFolderIsFixedWhateverTheArgument)
{
    // The argument to GetAppDataDir does not change the folder: both calls must give the same
    // path.
    const QString expected = user.path() + QStringLiteral("/data/Vantrel/");
    EXPECT_EQ(GetAppDataDir(), expected);
    EXPECT_EQ(GetAppDataDir(QStringLiteral("Other")), expected);
    EXPECT_EQ(GetErrorLogPath(), expected + QStringLiteral("exception.log"));
    EXPECT_EQ(GetConfFilePath(), expected + QStringLiteral("conf.ini"));
    EXPECT_TRUE(EnsureAppDataDir());
    EXPECT_TRUE(QFile::exists(expected));
    EXPECT_TRUE(GetDocumentsDir().endsWith(QLatin1Char('/')));
    EXPECT_EQ(GetPlatformName(), QStringLiteral("Linux64"));
}

TEST_F(AppSettingsTest, AppSettingsAreWrittenAtOnceAndReadBack)
{
    EXPECT_EQ(ReadAppSetting(QStringLiteral("CheckUpdateDate")), QString());
    WriteAppSetting(QStringLiteral("CheckUpdateDate"), QStringLiteral("20261212"));
    WriteAppSetting(QStringLiteral("NotNotifyUpdate"), QStringLiteral("-1"));
    // The file is checked byte for byte: the section header, CR LF line ends and the keys in the
    // order written.
    EXPECT_EQ(readBytes(GetConfFilePath()), QByteArray("[App]\r\nCheckUpdateDate=20261212\r\nNotNotifyUpdate=-1\r\n"));
    // Look-up ignores the case of the key: the lower-case name finds the key written in mixed
    // case.
    EXPECT_EQ(ReadAppSetting(QStringLiteral("checkupdatedate")), QStringLiteral("20261212"));
}

TEST_F(AppSettingsTest, AppBooleansAcceptWhatPeopleType)
{
    struct Case { const char* value; bool def; bool expected; };
    // Per the cases, -1 and True read true, 0 and False read false, an empty value gives the
    // default, and an unknown word with default false reads false.
    const Case cases[] = {{"-1", false, true}, {"0", true, false}, {"False", true, false},
                          {"True", false, true}, {"", true, true}, {"maybe", false, false}};
    for (const Case& c : cases) {
        WriteAppSetting(QStringLiteral("ShowTaskListOnLaunch"), QString::fromLatin1(c.value));
        EXPECT_EQ(ReadAppSettingBool(QStringLiteral("ShowTaskListOnLaunch"), c.def), c.expected) << c.value;
    }
}

TEST_F(AppSettingsTest, UseLobValueAsNameFollowsTheWritersBooleanRule)
{
    TSkelmarSettings::Load();
    EXPECT_FALSE(TSkelmarSettings::UseLobValueAsName) << "no config.ini";
    EnsureAppDataDir();

    // Here only 1 counts as true; True and an empty value read false, unlike the application
    // booleans above.
    const struct { const char* value; bool expected; } cases[] = {{"1", true}, {"0", false}, {"True", false}, {"", false}};
    for (const auto& c : cases) {
        writeBytes(GetConfigFilePath(), QByteArray("[Export]\r\nUseLobValueAsName=") + c.value + "\r\n");
        // Primed to the opposite value, so each Load must actually set it.
        TSkelmarSettings::UseLobValueAsName = !c.expected;
        TSkelmarSettings::Load();
        EXPECT_EQ(TSkelmarSettings::UseLobValueAsName, c.expected) << c.value;
    }
}

TEST_F(AppSettingsTest, SavingTheExportOptionKeepsOtherSections)
{
    EnsureAppDataDir();
    writeBytes(GetConfigFilePath(), "[DBImport]\r\nDefaultFieldType=CLOB\r\n");
    TSkelmarSettings::UseLobValueAsName = true;
    TSkelmarSettings::Save();
    // Saving appends the [Export] section after a blank line and keeps the existing section
    // unchanged.
    EXPECT_EQ(readBytes(GetConfigFilePath()),
              QByteArray("[DBImport]\r\nDefaultFieldType=CLOB\r\n\r\n[Export]\r\nUseLobValueAsName=1\r\n"));
}
