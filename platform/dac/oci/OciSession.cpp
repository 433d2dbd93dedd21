/*
 * Owns the OCI handles of one Oracle connection: a threaded environment using AL32UTF8 for both
 * character sets, plus error, server, service-context and session handles allocated from it. The
 * constructor allocates the handles, logon attaches to the server and begins the session, and
 * logoff ends both; the destructor runs logoff and then frees the handles. check turns a failed
 * status into a DatabaseError read from the error handle. The attached_ and sessionBegun_ flags
 * let logoff run any number of times, and it also clears inUpdate and inTransaction.
 */
#include "platform/dac/oci/OciSession.h"

#include "platform/dac/DatabaseError.h"
#include "platform/dac/oci/OciErrors.h"

namespace dac::oci {

OciSession::OciSession(const OciFunctions& functions) : api(functions)
{
    const sword status = api.OCIEnvNlsCreate(&env, OCI_THREADED, nullptr, nullptr, nullptr, nullptr, 0,
        nullptr, AL32UTF8_CHARSET_ID, AL32UTF8_CHARSET_ID);
    if (status != OCI_SUCCESS && status != OCI_SUCCESS_WITH_INFO) {
        // When the environment exists, its own error record explains the failure; otherwise only
        // the status can be reported.
        if (env)
            throw ociError(api, env, OCI_HTYPE_ENV, status);
        throw DatabaseError(QStringLiteral(
            "The Oracle client could not create its environment (status %1)").arg(status));
    }
    try {
        error = static_cast<OCIError*>(allocateHandle(OCI_HTYPE_ERROR));
        server = static_cast<OCIServer*>(allocateHandle(OCI_HTYPE_SERVER));
        service = static_cast<OCISvcCtx*>(allocateHandle(OCI_HTYPE_SVCCTX));
        session = static_cast<OCISession*>(allocateHandle(OCI_HTYPE_SESSION));
    } catch (...) {
        // Handles allocated before the failing one are freed here, because a constructor that
        // throws never runs the destructor.
        freeHandles();
        throw;
    }
}

OciSession::~OciSession()
{
    logoff();
    freeHandles();
}

void OciSession::freeHandles()
{
    if (session)
        api.OCIHandleFree(session, OCI_HTYPE_SESSION);
    if (service)
        api.OCIHandleFree(service, OCI_HTYPE_SVCCTX);
    if (server)
        api.OCIHandleFree(server, OCI_HTYPE_SERVER);
    if (error)
        api.OCIHandleFree(error, OCI_HTYPE_ERROR);
    // The environment goes last because every other handle was allocated from it. Nulling each one
    // makes a second call do nothing.
    if (env)
        api.OCIHandleFree(env, OCI_HTYPE_ENV);
    session = nullptr;
    service = nullptr;
    server = nullptr;
    error = nullptr;
    env = nullptr;
}

void* OciSession::allocateHandle(ub4 type)
{
    void* handle = nullptr;
    const sword status = api.OCIHandleAlloc(env, &handle, type, 0, nullptr);
    // Unlike check, only plain OCI_SUCCESS is accepted here. The error is read from the
    // environment, since the error handle may not exist yet.
    if (status != OCI_SUCCESS)
        throw ociError(api, env, OCI_HTYPE_ENV, status);
    return handle;
}

void* OciSession::allocateDescriptor(ub4 type) const
{
    void* descriptor = nullptr;
    const sword status = api.OCIDescriptorAlloc(env, &descriptor, type, 0, nullptr);
    if (status != OCI_SUCCESS)
        throw ociError(api, env, OCI_HTYPE_ENV, status);
    return descriptor;
}

void OciSession::freeDescriptor(void* descriptor, ub4 type) const
{
    if (descriptor)
        api.OCIDescriptorFree(descriptor, type);
}

void OciSession::check(sword status) const
{
    if (status != OCI_SUCCESS && status != OCI_SUCCESS_WITH_INFO)
        throw ociError(api, error, OCI_HTYPE_ERROR, status);
}

void OciSession::logon(const QString& connectString, const QString& userName, const QString& password,
    ub4 mode)
{
    const QByteArray target = connectString.toUtf8();
    check(api.OCIServerAttach(server, error, reinterpret_cast<const OraText*>(target.constData()),
        static_cast<sb4>(target.size()), OCI_DEFAULT));
    // Set as soon as the attach succeeds, so a later failure in this logon still detaches in
    // logoff.
    attached_ = true;
    check(api.OCIAttrSet(service, OCI_HTYPE_SVCCTX, server, 0, OCI_ATTR_SERVER, error));

    QByteArray user = userName.toUtf8();
    QByteArray secret = password.toUtf8();
    check(api.OCIAttrSet(session, OCI_HTYPE_SESSION, user.data(), static_cast<ub4>(user.size()),
        OCI_ATTR_USERNAME, error));
    const sword passwordStatus = api.OCIAttrSet(session, OCI_HTYPE_SESSION, secret.data(),
        static_cast<ub4>(secret.size()), OCI_ATTR_PASSWORD, error);
    // The password copy is zeroed before check can throw, so it is wiped on success and failure
    // alike.
    secret.fill('\0');
    check(passwordStatus);
    // OCI_CRED_RDBMS uses the user name and password set above; mode is a session-mode flag such
    // as those returned by sessionModeFor.
    check(api.OCISessionBegin(service, error, session, OCI_CRED_RDBMS, mode));
    sessionBegun_ = true;
    check(api.OCIAttrSet(service, OCI_HTYPE_SVCCTX, session, 0, OCI_ATTR_SESSION, error));
}

void OciSession::logoff()
{
    // The results of these calls are ignored, so logoff does not throw from them; both destructors
    // call it.
    if (sessionBegun_)
        api.OCISessionEnd(service, error, session, OCI_DEFAULT);
    sessionBegun_ = false;
    if (attached_)
        api.OCIServerDetach(server, error, OCI_DEFAULT);
    attached_ = false;
    inUpdate = false;
    inTransaction = false;
}

void OciSession::requireOpen() const
{
    if (!sessionBegun_)
        throw DatabaseError(QStringLiteral("Not connected"));
}

QString OciSession::serverVersion() const
{
    QByteArray text(512, '\0');
    check(api.OCIServerVersion(service, error, reinterpret_cast<OraText*>(text.data()),
        static_cast<ub4>(text.size()), static_cast<ub1>(OCI_HTYPE_SVCCTX)));
    // The zero-filled buffer ends the text at its first zero byte, and trimming removes
    // surrounding blanks and line breaks.
    return QString::fromUtf8(text.constData()).trimmed();
}

} // namespace dac::oci
