// Picture display with fit, centre and zoom that paints only the visible part.
#include "platform/widgets/ImageBox.h"

#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QScrollBar>
#include <cmath>

ImageBox::ImageBox(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    // The viewport fills its own background, so the area outside the picture is cleared on each
    // paint.
    viewport()->setAutoFillBackground(true);
}

bool ImageBox::loadFromDevice(QIODevice& device)
{
    QImageReader reader(&device);
    reader.setDecideFormatFromContent(true);
    // The format is known only before the read, so it is saved first and kept only if decoding
    // succeeds.
    const QByteArray format = reader.format(); // known only before the read
    QImage decoded = reader.read();
    // When decoding fails, the box is cleared so that no earlier picture stays on show.
    if (decoded.isNull()) {
        clear();
        return false;
    }
    format_ = format;
    image_ = std::move(decoded);
    changed();
    return true;
}

bool ImageBox::loadFromFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        clear();
        return false;
    }
    return loadFromDevice(file);
}

bool ImageBox::saveToFile(const QString& path, const QByteArray& format) const
{
    if (image_.isNull())
        return false;
    // An empty format lets QImageWriter choose it from the file's suffix.
    QImageWriter writer(path, format);
    return writer.write(image_);
}

bool ImageBox::saveToDevice(QIODevice& device, const QByteArray& format) const
{
    if (image_.isNull())
        return false;
    QImageWriter writer(&device, format);
    return writer.write(image_);
}

void ImageBox::setImage(const QImage& image)
{
    image_ = image;
    // A picture that is set directly has no source format.
    format_.clear();
    changed();
}

void ImageBox::clear()
{
    image_ = QImage();
    format_.clear();
    changed();
}

void ImageBox::setFitToWindow(bool on)
{
    options_.fitToWindow = on;
    changed();
}

void ImageBox::setFitOnlyLarger(bool on)
{
    options_.fitOnlyLarger = on;
    changed();
}

void ImageBox::setFitToWidth(bool on)
{
    options_.fitToWidth = on;
    changed();
}

void ImageBox::setFitToHeight(bool on)
{
    options_.fitToHeight = on;
    changed();
}

void ImageBox::setCentre(bool on)
{
    options_.centre = on;
    changed();
}

int ImageBox::boundedZoom(int current, int requested)
{
    // A zero or negative request keeps the current zoom; any other value is clamped to the allowed
    // range.
    if (requested <= 0)
        return current;
    return qBound(kMinZoom, requested, kMaxZoom);
}

void ImageBox::setZoom(int percent)
{
    options_.zoom = boundedZoom(options_.zoom, percent);
    changed();
}

double ImageBox::scaleFor(const Options& options, QSize picture, QSize view)
{
    // An empty picture always gets a scale of 1, so the divisions below never divide by zero.
    if (picture.isEmpty())
        return 1.0;
    // A view with no width or height still counts as one pixel. An 800×600 picture in a 400×400
    // view gives 0.5 by width and about 0.667 by height.
    const double byWidth = double(qMax(1, view.width())) / picture.width();
    const double byHeight = double(qMax(1, view.height())) / picture.height();
    // Fitting one side wins over fitting the whole window.
    if (options.fitToHeight)
        return byHeight;
    if (options.fitToWidth)
        return byWidth;
    if (options.fitToWindow) {
        const double fit = qMin(byWidth, byHeight);
        // With fitOnlyLarger, a small picture is never enlarged: a 200×100 picture in a 400×400
        // view would fit at 2.0, but is shown at 1.0.
        return options.fitOnlyLarger ? qMin(1.0, fit) : fit;
    }
    // With no fit option set, the zoom percentage is used; for example, 150 gives a scale of 1.5.
    return options.zoom / 100.0;
}

double ImageBox::currentScale() const
{
    return scaleFor(options_, image_.size(), viewport()->size());
}

QSize ImageBox::scaledSize() const
{
    const double scale = currentScale();
    // The scaled size is rounded and kept at least one pixel each way, even for a very small
    // scale.
    return QSize(qMax(1, int(std::lround(image_.width() * scale))), qMax(1, int(std::lround(image_.height() * scale))));
}

void ImageBox::changed()
{
    // With no picture the size is empty, so both scroll ranges become 0.
    const QSize scaled = image_.isNull() ? QSize() : scaledSize();
    horizontalScrollBar()->setRange(0, qMax(0, scaled.width() - viewport()->width()));
    verticalScrollBar()->setRange(0, qMax(0, scaled.height() - viewport()->height()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setPageStep(viewport()->height());
    viewport()->update();
}

void ImageBox::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    changed();
}

void ImageBox::paintEvent(QPaintEvent*)
{
    if (image_.isNull())
        return;
    QPainter painter(viewport());
    const double scale = currentScale();
    const QSize scaled = scaledSize();
    // Centring applies only on an axis where the scaled picture is smaller than the view;
    // otherwise the scroll position sets the origin.
    QPoint origin(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    if (options_.centre) {
        if (scaled.width() < viewport()->width())
            origin.setX((viewport()->width() - scaled.width()) / 2);
        if (scaled.height() < viewport()->height())
            origin.setY((viewport()->height() - scaled.height()) / 2);
    }
    // The visible part of the scaled picture, mapped back to the picture's own pixels.
    const QRect target = QRect(origin, scaled).intersected(viewport()->rect());
    if (target.isEmpty())
        return;
    // With a scale of 2, scrolled 100 pixels right, a target at x 0 maps to source x 50.
    const QRectF source((target.x() - origin.x()) / scale, (target.y() - origin.y()) / scale, target.width() / scale,
                        target.height() / scale);
    // Smooth filtering is used only when the picture is shrunk.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, scale < 1.0);
    painter.drawImage(QRectF(target), image_, source);
}
