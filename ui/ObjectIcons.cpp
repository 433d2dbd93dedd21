// The pictures of the object tree's nodes, and the program's icon.
#include "ui/ObjectIcons.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>

// The pictures come from the current application style, so they change with it. A value outside
// the enum gives an empty icon.
QIcon ObjectIcon(TObjectIcon Kind)
{
    QStyle* style = QApplication::style();
    switch (Kind) {
    case TObjectIcon::Database: return style->standardIcon(QStyle::SP_DriveHDIcon);
    case TObjectIcon::Tables: return style->standardIcon(QStyle::SP_DirIcon);
    case TObjectIcon::Views: return style->standardIcon(QStyle::SP_DirLinkIcon);
    case TObjectIcon::Table: return style->standardIcon(QStyle::SP_FileDialogDetailedView);
    case TObjectIcon::View: return style->standardIcon(QStyle::SP_FileDialogContentsView);
    }
    return {};
}

// Every measure scales with the pixel size, so the icon holds one drawing per size and the nearest
// one is used.
QIcon ApplicationIcon()
{
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128}) {
        QPixmap picture(size, size);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        // At 32 pixels the square is inset by one pixel on each side and has a corner radius of
        // 6.4.
        const qreal edge = size / 16.0;
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x1f, 0x5f, 0x9f));
        painter.drawRoundedRect(QRectF(edge / 2, edge / 2, size - edge, size - edge), size / 5.0, size / 5.0);
        QPainterPath v;
        v.moveTo(size * 0.25, size * 0.25);
        v.lineTo(size * 0.5, size * 0.78);
        v.lineTo(size * 0.75, size * 0.25);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::white, size / 9.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(v);
        // The painter is ended before the pixmap is copied into the icon, while it still paints on
        // it.
        painter.end();
        icon.addPixmap(picture);
    }
    return icon;
}
