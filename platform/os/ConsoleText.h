// Text in the command interpreter's encoding.
#pragma once

// Text for the system's command interpreter.

#include <QByteArray>
#include <QString>
#include <optional>

namespace os {

// The text in the encoding that the system's command interpreter reads script files in: the
// console (OEM) code page on Windows, UTF-8 elsewhere. Nothing when a character has no place
// in that code page.
std::optional<QByteArray> encodeForConsole(const QString& Text);

} // namespace os
