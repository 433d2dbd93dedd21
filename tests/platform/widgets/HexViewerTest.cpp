/*
 * Tests HexViewer's line layout and that a paint reads only the lines in view. PatternDevice
 * computes bytes on request for any size without holding them and counts what it hands out. That
 * lets an 8 GiB value be opened, with the reads of one paint measured both by the device counter
 * and by the viewer's own lastPaintBytesRead.
 */
#include "platform/widgets/HexViewer.h"

#include <QIODevice>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

// A device of any size whose byte at offset i is i mod 251; it counts what is read.
class PatternDevice : public QIODevice {
public:
    // Opened on construction so it can be read at once; position and seeking come from QIODevice.
    explicit PatternDevice(qint64 size) : size_(size) { open(QIODevice::ReadOnly); }
    // Not sequential, so the viewer may seek to any line.
    bool isSequential() const override { return false; }
    qint64 size() const override { return size_; }
    qint64 bytesRead = 0;

protected:
    // Fills data from the current position with n = min(maxSize, size_ - pos()); for example 16
    // bytes at position 100 give the values 100..115, each taken mod 251. n is 0 at the end, and a
    // negative n is never added to bytesRead.
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 n = qMin(maxSize, size_ - pos());
        for (qint64 i = 0; i < n; ++i)
            data[i] = char((pos() + i) % 251);
        bytesRead += qMax<qint64>(0, n);
        return n;
    }
    // Read-only: every write fails with -1.
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    qint64 size_;
};

TEST(HexViewer, FormatsOneLineWithOffsetBytesAndCharacters)
{
    // Layout: eight hex digits of offset, two spaces, sixteen bytes in two groups of eight with an
    // extra space between, two spaces, then the bytes as characters.
    const QString full = HexViewer::formatLine(0, QByteArray("ABCDEFGHIJKLMNOP"));
    EXPECT_EQ(full, QStringLiteral("00000000  41 42 43 44 45 46 47 48  49 4A 4B 4C 4D 4E 4F 50  ABCDEFGHIJKLMNOP"));

    // A short last line keeps its characters in the same column.
    const QString last = HexViewer::formatLine(0x1F0, QByteArray("\x00\x7F\x80\xFFz", 5));
    // The bytes 0x00, 0x7F, 0x80 and 0xFF are not printable and show as '.', and the hex part of a
    // short line is padded with spaces.
    EXPECT_TRUE(last.startsWith(QStringLiteral("000001F0  00 7F 80 FF 7A   "))) << last.toStdString();
    EXPECT_TRUE(last.endsWith(QStringLiteral("  ....z")));
    // The character column starts at the same index as on a full line.
    EXPECT_EQ(last.indexOf(QStringLiteral("....z")), full.indexOf(QStringLiteral("ABCD")));

    // An offset beyond eight hex digits widens the field, here to ten.
    EXPECT_TRUE(HexViewer::formatLine(0x123456789A, QByteArray("a")).startsWith(QStringLiteral("123456789A  61")));
}

TEST(HexViewer, PaintsOnlyTheLinesInViewOfAHugeValue)
{
    // 8 GiB / 16 gives 536870912 lines, and the device makes each byte only on request.
    PatternDevice device(qint64(8) * 1024 * 1024 * 1024); // 8 GiB, never held anywhere
    HexViewer viewer;
    viewer.resize(640, 300);
    viewer.open(&device);
    EXPECT_EQ(viewer.lineCount(), device.size() / 16);

    viewer.grab();
    const qint64 firstPaint = viewer.lastPaintBytesRead();
    EXPECT_GT(firstPaint, 0);
    // At most 40 lines of 16 bytes, 640 bytes, may be read for one screen.
    EXPECT_LE(firstPaint, 40 * 16); // one screen of lines

    viewer.setTopLine(viewer.lineCount() - 3);
    // The counter is reset so that only the paint near the end of the value is counted.
    device.bytesRead = 0;
    viewer.grab();
    EXPECT_GT(viewer.lastPaintBytesRead(), 0);
    EXPECT_LE(device.bytesRead, 40 * 16);
}

TEST(HexViewer, ShowsNothingWithoutADevice)
{
    HexViewer viewer;
    viewer.resize(300, 200);
    // With no device the viewer has zero lines and reads nothing when painted.
    viewer.open(nullptr);
    viewer.grab();
    EXPECT_EQ(viewer.lastPaintBytesRead(), 0);
    EXPECT_EQ(viewer.lineCount(), 0);
}

} // namespace
