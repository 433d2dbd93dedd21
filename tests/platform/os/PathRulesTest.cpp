// Tests of file extensions, path separators and file-name case.
#include "platform/os/PathRules.h"

#include <gtest/gtest.h>

TEST(FileExtension, FollowsTheLastDotOfTheFileName)
{
    struct Case { const char* path; const char* expected; };
    // Only a dot in the last path component counts, and a leading dot makes a hidden name rather
    // than an extension: "/t.d/noext", "/t/.hidden" and "C:.elt" give nothing, "/t/a." gives "."
    // and "a..x" gives ".x", with the case of the extension kept. These cases are not conditioned
    // on the system, so fileExtension stops at '\\' and ':' even where isDirSeparator rejects
    // them.
    const Case cases[] = {
        {"/t/a.elt", ".elt"},        {"/t/a.tar.ELT", ".ELT"},    {"/t/noext", ""},
        {"/t.d/noext", ""},          {"C:\\t.d\\noext", ""},      {"/t/.hidden", ""},
        {".elt", ""},                {"C:.elt", ""},              {"C:\\t\\x.ilt", ".ilt"},
        {"/t/a.", "."},              {"", ""},                    {"report.2014.pdf", ".pdf"},
        {"README", ""},              {".profile", ""},            {"d.elt.bak", ".bak"},
        {"a..x", ".x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(os::fileExtension(QString::fromUtf8(c.path)), QString::fromUtf8(c.expected)) << c.path;
}

// Windows also takes a backslash and the drive colon and compares names without case; other
// systems take only '/' and compare with case.
TEST(PathRules, SeparatorsAndCaseFollowTheSystem)
{
    EXPECT_TRUE(os::isDirSeparator(QLatin1Char('/')));
    EXPECT_TRUE(os::isPathDelimiter(QLatin1Char('/')));
#if defined(Q_OS_WIN)
    EXPECT_TRUE(os::isDirSeparator(QLatin1Char('\\')));
    EXPECT_TRUE(os::isPathDelimiter(QLatin1Char(':')));
    EXPECT_EQ(os::pathCase(), Qt::CaseInsensitive);
#else
    EXPECT_FALSE(os::isDirSeparator(QLatin1Char('\\')));
    EXPECT_FALSE(os::isPathDelimiter(QLatin1Char(':')));
    EXPECT_EQ(os::pathCase(), Qt::CaseSensitive);
#endif
}

TEST(UserFilePath, APathBeginningWithAColonNamesAFileNotAResource)
{
    struct Case { const char* path; const char* expected; };
    // A leading colon gets "./" in front so that Qt does not read the path as a resource; every
    // other path, the empty one included, comes back unchanged.
    const Case cases[] = {
        {":g=", "./:g="}, {":/x.log", "./:/x.log"}, {"run.log", "run.log"},
        {"/t/:x", "/t/:x"}, {"C:\\logs\\a.log", "C:\\logs\\a.log"}, {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(os::userFilePath(QString::fromUtf8(c.path)), QString::fromUtf8(c.expected)) << c.path;
}
