/*
 * Tests ImageBox's static zoom and scale rules against table cases, then loading. A PNG encoded in
 * memory must decode with its size and format, and a failed decode that follows must leave the box
 * without a picture.
 */
#include "platform/widgets/ImageBox.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

namespace {

TEST(ImageBox, KeepsTheZoomWithinItsLimits)
{
    struct Case {
        int current, requested, expected;
    };
    // Zoom is a percentage: a request from 1 to 1600 is taken as it is, while 0, -100 or 1700
    // leave the current zoom rather than being clamped, as {100, 0, 100} stays 100 instead of
    // becoming 1.
    const Case cases[] = {
        {100, 200, 200}, {100, 0, 100},     {100, -100, 100}, {1600, 1700, 1600},
        {100, 1, 1},     {1500, 1600, 1600}, {200, 100, 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImageBox::boundedZoom(c.current, c.requested), c.expected) << c.current << " -> " << c.requested;
}

TEST(ImageBox, ScalesByFitOrZoom)
{
    const QSize picture(400, 200);
    const QSize view(200, 200);
    struct Case {
        ImageBox::Options options;
        double scale;
    };
    auto opts = [](bool window, bool larger, bool width, bool height, int zoom) {
        ImageBox::Options o;
        o.fitToWindow = window;
        o.fitOnlyLarger = larger;
        o.fitToWidth = width;
        o.fitToHeight = height;
        o.zoom = zoom;
        return o;
    };
    // For a 400x200 picture in a 200x200 view, fitting to the window takes min(200/400, 200/200) =
    // 0.5, fitting width 200/400 = 0.5 and fitting height 200/200 = 1.0; without fitting, zoom 250
    // alone gives 2.5.
    const Case cases[] = {
        {opts(false, false, false, false, 100), 1.0},
        {opts(false, false, false, false, 250), 2.5},
        {opts(true, false, false, false, 100), 0.5},  // the width limits
        {opts(false, false, true, false, 100), 0.5},  // fit width
        {opts(false, false, false, true, 100), 1.0},  // fit height
        {opts(true, false, false, true, 100), 1.0},   // fit height wins over the window
        {opts(true, false, true, false, 100), 0.5},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ImageBox::scaleFor(c.options, picture, view), c.scale);
    // Fitting only larger pictures leaves a small one at its size.
    EXPECT_DOUBLE_EQ(ImageBox::scaleFor(opts(true, true, false, false, 100), QSize(50, 50), view), 1.0);
    // Without that option a 50x50 picture is enlarged to the window: min(200/50, 200/50) = 4.0.
    EXPECT_DOUBLE_EQ(ImageBox::scaleFor(opts(true, false, false, false, 100), QSize(50, 50), view), 4.0);
}

TEST(ImageBox, AFailedDecodeClearsThePreviousPicture)
{
    // An 8x4 red picture is encoded to PNG in memory, so the test needs no file.
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    image.save(&out, "PNG");

    ImageBox box;
    QBuffer in(&png);
    in.open(QIODevice::ReadOnly);
    ASSERT_TRUE(box.loadFromDevice(in));
    EXPECT_EQ(box.image().size(), QSize(8, 4));
    // The format name comes back in lower case.
    EXPECT_EQ(box.format(), QByteArray("png"));

    QByteArray junk("not a picture at all");
    QBuffer bad(&junk);
    bad.open(QIODevice::ReadOnly);
    // The failed load must not leave the earlier 8x4 picture in place.
    EXPECT_FALSE(box.loadFromDevice(bad));
    EXPECT_FALSE(box.hasImage());
}

} // namespace
