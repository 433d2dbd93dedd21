// Hexadecimal display that reads and paints only the lines in view.
#include "platform/widgets/HexViewer.h"

#include <QFontDatabase>
#include <QIODevice>
#include <QPainter>
#include <QScrollBar>

namespace {

// The scroll bar counts in steps of this many lines when a value has more lines than an int.
qint64 linesPerStep(qint64 lines)
{
    // A scroll bar holds an int, so the step count is capped at 2^30; a value of 3×2^30 lines
    // gives three lines per step, and anything up to 2^30 lines gives one.
    const qint64 maxSteps = 1 << 30;
    return lines <= maxSteps ? 1 : (lines + maxSteps - 1) / maxSteps;
}

} // namespace

HexViewer::HexViewer(QWidget* parent)
    : QAbstractScrollArea(parent)
    , textFont_(QFontDatabase::systemFont(QFontDatabase::FixedFont))
    , footerFont_(QFontDatabase::systemFont(QFontDatabase::GeneralFont))
{
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
}

void HexViewer::open(QIODevice* device)
{
    device_ = device;
    // Back to the first line before the new range is set, so a short device does not open part-way
    // down.
    verticalScrollBar()->setValue(0);
    updateScrollBars();
    viewport()->update();
}

qint64 HexViewer::size() const
{
    return device_ ? device_->size() : 0;
}

qint64 HexViewer::lineCount() const
{
    // Rounds up: 17 bytes take 2 lines, 16 bytes take 1, and an empty or missing device takes 0.
    return (size() + kBytesPerLine - 1) / kBytesPerLine;
}

qint64 HexViewer::topLine() const
{
    return qint64(verticalScrollBar()->value()) * linesPerStep(lineCount());
}

void HexViewer::setTopLine(qint64 line)
{
    verticalScrollBar()->setValue(int(line / linesPerStep(lineCount())));
}

void HexViewer::setTextFont(const QFont& font)
{
    textFont_ = font;
    updateScrollBars();
    viewport()->update();
}

void HexViewer::setFooterFont(const QFont& font)
{
    footerFont_ = font;
    updateScrollBars();
    viewport()->update();
}

QString HexViewer::formatLine(qint64 offset, const QByteArray& bytes)
{
    // The offset is zero-padded to 8 digits and uppercased; for example, offset 16 becomes
    // "00000010 ".
    QString line = QStringLiteral("%1 ").arg(offset, 8, 16, QLatin1Char('0')).toUpper();
    QString chars;
    for (int i = 0; i < kBytesPerLine; ++i) {
        // An extra space before the ninth byte forms the wider middle gap.
        if (i == kBytesPerLine / 2)
            line += QLatin1Char(' ');
        if (i < bytes.size()) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            line += QStringLiteral(" %1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
            // Only bytes from 0x20 to 0x7E show as themselves; every other byte shows as ".".
            chars += (b >= 0x20 && b < 0x7F) ? QChar(b) : QLatin1Char('.');
        } else {
            // Three spaces per missing byte keep the character column aligned: a 3-byte last line
            // gets 13 such gaps.
            line += QStringLiteral("   ");
        }
    }
    return line + QStringLiteral("  ") + chars;
}

QString HexViewer::footerText(qint64 size)
{
    return size == 1 ? QStringLiteral("1 byte") : QStringLiteral("%1 bytes").arg(size);
}

int HexViewer::lineHeight() const
{
    return QFontMetrics(textFont_).lineSpacing();
}

int HexViewer::visibleLines() const
{
    // Room is kept for the footer, and at least one line counts as visible even in a very short
    // viewport.
    const int footer = QFontMetrics(footerFont_).lineSpacing() + 4;
    return qMax(1, (viewport()->height() - footer) / lineHeight());
}

void HexViewer::updateScrollBars()
{
    const qint64 lines = lineCount();
    const qint64 step = linesPerStep(lines);
    // The range is counted in steps and rounded up so the last lines can be reached; with 100
    // lines, 30 visible and a step of 1, the maximum is 70.
    const qint64 hidden = qMax<qint64>(0, lines - visibleLines());
    verticalScrollBar()->setRange(0, int((hidden + step - 1) / step));
    verticalScrollBar()->setPageStep(qMax(1, int(visibleLines() / step)));
    // The width is measured on a full sample line, so every line of this font fits inside the
    // horizontal range.
    const int width = QFontMetrics(textFont_).horizontalAdvance(formatLine(0, QByteArray(kBytesPerLine, 'x'))) + 8;
    horizontalScrollBar()->setRange(0, qMax(0, width - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
}

void HexViewer::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void HexViewer::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    // The counter is reset on every paint, so it reflects only the latest paint, which is 0 when
    // nothing was read.
    lastPaintBytesRead_ = 0;
    const int x = 4 - horizontalScrollBar()->value();
    const int height = lineHeight();
    const QFontMetrics metrics(textFont_);
    painter.setFont(textFont_);
    if (device_) {
        const qint64 first = topLine();
        // One extra line covers a partly visible bottom line, and the count stops at the end of
        // the data.
        const qint64 count = qMin<qint64>(visibleLines() + 1, lineCount() - first);
        // Only the visible lines are read, with one seek and one read; if the seek fails, only the
        // footer is drawn.
        if (count > 0 && device_->seek(first * kBytesPerLine)) {
            const QByteArray bytes = device_->read(count * kBytesPerLine);
            lastPaintBytesRead_ = bytes.size();
            // The loop runs over the bytes actually read, which may be fewer than requested.
            for (qint64 i = 0; i * kBytesPerLine < bytes.size(); ++i) {
                const QByteArray chunk = bytes.mid(int(i * kBytesPerLine), kBytesPerLine);
                painter.drawText(x, int(i) * height + metrics.ascent() + 2,
                                 formatLine((first + i) * kBytesPerLine, chunk));
            }
        }
    }
    const QFontMetrics footerMetrics(footerFont_);
    const int footerTop = viewport()->height() - footerMetrics.lineSpacing() - 4;
    // The footer band is painted over any lines that reach into it.
    painter.fillRect(0, footerTop, viewport()->width(), viewport()->height() - footerTop, palette().window());
    painter.setFont(footerFont_);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(4, footerTop + 2 + footerMetrics.ascent(), device_ ? footerText(size()) : QString());
}
