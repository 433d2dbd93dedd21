// The message of the exception an action raises, for tests.
#pragma once

#include "platform/Exception.h"

#include <QString>
#include <functional>

// The message of the Exception an action raises; "(nothing raised)" when it raises none.
inline QString messageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Exception& e) {
        return e.message();
    }
    return QStringLiteral("(nothing raised)");
}
