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

private:
    QString message_;
    QByteArray utf8_;
};

// A file that cannot be created, opened, read or written.
class FileError : public Exception {
public:
    using Exception::Exception;
};

// Ends an operation without any report: handlers pass it on silently.
class SilentAbort : public Exception {
public:
    SilentAbort();
};

// The message of any exception, for handlers that catch everything.
QString exceptionMessage(const std::exception& e);
