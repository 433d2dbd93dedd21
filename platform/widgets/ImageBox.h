#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QSize>
#include <QString>

class QIODevice;

// A scrolling picture display with fit and zoom. Only the part of the picture in view is
// scaled and painted.
class ImageBox : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int kMinZoom = 1;
    static constexpr int kMaxZoom = 1600;

    struct Options {
        bool fitToWindow = false;
        bool fitOnlyLarger = false; // fit to window only pictures larger than the window
        bool fitToWidth = false;
        bool fitToHeight = false;
        bool centre = false;
        int zoom = 100; // percent, used when no fit applies
    };

    explicit ImageBox(QWidget* parent = nullptr);

    // Decodes a picture; false (and no picture) when it cannot. The reader stays within Qt's
    // allocation limit.
    bool loadFromDevice(QIODevice& device);
    bool loadFromFile(const QString& path);
    // Encodes the picture in the format named (or, when empty, the one the file's extension
    // names). False when there is no picture or it could not be written.
    bool saveToFile(const QString& path, const QByteArray& format = {}) const;
    bool saveToDevice(QIODevice& device, const QByteArray& format) const;
    void setImage(const QImage& image);
    void clear();
    const QImage& image() const { return image_; }
    bool hasImage() const { return !image_.isNull(); }
    // The format the picture was decoded from ("png"), empty when set by setImage.
    const QByteArray& format() const { return format_; }

    const Options& options() const { return options_; }
    void setFitToWindow(bool on);
    void setFitOnlyLarger(bool on);
    void setFitToWidth(bool on);
    void setFitToHeight(bool on);
    void setCentre(bool on);
    // Kept between kMinZoom and kMaxZoom; 0 or less is ignored.
    void setZoom(int percent);
    int zoom() const { return options_.zoom; }

    // The scale the options give a picture of that size in a view of that size: fit to
    // height, else fit to width, else fit to window, else the zoom.
    static double scaleFor(const Options& options, QSize picture, QSize view);
    // The zoom the box keeps for a requested value.
    static int boundedZoom(int current, int requested);
    double currentScale() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void changed();
    QSize scaledSize() const;

    QImage image_;
    QByteArray format_;
    Options options_;
};
