// Tests of export and import task files: writing, reading, comparing and one-line statements.
#include "app/AppEnvironment.h"
#include "app/RecentLists.h"
#include "platform/IniFile.h"
#include "platform/dac/SqlLexer.h"
#include "tests/support/FakePrompts.h"
#include "tests/support/TestPaths.h"
#include "tests/support/UserFolder.h"
#include "transfer/ExportSession.h"
#include "transfer/ImportSession.h"
#include "transfer/SessionManager.h"
#include "transfer/TaskText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <span>
#include <gtest/gtest.h>

namespace {

// A query task whose text holds a "--" comment and both CRLF and LF line breaks, so saving has to
// fold it; its saved bytes must equal the export-task.elt fixture.
TLobExportSession sampleExport()
{
    TLobExportSession s;
    s.FromType = TExportFrom::Query;
    s.Schema = QStringLiteral("SCOTT");
    s.Table = QStringLiteral("PHOTOS");
    s.Where = QStringLiteral("id > 10");
    s.Query = QStringLiteral("select pic, -- the key\r\n id from photos\n where id > 1");
    s.LobField = QStringLiteral("PIC");
    s.NameField = QStringLiteral("ID");
    s.ExtType = TExportExtension::Fixed;
    s.Ext = QStringLiteral("jpg");
    s.UnloadFolder = QStringLiteral("/tmp/out");
    s.SubFolderCreateType = TSubFolderRule::ByCount;
    s.SubCount = 100;
    return s;
}

class TaskSessionTest : public ::testing::Test {
protected:
    // path joins a name into the temporary folder that each test gets for its task files.
    QString path(const QString& name) const { return dir.filePath(name); }
    TemporaryUserFolder user;
    QTemporaryDir dir;
};

} // namespace

// The tokens that carry meaning (no blanks, no comments), as texts.
QStringList significantTokens(const QString& sql)
{
    QStringList out;
    // Token offsets index into sql, so each kept token's text is cut from the original string.
    for (const dac::SqlToken& t : dac::tokenizeSql(sql, dac::SqlDialect::Oracle)) {
        if (!t.isTrivia())
            out << sql.mid(t.begin, t.length());
    }
    return out;
}

TEST(SqlToOneLine, KeepsTheStatementWhole)
{
    const struct { const char* in; const char* out; } cases[] = {
        {"select 1\r\nfrom dual", "select 1 from dual"},
        {"a\nb\rc", "a b c"},
        {"select x -- note\nfrom t", "select x /* note */ from t"},
        {"select '--not a comment' from t", "select '--not a comment' from t"},
        {"select \"a--b\" from t", "select \"a--b\" from t"},
        {"select q'[it's -- text]' from t", "select q'[it's -- text]' from t"},
        {"select 1 /* -- inside */ from t", "select 1 /* -- inside */ from t"},
        {"select 1 -- ends */ early\nfrom t", "select 1 /* ends * / early */ from t"},
        {"select 'it''s' -- c", "select 'it''s' /* c */"},
        // A block comment that starts "/*/" is not closed by its own slash.
        {"a = 1 /*/ x */ and b = 2 -- c\nand c = 3", "a = 1 /*/ x */ and b = 2 /* c */ and c = 3"},
        {"a = 1 --/ c\nand b = 2", "a = 1 /*/ c */ and b = 2"},
        {"a = 1 -- c *\nand b = 2", "a = 1 /* c * */ and b = 2"},
        {"a = 1 /* open\n-- still open", "a = 1 /* open -- still open"},
        {"a = '\nx' -- c", "a = ' x' /* c */"},
        {"a = 1 ---- c\r\n\r\nand b = 2", "a = 1 /*-- c */  and b = 2"},
    };
    for (const auto& c : cases) {
        const QString in = QString::fromUtf8(c.in);
        const QString folded = SqlToOneLine(in);
        EXPECT_EQ(folded, QString::fromUtf8(c.out)) << c.in;
        // Every case must pass three more checks: folding twice changes nothing, no CR or LF is
        // left, and the significant tokens are unchanged, since comments are trivia.
        EXPECT_EQ(SqlToOneLine(folded), folded) << "folding twice changes nothing: " << c.in;
        EXPECT_FALSE(folded.contains(QLatin1Char('\n')) || folded.contains(QLatin1Char('\r'))) << c.in;
        QStringList expected = significantTokens(in);
        // A line break inside a string literal is folded to a space too, so the expected tokens
        // get the same replacement.
        expected.replaceInStrings(QStringLiteral("\n"), QStringLiteral(" "));
        EXPECT_EQ(significantTokens(folded), expected) << "the same statement: " << c.in;
    }
}

TEST_F(TaskSessionTest, AnExportTaskIsWrittenKeyByKeyAndKeepsOtherSections)
{
    const QString file = path(QStringLiteral("t.elt"));
    // The file already exists holding one empty line, so the save has to write into an existing
    // file.
    writeBytes(file, "\r\n");
    TLobExportSession s = sampleExport();
    s.SaveToFile(file);
    EXPECT_EQ(readBytes(file), readBytes(fixturePath(QStringLiteral("transfer/export-task.elt"))));

    // A section the session does not write must survive the next save, and the previous content is
    // kept beside it as a .bak file, whose Table is still PHOTOS.
    IniFile(file).writeString(QStringLiteral("SourceDB"), QStringLiteral("Username"), QStringLiteral("scott"));
    s.Table = QStringLiteral("OTHER");
    s.SaveToFile(file);
    EXPECT_EQ(IniFile(file).readString(QStringLiteral("SourceDB"), QStringLiteral("Username")), QStringLiteral("scott"));
    EXPECT_EQ(IniFile(file + QStringLiteral(".bak")).readString(QStringLiteral("Export"), QStringLiteral("Table")),
              QStringLiteral("PHOTOS"));
}

TEST_F(TaskSessionTest, AnExportTaskReadsBackTheSameAndOneLineStatements)
{
    const QString file = path(QStringLiteral("t.elt"));
    TLobExportSession s = sampleExport();
    // A one-line query, so the loaded task equals the saved one field by field.
    s.Query = QStringLiteral("select pic from photos");
    s.SaveToFile(file);
    TLobExportSession loaded;
    loaded.LoadFromFile(file);
    EXPECT_TRUE(loaded.SameAs(s));
    // Saving makes the saved values the baseline: the task is unchanged until a field such as
    // SubCount is edited.
    EXPECT_FALSE(s.IsChanged());
    s.SubCount = 7;
    EXPECT_TRUE(s.IsChanged());

    // Where and Query with line breaks and "--" comments: the file holds them folded, and the
    // task just saved is not reported as changed.
    s.Where = QStringLiteral("id > 10 -- big ones\r\n  and id < 20");
    s.Query = sampleExport().Query;
    s.SaveToFile(file);
    EXPECT_FALSE(s.IsChanged());
    // A comment-only line still changes the folded text, since it becomes a block comment, so it
    // counts as a change.
    s.Where += QStringLiteral("\n-- only a comment more");
    EXPECT_TRUE(s.IsChanged());
    s.Table = QStringLiteral(" PHOTOS ");
    s.SaveToFile(file);
    EXPECT_FALSE(s.IsChanged()) << "blanks around a value are not kept by the file";

    TLobExportSession multiLine;
    multiLine.LoadFromFile(fixturePath(QStringLiteral("transfer/export-task.elt")));
    EXPECT_EQ(multiLine.Query, QStringLiteral("select pic, /* the key */  id from photos  where id > 1"));
}

// Changes one field of a task; the task must then count as changed and be saved differently.
template <class Session>
struct FieldFlip {
    // Names the flip in failure messages and names the file its changed copy is saved to.
    const char* field;
    void (*flip)(Session&);
};

// Saves sample once as the baseline, then applies each flip to a fresh copy of that saved session,
// so changes never pile up. Each flip must mark the task changed, give a file that differs from
// the baseline, and leave the task unchanged once saved.
template <class Session>
void expectEveryFieldCounts(const Session& sample, std::span<const FieldFlip<Session>> flips, const QString& folder)
{
    const QString original = folder + QStringLiteral("/original.task");
    Session saved = sample;
    saved.SaveToFile(original);
    // A task that still counts as changed right after saving would make every check below
    // meaningless, so the test stops here.
    ASSERT_FALSE(saved.IsChanged());
    for (const FieldFlip<Session>& f : flips) {
        Session changed = saved;
        f.flip(changed);
        EXPECT_TRUE(changed.IsChanged()) << f.field;
        const QString copy = folder + QStringLiteral("/") + QLatin1String(f.field) + QStringLiteral(".task");
        changed.SaveToFile(copy);
        EXPECT_NE(readBytes(copy), readBytes(original)) << f.field;
        EXPECT_FALSE(changed.IsChanged()) << f.field << " reads back as saved";
    }
}

TEST_F(TaskSessionTest, EveryExportFieldIsSavedAndCompared)
{
    using S = TLobExportSession;
    // One entry for each saved export field; the enum flips pick values that differ from
    // sampleExport's Query, Fixed and ByCount.
    const FieldFlip<S> flips[] = {
        {"FromType", [](S& s) { s.FromType = TExportFrom::Table; }},
        {"Schema", [](S& s) { s.Schema += QLatin1Char('x'); }},
        {"Table", [](S& s) { s.Table += QLatin1Char('x'); }},
        {"Where", [](S& s) { s.Where += QLatin1Char('x'); }},
        {"Query", [](S& s) { s.Query += QLatin1Char('x'); }},
        {"LobField", [](S& s) { s.LobField += QLatin1Char('x'); }},
        {"NameType", [](S& s) { s.NameType = TExportNaming::Serial; }},
        {"NameField", [](S& s) { s.NameField += QLatin1Char('x'); }},
        {"ExtType", [](S& s) { s.ExtType = TExportExtension::FromField; }},
        {"ExtField", [](S& s) { s.ExtField += QLatin1Char('x'); }},
        {"Ext", [](S& s) { s.Ext += QLatin1Char('x'); }},
        {"UnloadFolder", [](S& s) { s.UnloadFolder += QLatin1Char('x'); }},
        {"SubFolderCreateType", [](S& s) { s.SubFolderCreateType = TSubFolderRule::ByField; }},
        {"SubCount", [](S& s) { s.SubCount += 1; }},
        {"SubField", [](S& s) { s.SubField += QLatin1Char('x'); }},
    };
    expectEveryFieldCounts<S>(sampleExport(), flips, dir.path());
}

TEST_F(TaskSessionTest, EveryImportFieldIsSavedAndCompared)
{
    using S = TLobImportSession;
    const FieldFlip<S> flips[] = {
        {"Schema", [](S& s) { s.Schema += QLatin1Char('x'); }},
        {"Table", [](S& s) { s.Table += QLatin1Char('x'); }},
        {"LobField", [](S& s) { s.LobField += QLatin1Char('x'); }},
        {"LoadFolder", [](S& s) { s.LoadFolder += QLatin1Char('x'); }},
        {"IncludeSubFolder", [](S& s) { s.IncludeSubFolder = !s.IncludeSubFolder; }},
        {"NameField", [](S& s) { s.NameField += QLatin1Char('x'); }},
        {"IncludeNameExt", [](S& s) { s.IncludeNameExt = !s.IncludeNameExt; }},
        {"ImportType", [](S& s) { s.ImportType = TImportMode::Update; }},
        {"ExtType", [](S& s) { s.ExtType = TImportExtension::Custom; }},
        {"Ext", [](S& s) { s.Ext += QLatin1Char('x'); }},
        {"UseMoreOptions", [](S& s) { s.UseMoreOptions = !s.UseMoreOptions; }},
        {"ExtensionField", [](S& s) { s.ExtensionField += QLatin1Char('x'); }},
        {"FolderField", [](S& s) { s.FolderField += QLatin1Char('x'); }},
        {"AfterLoadFolder", [](S& s) { s.AfterLoadFolder = !s.AfterLoadFolder; }},
    };
    S sample;
    // The import sample is read from the fixture, so the flips start from its values.
    sample.LoadFromFile(fixturePath(QStringLiteral("transfer/import-task.ilt")));
    expectEveryFieldCounts<S>(sample, flips, dir.path());
}

TEST_F(TaskSessionTest, ChoicesKeepTheNumbersOfTheFile)
{
    const QString file = path(QStringLiteral("n.elt"));
    // Numbers outside the named choices: the session keeps them as read and writes the same
    // numbers back.
    writeBytes(file, "[Export]\r\nFromType=7\r\nNameType=3\r\nExtType=-2\r\n");
    TLobExportSession s;
    s.LoadFromFile(file);
    EXPECT_FALSE(s.NamesFromField()) << "any number but 0 names files by serial";
    // ExtType -2 does not take extensions from a field, and FromType 7 gives no source
    // description.
    EXPECT_FALSE(s.ExtensionFromField());
    EXPECT_EQ(s.DescribeSource(), QString());
    // Loading sets the baseline, so the odd values do not count as a change.
    EXPECT_FALSE(s.IsChanged());
    s.SaveToFile(file);
    const IniFile saved(file);
    EXPECT_EQ(saved.readString(QStringLiteral("Export"), QStringLiteral("FromType")), QStringLiteral("7"));
    EXPECT_EQ(saved.readString(QStringLiteral("Export"), QStringLiteral("NameType")), QStringLiteral("3"));
    EXPECT_EQ(saved.readString(QStringLiteral("Export"), QStringLiteral("ExtType")), QStringLiteral("-2"));
}

TEST_F(TaskSessionTest, SubFolderRulesOfOlderAndOddFiles)
{
    // The older key CreateSubFolder gives rule 1 or 0, and no key gives 0. SubFolderCreateType 2
    // is kept, the out-of-range 5 falls back to 0, and when both keys are present
    // SubFolderCreateType wins.
    const struct { const char* lines; int rule; } cases[] = {
        {"CreateSubFolder=1", 1}, {"CreateSubFolder=0", 0}, {"", 0},
        {"SubFolderCreateType=2", 2}, {"SubFolderCreateType=5", 0}, {"SubFolderCreateType=1\r\nCreateSubFolder=0", 1},
    };
    for (const auto& c : cases) {
        const QString file = path(QStringLiteral("r.elt"));
        // Each case rewrites the same file with a single [Export] section.
        writeBytes(file, QByteArray("[Export]\r\n") + c.lines + "\r\n");
        TLobExportSession s;
        s.LoadFromFile(file);
        EXPECT_EQ(static_cast<int>(s.SubFolderCreateType), c.rule) << c.lines;
    }
}

TEST_F(TaskSessionTest, WhereTextsAndTrailingSemicolons)
{
    TLobExportSession s;
    // An empty Where leaves the query alone, and a plain condition gets " where " in front. A text
    // starting with WHERE or with blanks is appended after one space as written, so "  limit 5"
    // yields three blanks before limit.
    const struct { const char* where; const char* result; } cases[] = {
        {"", "select a from t"},
        {"id > 10", "select a from t where id > 10"},
        {"WHERE id > 10", "select a from t WHERE id > 10"},
        {"  limit 5", "select a from t   limit 5"},
    };
    for (const auto& c : cases) {
        s.Where = QString::fromLatin1(c.where);
        EXPECT_EQ(s.BuildWhereClause(QStringLiteral("select a from t")), QString::fromLatin1(c.result)) << c.where;
    }
    // Only one trailing semicolon is removed: "select 1;;" keeps one.
    s.Query = QStringLiteral("select 1;;");
    s.StripTrailingSemicolon();
    EXPECT_EQ(s.Query, QStringLiteral("select 1;"));
}

TEST_F(TaskSessionTest, DescriptionsAndBlankTasks)
{
    TLobExportSession e = sampleExport();
    // The description uses Query as typed, line breaks and comment included, followed by CRLF, "To
    // : " and the folder.
    EXPECT_EQ(e.GetDescription(), QStringLiteral("From : select pic, -- the key\r\n id from photos\n where id > 1\r\nTo : /tmp/out"));
    e.FromType = TExportFrom::Table;
    EXPECT_EQ(e.DescribeSource(), QStringLiteral("From : PHOTOS"));
    // The FromType number 2 gives an empty source description.
    e.FromType = static_cast<TExportFrom>(2);
    EXPECT_EQ(e.DescribeSource(), QString());
    TLobExportSession blank;
    // UnloadFolder holding the text "select a directory" still leaves the task blank; giving it a
    // FileName makes it not blank.
    blank.UnloadFolder = QStringLiteral("select a directory");
    EXPECT_TRUE(blank.IsBlank());
    blank.FileName = QStringLiteral("x.elt");
    EXPECT_FALSE(blank.IsBlank());

    TLobImportSession i;
    i.LoadFolder = QStringLiteral("C:\\in");
    i.Table = QStringLiteral("DOCS");
    // An import task describes its folder as the source and its table as the target, and its
    // display name is that same text.
    EXPECT_EQ(i.GetDescription(), QStringLiteral("From : C:\\in\r\nTo : DOCS"));
    EXPECT_EQ(i.GetDisplayName(), i.GetDescription());
}

TEST_F(TaskSessionTest, AnImportTaskRoundTripsAndDefaultsMoreOptionsOn)
{
    TLobImportSession s;
    s.LoadFromFile(fixturePath(QStringLiteral("transfer/import-task.ilt")));
    EXPECT_EQ(s.LoadFolder, QStringLiteral("C:\\in"));
    EXPECT_TRUE(s.IncludeSubFolder);
    EXPECT_EQ(s.ExtensionField, QStringLiteral("EXT"));

    const QString file = path(QStringLiteral("copy.ilt"));
    s.SaveToFile(file);
    // Saving the loaded fixture reproduces it byte for byte, and AfterLoadFolder is among the
    // fields SameAs compares.
    EXPECT_EQ(readBytes(file), readBytes(fixturePath(QStringLiteral("transfer/import-task.ilt"))));
    TLobImportSession again;
    again.LoadFromFile(file);
    EXPECT_TRUE(again.SameAs(s));
    again.AfterLoadFolder = true;
    EXPECT_FALSE(again.SameAs(s));

    // UseMoreOptions is true when the key is missing or has no value; only an explicit 0 turns it
    // off.
    const struct { const char* lines; bool more; } cases[] = {{"", true}, {"UseMoreOptions=0", false}, {"UseMoreOptions=", true}};
    for (const auto& c : cases) {
        const QString f = path(QStringLiteral("m.ilt"));
        writeBytes(f, QByteArray("[Import]\r\n") + c.lines + "\r\n");
        TLobImportSession m;
        m.LoadFromFile(f);
        EXPECT_EQ(m.UseMoreOptions, c.more) << c.lines;
    }
}

TEST_F(TaskSessionTest, SavesAndLoadsListATaskFileOnce)
{
    EnsureAppDataDir();
    // A recent-task store kept in saved_tasks.txt of the app data folder, which EnsureAppDataDir
    // creates first.
    TMRUListFileStore store(GetAppDataDir() + QStringLiteral("saved_tasks.txt"), 5);
    const QString a = path(QStringLiteral("a.elt"));
    const QString b = path(QStringLiteral("b.elt"));
    TLobExportSession s = sampleExport();
    s.SetRecentStore(&store);
    s.SaveToFile(a);
    s.SaveToFile(b);
    // Saving a, b, then a again lists each file once: b is at index 0 and a keeps its place at
    // index 1, and loading a adds no entry.
    s.SaveToFile(a);
    TLobExportSession loaded;
    loaded.SetRecentStore(&store);
    loaded.LoadFromFile(a);
    ASSERT_EQ(store.Count(), 2);
    EXPECT_EQ(store.Get(0), b) << "a known file does not move to the top";
    EXPECT_EQ(store.Get(1), a);
}

TEST_F(TaskSessionTest, AskingToSaveOnlyForChangedTasksThatAreNotBlank)
{
    FakePrompts fake;
    TSessionManager manager;
    TLobExportSession blank;
    // A blank task is never asked about: AskToSave returns false without a question.
    EXPECT_FALSE(manager.AskToSave(blank));
    EXPECT_TRUE(fake.questions.isEmpty());

    TLobExportSession s = sampleExport();
    fake.answers = {Prompts::Yes};
    // The queued Yes makes the first call return true; the question starts with the prompt and
    // then the task's description.
    EXPECT_TRUE(manager.AskToSave(s));
    ASSERT_EQ(fake.questions.size(), 1);
    EXPECT_TRUE(fake.questions[0].startsWith(QStringLiteral("Save changed session now?\r\nFrom : ")));
    EXPECT_FALSE(manager.AskToSave(s)) << "No";
}

TEST_F(TaskSessionTest, WithoutASaveWindowNothingIsSaved)
{
    TSessionManager manager;
    TLobExportSession s = sampleExport();
    // No save window is set, so SaveTask returns false and the task gets no file name.
    EXPECT_FALSE(manager.SaveTask(s));
    EXPECT_TRUE(s.FileName.isEmpty());
}

TEST_F(TaskSessionTest, OnlyReadableTaskFilesPass)
{
    // A folder whose name ends in .elt, so the folder check cannot rest on the extension.
    const QString folder = path(QStringLiteral("folder.elt"));
    QDir().mkpath(folder);
    // An empty reason means the file is readable. The section name matches without regard to case,
    // a leading byte-order mark is allowed, a file of only blanks counts as empty, NUL bytes mark
    // it as not text, and a file without an [Export] section is refused even if it has other
    // sections.
    const struct { const char* name; QByteArray bytes; const char* reason; } cases[] = {
        {"good.elt", "[Export]\r\nTable=T\r\n", ""},
        {"bom.elt", "\xEF\xBB\xBF[export]\r\n", ""},
        {"empty.elt", "", "it is empty"},
        {"blank.elt", " \r\n\r\n\t", "it is empty"},
        {"binary.elt", QByteArray("[Export]\r\nTable=T") + QByteArray(3, '\0'), "it is not a text file"},
        {"other.elt", "[Import]\r\nTable=T\r\n", "it has no [Export] section"},
        {"logon-only.elt", "[SourceDB]\r\nUsername=u\r\n", "it has no [Export] section"},
    };
    TLobExportSession s;
    for (const auto& c : cases) {
        const QString file = path(QString::fromLatin1(c.name));
        writeBytes(file, c.bytes);
        EXPECT_EQ(s.UnreadableReason(file), QString::fromLatin1(c.reason)) << c.name;
    }
    EXPECT_EQ(s.UnreadableReason(folder), QStringLiteral("it is a folder"));
    EXPECT_EQ(s.UnreadableReason(path(QStringLiteral("missing.elt"))), QStringLiteral("it does not exist"));
}
