// Shared pieces of the fuzz harnesses.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

// Shared pieces of the fuzz harnesses. A harness reports a broken property through
// fuzzFailure, which aborts: libFuzzer then saves the input that did it.

// The input as UTF-8 text (invalid sequences become replacement characters).
QString fuzzText(const uint8_t* data, size_t size);
QByteArray fuzzBytes(const uint8_t* data, size_t size);

// Prints what broke, with the values involved, and aborts.
[[noreturn]] void fuzzFailure(const char* property, const QString& detail = {});

inline void fuzzCheck(bool holds, const char* property, const QString& detail = {})
{
    if (!holds)
        fuzzFailure(property, detail);
}

// A private temporary folder for the whole run; HOME and XDG_DATA_HOME point into it, so the
// per-user folder of the program is there as well. Made on the first call.
const QString& fuzzFolder();
// fuzzFolder() + "/" + name.
QString fuzzPath(const QString& name);

// Replaces the file with the bytes; aborts when it cannot.
void writeFuzzFile(const QString& path, const QByteArray& bytes);
