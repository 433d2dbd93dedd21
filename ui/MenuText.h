#pragma once

#include <QString>

// A text as a tab, menu item or button shows it: "&" doubled, so that it is shown and not read
// as a keyboard accelerator. The raw text stays with the caller.
inline QString MenuText(QString Text)
{
    return Text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}
