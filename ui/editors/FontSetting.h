#pragma once

#include <QColor>
#include <QFont>
#include <QString>

// The text view's font as the "Font" setting stores it:
//   1, "Courier New", 10, [Bold|Italic], [clWindowText]
// character set, face name in quotes, size in points, styles, colour. The character set and
// the colour text are kept as read, so that what a Qt font dialog cannot show is written back
// unchanged.
struct FontSetting {
    int charset = 1;
    QString face;
    int size = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QString colour = QStringLiteral("clWindowText");

    // The face, size and styles of a font, keeping this setting's character set and colour.
    FontSetting withFont(const QFont& font) const;
    // A font of this face (or, when it is not installed, the system's fixed or general font),
    // size and styles.
    QFont font() const;
    // The colour when the text names one that can be shown; invalid for the window's own text
    // colour and for system colours.
    QColor color() const;
};

QString FontToString(const FontSetting& setting);
// False (and setting untouched) when the text does not follow the format.
bool FontFromString(const QString& text, FontSetting& setting);

// A font of the face, or the system's fixed font (for the usual fixed-pitch faces) or general
// font when that face is not installed.
QFont fontForFace(const QString& face, double pointSize = 0);
