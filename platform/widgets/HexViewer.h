#pragma once

#include <QAbstractScrollArea>
#include <QByteArray>
#include <QFont>
#include <QString>

class QIODevice;

// A read-only hexadecimal display of a random-access device of any size. Only the lines in
// view are read from the device (by offset) and painted, so a value of gigabytes costs no more
// than one screen of bytes. The device is not owned and must stay open while it is shown.
class HexViewer : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int kBytesPerLine = 16;

    explicit HexViewer(QWidget* parent = nullptr);

    // Shows the device from its start (nullptr: nothing), and redraws.
    void open(QIODevice* device);
    QIODevice* device() const { return device_; }
    qint64 size() const;
    qint64 lineCount() const;
    // The first line shown at the top.
    qint64 topLine() const;
    void setTopLine(qint64 line);

    // Offsets, bytes and characters; the footer names the size.
    void setTextFont(const QFont& font);
    void setFooterFont(const QFont& font);

    // One line as shown: 8-digit hexadecimal offset, the bytes in hexadecimal (a wider gap
    // after the eighth), then the bytes as characters ("." for anything but printable ASCII).
    // A short last line is padded so that its characters line up.
    static QString formatLine(qint64 offset, const QByteArray& bytes);
    // The footer text for a value of this size.
    static QString footerText(qint64 size);

    // Bytes read from the device by the last paint, for the curious (and the tests).
    qint64 lastPaintBytesRead() const { return lastPaintBytesRead_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int lineHeight() const;
    int visibleLines() const;
    void updateScrollBars();

    QIODevice* device_ = nullptr;
    QFont textFont_;
    QFont footerFont_;
    qint64 lastPaintBytesRead_ = 0;
};
