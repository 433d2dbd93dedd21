// The pictures of the object tree's nodes.
#include "ui/ObjectIcons.h"

#include <QApplication>
#include <QStyle>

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
