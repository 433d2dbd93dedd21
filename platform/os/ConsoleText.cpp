// Text in the command interpreter's encoding.
#include "platform/os/ConsoleText.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace os {

std::optional<QByteArray> encodeForConsole(const QString& Text)
{
#ifdef Q_OS_WIN
    // Handled apart because converting zero characters yields size 0, which the check below treats
    // as failure.
    if (Text.isEmpty())
        return QByteArray();
    const auto* wide = reinterpret_cast<const wchar_t*>(Text.utf16());
    const UINT codePage = GetOEMCP();
    BOOL lossy = FALSE;
    // This call only measures. With WC_NO_BEST_FIT_CHARS, a character without an exact byte form
    // sets lossy instead of being replaced by a look-alike.
    const int size = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide, int(Text.size()), nullptr, 0, nullptr, &lossy);
    if (size <= 0 || lossy)
        return std::nullopt;
    QByteArray bytes(size, Qt::Uninitialized);
    WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide, int(Text.size()), bytes.data(), size, nullptr, &lossy);
    if (lossy)
        return std::nullopt;
    return bytes;
#else
    return Text.toUtf8();
#endif
}

} // namespace os
