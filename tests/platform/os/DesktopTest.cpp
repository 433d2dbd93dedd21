/*
 * Checks that os::openUrl refuses file, script, share, malformed and empty URLs, and that
 * os::openFile refuses a file that does not exist.
 */
#include "platform/os/Desktop.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Desktop, OnlyWebAndMailLinksAreOpened)
{
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "smb://host/share", "not a url", ""})
        EXPECT_FALSE(os::openUrl(QUrl(QString::fromLatin1(url)))) << url;
}

TEST(Desktop, AMissingFileIsNotOpened)
{
    QTemporaryDir dir;
    EXPECT_FALSE(os::openFile(dir.filePath(QStringLiteral("missing.txt"))));
}
