#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// The one exception base of the program: a failure with a message text.
class Exception : public std::exception {
public:
    explicit Exception(QString message);
    const QString& message() const { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

    // Raises an exception of this one's class, with everything but the message the same.
    // Every subclass overrides it, so that adding context to an error keeps what it is.
    [[noreturn]] virtual void raiseWithMessage(QString message) const;

private:
    QString message_;
    QByteArray utf8_;
};

// A file that cannot be created, opened, read or written.
class FileError : public Exception {
public:
    using Exception::Exception;
    [[noreturn]] void raiseWithMessage(QString message) const override;
};

// Ends an operation without any report: handlers pass it on silently.
class SilentAbort : public Exception {
public:
    SilentAbort();
    // Stays silent: raises itself unchanged.
    [[noreturn]] void raiseWithMessage(QString message) const override;
};

// The message of any exception, for handlers that catch everything.
QString exceptionMessage(const std::exception& e);

// Raises e again with context before and after its message, as the same class (a database
// error keeps its code); an exception of another kind becomes an Exception.
[[noreturn]] void raiseWithContext(const std::exception& e, const QString& before, const QString& after = {});
