#include "platform/Exception.h"

Exception::Exception(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}

SilentAbort::SilentAbort() : Exception(QStringLiteral("Operation aborted")) {}

QString exceptionMessage(const std::exception& e)
{
    if (auto* ours = dynamic_cast<const Exception*>(&e))
        return ours->message();
    return QString::fromUtf8(e.what());
}
