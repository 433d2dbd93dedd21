#pragma once

#include "platform/dac/oci/OciApi.h"

#include <QString>

namespace dac::oci {

// The handles of one logon: environment, error, server, service context and user session.
// Statements and LOB values share it; it frees the handles when the last of them lets go, and
// logoff() ends the session and the server connection at once.
class OciSession {
public:
    // Creates the environment (AL32UTF8 for both character sets) and the other handles.
    explicit OciSession(const OciFunctions& api);
    ~OciSession();
    OciSession(const OciSession&) = delete;
    OciSession& operator=(const OciSession&) = delete;

    void logon(const QString& connectString, const QString& userName, const QString& password, ub4 mode);
    // Ends the session and detaches from the server; never raises.
    void logoff();
    bool isOpen() const { return sessionBegun_; }
    // Raises DatabaseError "Not connected" after logoff.
    void requireOpen() const;

    // Raises the error handle's error unless status is OCI_SUCCESS or OCI_SUCCESS_WITH_INFO.
    void check(sword status) const;
    void* allocateDescriptor(ub4 type) const;
    void freeDescriptor(void* descriptor, ub4 type) const;
    QString serverVersion() const;

    const OciFunctions& api;
    OCIEnv* env = nullptr;
    OCIError* error = nullptr;
    OCIServer* server = nullptr;
    OCISvcCtx* service = nullptr;
    OCISession* session = nullptr;
    // Inside beginUpdate ... commitUpdate/rollbackUpdate: statements do not commit by themselves.
    bool inUpdate = false;
    // Between beginTransaction and commitTransaction/rollbackTransaction.
    bool inTransaction = false;
    // Whether a statement commits its own work as it executes.
    bool commitsEachStatement() const { return !inUpdate && !inTransaction; }

private:
    void* allocateHandle(ub4 type);
    void freeHandles();

    bool attached_ = false;
    bool sessionBegun_ = false;
};

} // namespace dac::oci
