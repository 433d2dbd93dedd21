// Tests of a file's content as a large object: reading at offsets and the errors of opening.
#include "platform/Exception.h"
#include "platform/dac/Lob.h"
#include "tests/support/ExceptionMessage.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dac;

// The bytes follow i * 7 cut to a char, so nearby offsets hold different values and a read from
// the wrong place shows. The ranges are read out of order after a whole read, so each read must
// seek. Near the end, read returns only the 5 bytes left, and at the size it returns 0.
TEST(FileLobTest, ReadsAnyRangeOfTheFileWhateverWasReadBefore)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.bin"));
    QByteArray bytes;
    for (int i = 0; i < 200000; ++i)
        bytes.append(char(i * 7));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    const auto lob = makeFileLob(path);
    ASSERT_EQ(lob->size(), bytes.size());
    EXPECT_EQ(readWholeLob(*lob), bytes);
    char piece[10];
    struct Case {
        qint64 offset;
        qint64 expected;
    };
    for (const Case c : {Case{150000, 10}, Case{3, 10}, Case{199995, 5}, Case{200000, 0}}) {
        EXPECT_EQ(lob->read(c.offset, piece, sizeof piece), c.expected) << c.offset;
        EXPECT_EQ(QByteArray(piece, int(c.expected)), bytes.mid(c.offset, c.expected)) << c.offset;
    }
}

TEST(FileLobTest, AMissingFileOrAFolderFailsNamingIt)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.bin"));
    // A missing file and the temporary folder itself both throw FileError. Only the start of the
    // message, which names the path, is checked; the reason after the colon is not.
    for (const QString& path : {missing, dir.path()}) {
        EXPECT_THROW(makeFileLob(path), FileError) << path.toStdString();
        const QString message = messageOf([&] { makeFileLob(path); });
        EXPECT_TRUE(message.startsWith(QStringLiteral("Cannot open file \"%1\": ").arg(path))) << message.toStdString();
    }
}
