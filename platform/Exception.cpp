/*
 * Each exception class rebuilds itself with a new message through raiseWithMessage, so
 * raiseWithContext adds text without changing the class. An exception of any other type becomes a
 * plain Exception.
 */
#include "platform/Exception.h"

// utf8_ is read from message_ after the move, so message_ must stay declared first.
Exception::Exception(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}

void Exception::raiseWithMessage(QString message) const
{
    throw Exception(std::move(message));
}

void FileError::raiseWithMessage(QString message) const
{
    throw FileError(std::move(message));
}

SilentAbort::SilentAbort() : Exception(QStringLiteral("Operation aborted")) {}

void SilentAbort::raiseWithMessage(QString) const
{
    throw *this;
}

QString exceptionMessage(const std::exception& e)
{
    if (auto* ours = dynamic_cast<const Exception*>(&e))
        return ours->message();
    return QString::fromUtf8(e.what());
}

void raiseWithContext(const std::exception& e, const QString& before, const QString& after)
{
    if (auto* ours = dynamic_cast<const Exception*>(&e))
        ours->raiseWithMessage(before + ours->message() + after);
    throw Exception(before + QString::fromUtf8(e.what()) + after);
}
