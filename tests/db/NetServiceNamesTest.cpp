/*
 * Checks how the tnsnames.ora file is found and how net service aliases are read from it. The
 * NetServiceNames fixture builds three members in order: a ScopedEnv that unsets the process
 * TNS_ADMIN, a FakeOracleHome that answers the home's values from a map, and a temporary folder.
 * They are destroyed in reverse, so the environment is restored last. Tests fill the map, or call
 * useTnsNames, and then call TnsNamesCandidates, GetTnsNamesPath or LoadTnsAliases; changing the
 * map between calls changes the next result.
 */
#include "db/NetServiceNames.h"
#include "platform/dac/Configuration.h"

#include "app/Log.h"
#include "platform/os/OracleHome.h"
#include "tests/support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// Sets (or, for a null value, clears) an environment variable and puts the old state back.
class ScopedEnv {
public:
    // wasSet_ is kept apart from old_ because qgetenv gives an empty array both for an unset
    // variable and for one set to the empty string, and the destructor must know which of the two
    // to restore.
    ScopedEnv(const char* name, const QString& value) : name_(name), wasSet_(qEnvironmentVariableIsSet(name))
    {
        old_ = qgetenv(name);
        // A null QString such as QString() unsets the variable, while an empty but non-null string
        // sets it to the empty value.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value.toLocal8Bit());
    }
    // Restores on scope exit, even when a gtest assertion returns early from the test body.
    ~ScopedEnv()
    {
        if (wasSet_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }
    // Copying is deleted so that two objects can never both restore the same variable.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; every use here passes a
    // string literal.
    const char* name_;
    bool wasSet_;
    QByteArray old_;
};

// Answers the Oracle home's values from a map while it lives.
class FakeOracleHome : public OracleHomeSource {
public:
    // The registration lasts exactly as long as the object, because the destructor sets the source
    // back to null.
    FakeOracleHome() { setOracleHomeSource(this); }
    ~FakeOracleHome() override { setOracleHomeSource(nullptr); }
    // QMap::value gives a null QString for a name not in the map, so a key that was never set
    // reads as an empty value.
    QString value(const QString& name) const override { return values.value(name); }

    QMap<QString, QString> values;
};

// Keeps what reaches the "Global" logger while it lives.
class GlobalLogRecorder : public TLogAppender {
public:
    // Registration spans the object's life, so only messages logged while it exists are kept, each
    // as one entry of lines.
    GlobalLogRecorder() { TLog::GetGlobalLogger()->AddAppender(this); }
    ~GlobalLogRecorder() override { TLog::GetGlobalLogger()->RemoveAppender(this); }
    void Append(const QString& Text) override { lines << Text; }

    QStringList lines;
};

// Creates the folder with all missing parents and writes the content there as tnsnames.ora. It
// returns the full file path so tests can compare it with GetTnsNamesPath.
QString writeTnsNames(const QString& folder, const QByteArray& content)
{
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/tnsnames.ora");
    writeBytes(path, content);
    return path;
}

class NetServiceNames : public ::testing::Test {
protected:
    // Gives a path inside the temporary folder without creating it.
    QString folder(const QString& name) const { return dir.filePath(name); }
    // Points the home's TNS_ADMIN at a folder holding a tnsnames.ora with this content.
    void useTnsNames(const QByteArray& content)
    {
        home.values[QStringLiteral("TNS_ADMIN")] = folder(QStringLiteral("admin"));
        writeTnsNames(folder(QStringLiteral("admin")), content);
    }

    // QString() is null, so this unsets TNS_ADMIN for the whole test and keeps the machine's own
    // setting from choosing the file.
    ScopedEnv noEnvironmentTnsAdmin{"TNS_ADMIN", QString()};
    FakeOracleHome home;
    QTemporaryDir dir;
};

} // namespace

// A separator is added only between a non-empty folder and the file. An empty folder gives the
// bare file name, and a folder that already ends in a separator gets none added; on Windows a
// trailing backslash counts as one.
TEST(JoinPathName, AddsOneSeparatorOnlyWhenNeeded)
{
    struct Case {
        QString folder, file, expected;
    };
    const Case cases[] = {
        {"", "tnsnames.ora", "tnsnames.ora"},
        {"/opt/oracle", "tnsnames.ora", "/opt/oracle/tnsnames.ora"},
        {"/opt/oracle/", "tnsnames.ora", "/opt/oracle/tnsnames.ora"},
#ifdef Q_OS_WIN
        {"C:\\oracle\\", "tnsnames.ora", "C:\\oracle\\tnsnames.ora"},
#endif
    };
    for (const Case& c : cases)
        EXPECT_EQ(JoinPathName(c.folder, c.file), c.expected) << c.folder.toStdString();
}

TEST_F(NetServiceNames, CandidatesAreTnsAdminThenNetworkThenNet80)
{
    // The trailing slash must not double: "/srv/tns/" gives "/srv/tns/tnsnames.ora".
    home.values[QStringLiteral("TNS_ADMIN")] = QStringLiteral("/srv/tns/");
    home.values[QStringLiteral("ORACLE_HOME")] = QStringLiteral("/opt/oracle/client");
    EXPECT_EQ(TnsNamesCandidates(), (QStringList{"/srv/tns/tnsnames.ora",
                                                 "/opt/oracle/client/network/admin/tnsnames.ora",
                                                 "/opt/oracle/client/net80/admin/tnsnames.ora"}));

    // Clearing the map leaves TNS_ADMIN and ORACLE_HOME both empty, and then no candidate may be
    // built at all.
    home.values.clear();
    EXPECT_EQ(TnsNamesCandidates(), QStringList()) << "an empty home must not point at the root folder";
}

TEST_F(NetServiceNames, AnInstantClientIsSearchedBesideItsLibrary)
{
    // The folder holds an empty libclntsh.so, which only has to exist, and a
    // network/admin/tnsnames.ora with one entry.
    QTemporaryDir client;
    const QString library = client.path() + QStringLiteral("/libclntsh.so");
    QFile(library).open(QIODevice::WriteOnly);
    QDir(client.path()).mkpath(QStringLiteral("network/admin"));
    QFile tns(client.path() + QStringLiteral("/network/admin/tnsnames.ora"));
    ASSERT_TRUE(tns.open(QIODevice::WriteOnly));
    tns.write("INSTANT = (DESCRIPTION = (ADDRESS = (HOST = h)))\n");
    tns.close();
    // The setting may name the library file or its folder, and both must lead to the same
    // network/admin file while the fake home stays empty.
    for (const QString& setting : {library, client.path()}) {
        dac::configure({setting});
        EXPECT_EQ(GetTnsNamesPath(), client.path() + QStringLiteral("/network/admin/tnsnames.ora"));
        QStringList aliases;
        LoadTnsAliases(aliases);
        EXPECT_EQ(aliases, QStringList{QStringLiteral("INSTANT")});
    }
    // Clears the configuration so the client folder, deleted when client goes out of scope, does
    // not reach later tests.
    dac::configure({});
}

// Each case writes tnsnames.ora into some of the three candidate folders and expects the first
// existing one, in the order TNS_ADMIN, ORACLE_HOME/network/admin, ORACLE_HOME/net80/admin.
TEST_F(NetServiceNames, FirstExistingFileWins)
{
    struct Case {
        const char* name;
        bool inTnsAdmin, inNetwork, inNet80;
        QString expected; // folder below the case folder, empty for none
    };
    const Case cases[] = {
        {"all", true, true, true, "admin"},
        {"home only", false, true, true, "home/network/admin"},
        {"net80 only", false, false, true, "home/net80/admin"},
        {"none", false, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case uses its own folder, named after the case, so files written by an earlier case
        // cannot make a later one pass.
        const QString root = folder(QString::fromUtf8(c.name));
        // The TNS_ADMIN folder is made even when it gets no file, so the search must look for the
        // file and not just the folder.
        QDir().mkpath(root + QStringLiteral("/admin"));
        home.values[QStringLiteral("TNS_ADMIN")] = root + QStringLiteral("/admin");
        home.values[QStringLiteral("ORACLE_HOME")] = root + QStringLiteral("/home");
        if (c.inTnsAdmin)
            writeTnsNames(root + QStringLiteral("/admin"), "A = (x)");
        if (c.inNetwork)
            writeTnsNames(root + QStringLiteral("/home/network/admin"), "A = (x)");
        if (c.inNet80)
            writeTnsNames(root + QStringLiteral("/home/net80/admin"), "A = (x)");

        // For "net80 only" this is root + "/home/net80/admin/tnsnames.ora". For "none" it is a
        // null string, which GetTnsNamesPath must return when no file exists.
        const QString expected = c.expected.isEmpty() ? QString() : root + QLatin1Char('/') + c.expected + QStringLiteral("/tnsnames.ora");
        EXPECT_EQ(GetTnsNamesPath(), expected);
    }
}

TEST_F(NetServiceNames, HomeTnsAdminWinsOverTheEnvironment)
{
    const QString fromHome = writeTnsNames(folder(QStringLiteral("home-admin")), "A = (x)");
    const QString fromEnvironment = writeTnsNames(folder(QStringLiteral("env-admin")), "B = (x)");
    // This ScopedEnv overrides the fixture's unset one and is destroyed first, so the fixture's
    // restore still runs last.
    ScopedEnv environment("TNS_ADMIN", folder(QStringLiteral("env-admin")));

    EXPECT_EQ(GetTnsNamesPath(), fromEnvironment) << "the environment serves when the home has no TNS_ADMIN";

    // Once the home also names a folder, that folder wins, and the aliases come from its file:
    // "A", not "B".
    home.values[QStringLiteral("TNS_ADMIN")] = folder(QStringLiteral("home-admin"));
    EXPECT_EQ(GetTnsNamesPath(), fromHome);
    QStringList aliases;
    LoadTnsAliases(aliases);
    EXPECT_EQ(aliases, QStringList{"A"});
}

#ifndef Q_OS_WIN
// A plain TEST with no FakeOracleHome, so the home values come from the process environment;
// ORACLE_HOME alone leads to its network/admin file.
TEST(SystemOracleHome, ComesFromTheEnvironment)
{
    QTemporaryDir dir;
    const QString path = writeTnsNames(dir.filePath(QStringLiteral("client/network/admin")), "ORCL = (x)");
    ScopedEnv home("ORACLE_HOME", dir.filePath(QStringLiteral("client")));
    ScopedEnv noTnsAdmin("TNS_ADMIN", QString());

    EXPECT_EQ(GetTnsNamesPath(), path);
    QStringList aliases;
    LoadTnsAliases(aliases);
    EXPECT_EQ(aliases, QStringList{"ORCL"});
}
#endif

// The cases pin the tokenizer. Names are taken only outside parentheses and before "=", and
// nesting is skipped. A ".WORLD" suffix is removed whatever its letter case, while other dotted
// parts stay. "#" starts a comment only as the first non-blank of a line, block comments may sit
// anywhere and an unclosed one runs to the end, and quoted strings are single tokens that never
// become names.
TEST_F(NetServiceNames, AliasesAreTheNamesOutsideParentheses)
{
    struct Case {
        const char* name;
        QByteArray content;
        QStringList expected;
    };
    const QByteArray entry = "\n  (DESCRIPTION =\n    (ADDRESS = (PROTOCOL = TCP)(HOST = db1.example.com)(PORT = 1521))\n"
                             "    (CONNECT_DATA = (SERVICE_NAME = orcl.world)))\n";
    // In the IFILE case, the value after "=" is outside parentheses and is read as name text. Its
    // slashes are dropped and it joins the next name up to that name's "=", giving
    // "u01netother.oraORCL".
    const Case cases[] = {
        {"plain entry", "ORCL =" + entry, {"ORCL"}},
        {".WORLD dropped in any case", "ORCL.WORLD =" + entry + "test.World =" + entry, {"ORCL", "test"}},
        {"domain kept", "SALES.EAST =" + entry, {"SALES.EAST"}},
        {"hyphen and digits", "MY-DB =" + entry + "ORA10G.2 =" + entry + "x_1$A#B = (y)", {"MY-DB", "ORA10G.2", "x_1$A#B"}},
        {"file order, repeats kept", "B = (A = (C = D))\nA = (x)\nB = (y)\n", {"B", "A", "B"}},
        {"comment lines dropped", "# OLD = (x)\n   \t# INDENTED = (x)\nKEPT = (x)\n", {"KEPT"}},
        {"# after text is no comment", "KEPT = (x) # NOT = (y)\n", {"KEPT", "NOT"}},
        {"block comments", "/* OLD =\n (x) */ NEW /* MID */ = (y) /* open to the end = (z)", {"NEW"}},
        {"CR LF lines", "A = (x)\r\n  # B = (y)\r\nC = (z)\r\n", {"A", "C"}},
        {"strings are single tokens", "'(' \"=\" A = (x)\n", {"A"}},
        {"IFILE glues its path to the next name", "IFILE = /u01/net/other.ora\nORCL = (x)\n",
         {"IFILE", "u01netother.oraORCL"}},
        {"empty name kept", "= (x)\nA = (y)", {"", "A"}},
        {"name without = never reaches the list", "A = (x)\nDANGLING", {"A"}},
        {"only comments", "# A = (x)\n# B = (y)\n", {}},
        {"empty file", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useTnsNames(c.content);
        // The list starts non-empty so the test shows that LoadTnsAliases replaces its contents
        // rather than appending to them.
        QStringList aliases{"stale"};
        LoadTnsAliases(aliases);
        EXPECT_EQ(aliases, c.expected);
    }
}

TEST_F(NetServiceNames, NoFileGivesAnEmptyList)
{
    // The folder does not exist and ORACLE_HOME is unset, so no candidate file exists at all.
    home.values[QStringLiteral("TNS_ADMIN")] = folder(QStringLiteral("nothing-here"));
    QStringList aliases{"stale"};
    LoadTnsAliases(aliases);
    EXPECT_TRUE(aliases.isEmpty());
}

#ifdef Q_OS_LINUX
TEST_F(NetServiceNames, UnreadableFileLogsAWarningAndGivesAnEmptyList)
{
    // /proc/self/mem is a regular file that opens but fails on the first read, even for root.
    QDir().mkpath(folder(QStringLiteral("admin")));
    const QString path = folder(QStringLiteral("admin/tnsnames.ora"));
    // The link makes the candidate file exist, so the search picks it and the failure comes from
    // reading, not from finding.
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), path));
    home.values[QStringLiteral("TNS_ADMIN")] = folder(QStringLiteral("admin"));
    GlobalLogRecorder log;

    QStringList aliases{"stale"};
    // A read failure must not throw. It logs exactly one warning that names the file and leaves
    // the list empty, not holding "stale".
    ASSERT_NO_THROW(LoadTnsAliases(aliases));

    EXPECT_TRUE(aliases.isEmpty());
    const QStringList& lines = log.lines;
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("[warn]\t"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(path)) << lines[0].toStdString();
}
#endif

#ifdef Q_OS_UNIX
TEST_F(NetServiceNames, FileWithoutReadPermissionLogsAWarning)
{
    // A root process reads the file despite its mode, so the test would see aliases instead of a
    // warning.
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads the file regardless of its permissions";
    useTnsNames("ORCL = (x)");
    const QString path = folder(QStringLiteral("admin/tnsnames.ora"));
    // Leaves only the owner's write bit, so opening for reading fails while the file still exists
    // and is still found.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::WriteOwner));
    GlobalLogRecorder log;

    QStringList aliases{"stale"};
    ASSERT_NO_THROW(LoadTnsAliases(aliases));

    EXPECT_TRUE(aliases.isEmpty());
    const QStringList& lines = log.lines;
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("[warn]\t"))) << lines[0].toStdString();
}
#endif
