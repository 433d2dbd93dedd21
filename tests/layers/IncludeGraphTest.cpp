// Checks that every include between the source folders points down the layers.
#include "tests/support/TestPaths.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <optional>

// Reads every #include "..." of the program's sources and checks the one-way rule between the
// folders: platform <- app <- db <- transfer <- ui <- product; the backends of the data-access
// layer are reached only from inside it; window layouts and Qt's window modules only from ui/
// and platform/widgets/.
namespace {

// One directive found on disk. The target keeps its opening delimiter as its first character, so
// violation() can tell angle includes from quoted ones. The line number counts from 1.
struct Include {
    QString file; // relative to the source root
    int line = 0;
    QString target;
};

// The order is the ranking. A file may include from its own folder or from any folder earlier in
// the list; for example, db (2) may include app (1) but not ui (4).
const QStringList sourceFolders = {"platform", "app", "db", "transfer", "ui", "product"};

// Ranks a path by the text before its first slash. For example, "platform/dac/oci/OciLibrary.h"
// gives 0 and "product/main.cpp" gives 5, while "DBLogon.h" gives nullopt because the whole name
// is not a folder.
std::optional<int> rankOf(const QString& path)
{
    const qsizetype rank = sourceFolders.indexOf(path.section(QLatin1Char('/'), 0, 0));
    if (rank < 0)
        return std::nullopt;
    return int(rank);
}

bool isBackend(const QString& path)
{
    return path.startsWith(QLatin1String("platform/dac/sqlite/")) || path.startsWith(QLatin1String("platform/dac/oci/"));
}

// The code also accepts files under product/ here, besides ui/ and platform/widgets/.
bool mayUseWindows(const QString& file)
{
    return file.startsWith(QLatin1String("ui/")) || file.startsWith(QLatin1String("platform/widgets/"))
        || file.startsWith(QLatin1String("product/"));
}

QList<Include> includesBelow(const QString& root)
{
    // Group 1 captures the opening delimiter and group 2 the path. Whitespace may surround the
    // '#'. Each line is matched on its own, so a directive split across lines is not found.
    static const QRegularExpression directive(QStringLiteral(R"(^\s*#\s*include\s*([<"])([^">]+)[">])"));
    QList<Include> found;
    for (const QString& folder : sourceFolders) {
        // Only .h and .cpp files under the six folders are read, so every file recorded here can
        // be ranked by rankOf.
        QDirIterator it(root + QLatin1Char('/') + folder, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            // A file that cannot be opened is skipped without failing; the count check in the test
            // catches a scan that found nothing.
            if (!file.open(QIODevice::ReadOnly))
                continue;
            // Strips the root and its slash, so root/db/DBLogon.cpp becomes db/DBLogon.cpp, in the
            // same form as the targets. This assumes the root has no trailing slash.
            const QString relative = path.mid(root.size() + 1);
            int line = 0;
            while (!file.atEnd()) {
                ++line;
                const auto match = directive.match(QString::fromUtf8(file.readLine()));
                if (match.hasMatch())
                    found.append({relative, line, match.captured(1) + match.captured(2)});
            }
        }
    }
    return found;
}

// Why the include breaks the rule; empty when it does not.
QString violation(const Include& include)
{
    // Angle includes are checked only for window modules. Their paths never start at a source
    // folder, so the rank check would report every one of them.
    const QString quote = include.target.left(1);
    const QString target = include.target.mid(1);
    if (quote == QLatin1String("<")) {
        if (!mayUseWindows(include.file) && (target.startsWith(QLatin1String("QtWidgets")) || target.startsWith(QLatin1String("QtGui"))))
            return QStringLiteral("a window module outside the windows layer");
        return {};
    }
    // Generated layouts are checked before ranking, because a name such as "ui_SessionSaveDlg.h"
    // has no folder and would otherwise be reported as unranked.
    if (target.startsWith(QLatin1String("ui_")))
        return mayUseWindows(include.file) ? QString() : QStringLiteral("a window layout outside the windows layer");
    // from always has a value, since every file comes from the scanned folders or from the
    // hand-written cases, which all start at one.
    const std::optional<int> from = rankOf(include.file);
    const std::optional<int> to = rankOf(target);
    if (!to)
        return QStringLiteral("a path that does not start at a source folder");
    // Equal ranks pass. For example, db/DBLogon.cpp (2) including ui/DBLogonForm.h (4) fails here.
    if (*to > *from)
        return QStringLiteral("an upward include");
    // Checked only after the ranks pass. product/main.cpp reaching the oci backend goes down (5 to
    // 0) but is caught here.
    if (isBackend(target) && !include.file.startsWith(QLatin1String("platform/dac/")))
        return QStringLiteral("a data-access backend from outside the data-access layer");
    return {};
}

} // namespace

TEST(IncludeGraph, EveryIncludePointsDownAndBackendsStayPrivate)
{
    const QList<Include> includes = includesBelow(sourceDir());
    // With a wrong source directory no includes would be found, and the test would pass without
    // checking anything.
    ASSERT_GT(includes.size(), 100) << "the sources were not found under " << sourceDir().toStdString();
    QStringList wrong;
    for (const Include& include : includes) {
        const QString why = violation(include);
        if (!why.isEmpty())
            wrong << QStringLiteral("%1:%2 includes %3: %4").arg(include.file).arg(include.line).arg(include.target, why);
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
}

TEST(IncludeGraph, TheRulesCatchWhatTheyAreMeantTo)
{
    // The last case fails as unranked: an include must name its folder even from inside that
    // folder.
    const QList<std::pair<Include, bool>> cases = {
        {{"app/Log.cpp", 1, "\"platform/Text.h\""}, true},
        {{"app/Log.cpp", 1, "\"db/DBUtils.h\""}, false},
        {{"db/DBLogon.cpp", 1, "\"ui/DBLogonForm.h\""}, false},
        {{"transfer/Outputers.cpp", 1, "\"ui_SessionSaveDlg.h\""}, false},
        {{"ui/SessionSaveDlg.cpp", 1, "\"ui_SessionSaveDlg.h\""}, true},
        {{"app/Prompts.cpp", 1, "<QtWidgets/QDialog>"}, false},
        {{"ui/WidgetPrompts.cpp", 1, "<QtWidgets/QDialog>"}, true},
        {{"product/main.cpp", 1, "\"platform/dac/oci/OciLibrary.h\""}, false},
        {{"platform/dac/Connection.cpp", 1, "\"platform/dac/oci/OciLibrary.h\""}, true},
        {{"platform/dac/oci/OciLibrary.cpp", 1, "\"platform/os/OracleHome.h\""}, true},
        {{"db/DBLogon.cpp", 1, "\"DBLogon.h\""}, false},
    };
    for (const auto& [include, allowed] : cases)
        EXPECT_EQ(violation(include).isEmpty(), allowed) << include.file.toStdString() << " -> " << include.target.toStdString();
}
