#pragma once

#include <QString>

// File filters are written the classic way, description and patterns in pairs joined by "|":
// "Text file (*.txt)|*.txt|All (*.*)|*.*". These turn such a text into what Qt's file dialogs
// take, and complete a file name chosen for saving.

// "Text file (*.txt);;All (*)": one entry per pair; patterns separated by ";" become blanks,
// and "*.*" means every file. A text without "|" is taken as one description with its
// patterns in brackets (already Qt's form) and returned unchanged.
QString qtFileFilter(const QString& filter);

// The extension (without dot) of the first pattern of the first pair when it names one
// ("*.xml" gives "xml"; "*.*" and "*" give nothing).
QString defaultExtensionOf(const QString& filter);

// fileName with "." + extension added when it has no extension of its own; unchanged when
// fileName or extension is empty.
QString withDefaultExtension(const QString& fileName, const QString& extension);
