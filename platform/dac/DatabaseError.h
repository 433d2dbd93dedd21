#pragma once

#include "platform/Exception.h"

namespace dac {

// Every failure of the data-access layer: an error of the database engine, whose message is
// the engine's own text (for Oracle "ORA-nnnnn: ..."), or a misuse of the layer (a field that
// does not exist, a data set not in edit mode, ...). code() is the engine's error number
// (ORA number, SQLite result code) and 0 for errors of the layer itself.
class DatabaseError : public Exception {
public:
    explicit DatabaseError(QString message, int code = 0) : Exception(std::move(message)), code_(code) {}
    int code() const { return code_; }
    [[noreturn]] void raiseWithMessage(QString message) const override { throw DatabaseError(std::move(message), code_); }

private:
    int code_;
};

} // namespace dac
