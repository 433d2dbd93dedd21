// Finds and loads the Oracle client library and resolves its functions.
#include "platform/dac/oci/OciLibrary.h"

#include "platform/dac/Configuration.h"

#include "platform/dac/DatabaseError.h"
#include "platform/os/OracleHome.h"

#include <QDir>
#include <QFileInfo>
#include <type_traits>

namespace dac::oci {

namespace {

// The names of the functions the library lacks; fills api with those it has.
QStringList resolveFunctions(QLibrary& library, OciFunctions& api)
{
    QStringList missing;
    // Each function is looked up by its exported name and cast to the exact pointer type of its
    // OciFunctions member. A missing one is only recorded, so one pass names every absent function
    // instead of stopping at the first.
    const auto resolve = [&](const char* name, auto& target) {
        const QFunctionPointer function = library.resolve(name);
        if (function)
            target = reinterpret_cast<std::remove_reference_t<decltype(target)>>(function);
        else
            missing << QString::fromLatin1(name);
    };
    resolve("OCIEnvNlsCreate", api.OCIEnvNlsCreate);
    resolve("OCIHandleAlloc", api.OCIHandleAlloc);
    resolve("OCIHandleFree", api.OCIHandleFree);
    resolve("OCIDescriptorAlloc", api.OCIDescriptorAlloc);
    resolve("OCIDescriptorFree", api.OCIDescriptorFree);
    resolve("OCIAttrGet", api.OCIAttrGet);
    resolve("OCIAttrSet", api.OCIAttrSet);
    resolve("OCIErrorGet", api.OCIErrorGet);
    resolve("OCIServerAttach", api.OCIServerAttach);
    resolve("OCIServerDetach", api.OCIServerDetach);
    resolve("OCISessionBegin", api.OCISessionBegin);
    resolve("OCISessionEnd", api.OCISessionEnd);
    resolve("OCIServerVersion", api.OCIServerVersion);
    resolve("OCIStmtPrepare2", api.OCIStmtPrepare2);
    resolve("OCIStmtRelease", api.OCIStmtRelease);
    resolve("OCIStmtExecute", api.OCIStmtExecute);
    resolve("OCIStmtFetch2", api.OCIStmtFetch2);
    resolve("OCIStmtGetPieceInfo", api.OCIStmtGetPieceInfo);
    resolve("OCIStmtSetPieceInfo", api.OCIStmtSetPieceInfo);
    resolve("OCIParamGet", api.OCIParamGet);
    resolve("OCIDefineByPos2", api.OCIDefineByPos2);
    resolve("OCIBindByName2", api.OCIBindByName2);
    resolve("OCITransCommit", api.OCITransCommit);
    resolve("OCITransRollback", api.OCITransRollback);
    resolve("OCILobGetLength2", api.OCILobGetLength2);
    resolve("OCILobRead2", api.OCILobRead2);
    resolve("OCILobWriteAppend2", api.OCILobWriteAppend2);
    resolve("OCILobCreateTemporary", api.OCILobCreateTemporary);
    resolve("OCILobFreeTemporary", api.OCILobFreeTemporary);
    resolve("OCILobLocatorAssign", api.OCILobLocatorAssign);
    resolve("OCILobFileOpen", api.OCILobFileOpen);
    resolve("OCILobFileClose", api.OCILobFileClose);
    resolve("OCIRowidToChar", api.OCIRowidToChar);
    return missing;
}

} // namespace

QString clientLibraryFileName()
{
#if defined(Q_OS_WIN)
    return QStringLiteral("oci.dll");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("libclntsh.dylib");
#else
    return QStringLiteral("libclntsh.so");
#endif
}

QStringList clientLibraryCandidates(const QString& setting, const QString& oracleHome)
{
    const QString fileName = clientLibraryFileName();
    QStringList candidates;
    const QString chosen = QDir::fromNativeSeparators(setting.trimmed());
    if (!chosen.isEmpty())
        candidates << (QFileInfo(chosen).isDir() ? QDir(chosen).filePath(fileName) : chosen);
    const QString home = QDir::fromNativeSeparators(oracleHome.trimmed());
    if (!home.isEmpty()) {
#if defined(Q_OS_WIN)
        candidates << QDir(home).filePath(QStringLiteral("bin/") + fileName);
#else
        candidates << QDir(home).filePath(QStringLiteral("lib/") + fileName);
#endif
        candidates << QDir(home).filePath(fileName);
    }
    candidates << fileName;
    // Duplicates are dropped and the first place is kept, so one search never tries the same path
    // twice.
    candidates.removeDuplicates();
    return candidates;
}

ClientLibrary loadClientLibrary(const QStringList& candidates)
{
    QStringList failures;
    for (const QString& candidate : candidates) {
        // Each candidate gets its own QLibrary, so the failure of one leaves nothing behind for
        // the next.
        auto library = std::make_unique<QLibrary>(candidate);
        if (!library->load()) {
            failures << QStringLiteral("  %1: %2").arg(candidate, library->errorString());
            continue;
        }
        // A fresh ClientLibrary for each candidate keeps function pointers from a rejected library
        // out of the result.
        ClientLibrary loaded;
        const QStringList missing = resolveFunctions(*library, loaded.api);
        if (missing.isEmpty()) {
            loaded.library = std::move(library);
            return loaded;
        }
        failures << QStringLiteral("  %1: loaded, but it lacks the function%2 %3")
                        .arg(library->fileName(), missing.size() > 1 ? QStringLiteral("s") : QString(),
                            missing.join(QStringLiteral(", ")));
        // A library that loads but lacks functions is unloaded before the next place is tried.
        library->unload();
    }
    // Reached only when every candidate has failed. Each failure line names the place and the
    // reason, such as the loader's own error text or the missing functions.
    throw DatabaseError(QStringLiteral(
        "The Oracle client library (%1, version 12.1 or later) could not be loaded. Looked for:\n%2\n"
        "Install the Oracle Instant Client (Basic or Basic Light package) or a full Oracle client, "
        "then name the library file or its folder in conf.ini, section [App], key OracleClientLibrary, "
        "or set ORACLE_HOME, or add the client's folder to the system's library path "
        "(ldconfig or LD_LIBRARY_PATH on Linux, PATH on Windows).")
                            .arg(clientLibraryFileName(), failures.join(QLatin1Char('\n'))));
}

const OciFunctions& clientLibrary()
{
    // A function-local static, so once loaded the library and its pointers stay for the life of
    // the process and the returned reference stays valid.
    static ClientLibrary loaded;
    if (!loaded.library) {
        const QString home = oracleHomeSource().value(QStringLiteral("ORACLE_HOME"));
        // If loadClientLibrary throws, loaded keeps no library, so the next call searches again
        // and reads the setting and ORACLE_HOME anew.
        loaded = loadClientLibrary(clientLibraryCandidates(configuration().oracleClientLibrary, home));
    }
    return loaded.api;
}

} // namespace dac::oci
