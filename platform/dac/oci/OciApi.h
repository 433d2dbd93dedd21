// Our declarations of the part of the Oracle Call Interface that the oci backend uses.
#pragma once

// Our own declarations of the part of the Oracle Call Interface (OCI) that the oci backend uses:
// the scalar types, the opaque handle types, the constants and the functions, each written once
// here. The client library is loaded at run time (OciLibrary.h); nothing of Oracle is needed
// to build the program.

#include <cstddef>
#include <cstdint>

namespace dac::oci {

// Scalar types of the interface.
using ub1 = std::uint8_t;
using sb1 = std::int8_t;
using ub2 = std::uint16_t;
using sb2 = std::int16_t;
using ub4 = std::uint32_t;
using sb4 = std::int32_t;
using ub8 = std::uint64_t; // oraub8
using sb8 = std::int64_t;
using sword = int;
using OraText = unsigned char;
using boolean = int;
using OCIDuration = ub2;

// Opaque handles and descriptors.
struct OCIEnv;
struct OCIError;
struct OCISvcCtx;
struct OCIServer;
struct OCISession;
struct OCIStmt;
struct OCIBind;
struct OCIDefine;
struct OCIParam;
struct OCILobLocator;
struct OCIRowid;
struct OCISnapshot;

// Return codes.
inline constexpr sword OCI_SUCCESS = 0;
inline constexpr sword OCI_SUCCESS_WITH_INFO = 1;
inline constexpr sword OCI_NO_DATA = 100;
inline constexpr sword OCI_ERROR = -1;
inline constexpr sword OCI_INVALID_HANDLE = -2;
inline constexpr sword OCI_NEED_DATA = 99;
inline constexpr sword OCI_STILL_EXECUTING = -3123;

// Modes and flags.
inline constexpr ub4 OCI_DEFAULT = 0x00000000;
inline constexpr ub4 OCI_THREADED = 0x00000001;
inline constexpr ub4 OCI_COMMIT_ON_SUCCESS = 0x00000020; // OCIStmtExecute
inline constexpr ub4 OCI_DYNAMIC_FETCH = 0x00000002;     // OCIDefineByPos2: piecewise fetch
inline constexpr ub4 OCI_NTV_SYNTAX = 1;                 // OCIStmtPrepare2 language
inline constexpr ub2 OCI_FETCH_NEXT = 0x00000002;        // OCIStmtFetch2 orientation
inline constexpr ub4 OCI_CRED_RDBMS = 1;                 // OCISessionBegin credentials

// OCISessionBegin modes of the administrative privileges.
inline constexpr ub4 OCI_SYSDBA = 0x00000002;
inline constexpr ub4 OCI_SYSOPER = 0x00000004;
inline constexpr ub4 OCI_SYSASM = 0x00008000;
inline constexpr ub4 OCI_SYSBKP = 0x00020000;
inline constexpr ub4 OCI_SYSDGD = 0x00040000;
inline constexpr ub4 OCI_SYSKMT = 0x00080000;

// Handle types.
inline constexpr ub4 OCI_HTYPE_ENV = 1;
inline constexpr ub4 OCI_HTYPE_ERROR = 2;
inline constexpr ub4 OCI_HTYPE_SVCCTX = 3;
inline constexpr ub4 OCI_HTYPE_STMT = 4;
inline constexpr ub4 OCI_HTYPE_BIND = 5;
inline constexpr ub4 OCI_HTYPE_DEFINE = 6;
inline constexpr ub4 OCI_HTYPE_SERVER = 8;
inline constexpr ub4 OCI_HTYPE_SESSION = 9;

// Descriptor types.
inline constexpr ub4 OCI_DTYPE_LOB = 50;
inline constexpr ub4 OCI_DTYPE_PARAM = 53;
inline constexpr ub4 OCI_DTYPE_ROWID = 54;
inline constexpr ub4 OCI_DTYPE_FILE = 56;

// Attributes. Several share a number; the handle type tells them apart.
inline constexpr ub4 OCI_ATTR_DATA_SIZE = 1;     // parameter: ub2, bytes
inline constexpr ub4 OCI_ATTR_DATA_TYPE = 2;     // parameter: ub2, type code
inline constexpr ub4 OCI_ATTR_NAME = 4;          // parameter: OraText*, length ub4
inline constexpr ub4 OCI_ATTR_PRECISION = 5;     // parameter: sb2
inline constexpr ub4 OCI_ATTR_SCALE = 6;         // parameter: sb1
inline constexpr ub4 OCI_ATTR_SERVER = 6;        // service context: OCIServer*
inline constexpr ub4 OCI_ATTR_SESSION = 7;       // service context: OCISession*
inline constexpr ub4 OCI_ATTR_ROW_COUNT = 9;     // statement: ub4
inline constexpr ub4 OCI_ATTR_PREFETCH_ROWS = 11; // statement: ub4
inline constexpr ub4 OCI_ATTR_PARAM_COUNT = 18;  // statement: ub4
inline constexpr ub4 OCI_ATTR_ROWID = 19;        // statement: OCIRowid* (the caller's descriptor)
inline constexpr ub4 OCI_ATTR_USERNAME = 22;     // session: OraText*
inline constexpr ub4 OCI_ATTR_PASSWORD = 23;     // session: OraText*
inline constexpr ub4 OCI_ATTR_STMT_TYPE = 24;    // statement: ub2
inline constexpr ub4 OCI_ATTR_CHARSET_FORM = 32; // parameter, bind: ub1
inline constexpr ub4 OCI_ATTR_CHAR_SIZE = 286;   // parameter: ub2, characters

// Statement types (OCI_ATTR_STMT_TYPE).
inline constexpr ub2 OCI_STMT_SELECT = 1;
inline constexpr ub2 OCI_STMT_UPDATE = 2;
inline constexpr ub2 OCI_STMT_DELETE = 3;
inline constexpr ub2 OCI_STMT_INSERT = 4;
inline constexpr ub2 OCI_STMT_CREATE = 5;
inline constexpr ub2 OCI_STMT_DROP = 6;
inline constexpr ub2 OCI_STMT_ALTER = 7;
inline constexpr ub2 OCI_STMT_BEGIN = 8;
inline constexpr ub2 OCI_STMT_DECLARE = 9;
inline constexpr ub2 OCI_STMT_CALL = 10;
inline constexpr ub2 OCI_STMT_MERGE = 16;

// Data type codes: those a describe reports and the external types of binds and defines.
inline constexpr ub2 SQLT_CHR = 1;            // VARCHAR2, NVARCHAR2
inline constexpr ub2 SQLT_NUM = 2;            // NUMBER, FLOAT
inline constexpr ub2 SQLT_INT = 3;            // signed integer, 8 bytes used here
inline constexpr ub2 SQLT_FLT = 4;            // floating point, a C double here
inline constexpr ub2 SQLT_LNG = 8;            // LONG
inline constexpr ub2 SQLT_VCS = 9;            // VARCHAR
inline constexpr ub2 SQLT_RID = 11;           // ROWID
inline constexpr ub2 SQLT_DAT = 12;           // DATE, 7 bytes
inline constexpr ub2 SQLT_BFLOAT = 21;        // BINARY_FLOAT (external)
inline constexpr ub2 SQLT_BDOUBLE = 22;       // BINARY_DOUBLE (external)
inline constexpr ub2 SQLT_BIN = 23;           // RAW
inline constexpr ub2 SQLT_LBI = 24;           // LONG RAW
inline constexpr ub2 SQLT_ROWID_INTERNAL = 69; // ROWID as the dictionary numbers it
inline constexpr ub2 SQLT_AFC = 96;           // CHAR, NCHAR
inline constexpr ub2 SQLT_IBFLOAT = 100;      // BINARY_FLOAT
inline constexpr ub2 SQLT_IBDOUBLE = 101;     // BINARY_DOUBLE
inline constexpr ub2 SQLT_RDD = 104;          // ROWID descriptor, UROWID
inline constexpr ub2 SQLT_NTY = 108;          // named object type (XMLTYPE, ...)
inline constexpr ub2 SQLT_REF = 110;
inline constexpr ub2 SQLT_CLOB = 112;         // CLOB, NCLOB
inline constexpr ub2 SQLT_BLOB = 113;
inline constexpr ub2 SQLT_BFILEE = 114;       // BFILE
inline constexpr ub2 SQLT_RSET = 116;         // cursor
inline constexpr ub2 SQLT_TIMESTAMP_INTERNAL = 180;
inline constexpr ub2 SQLT_TIMESTAMP_TZ_INTERNAL = 181;
inline constexpr ub2 SQLT_INTERVAL_YM_INTERNAL = 182;
inline constexpr ub2 SQLT_INTERVAL_DS_INTERNAL = 183;
inline constexpr ub2 SQLT_TIMESTAMP = 187;
inline constexpr ub2 SQLT_TIMESTAMP_TZ = 188;
inline constexpr ub2 SQLT_INTERVAL_YM = 189;
inline constexpr ub2 SQLT_INTERVAL_DS = 190;
inline constexpr ub2 SQLT_UROWID_INTERNAL = 208;
inline constexpr ub2 SQLT_TIMESTAMP_LTZ_INTERNAL = 231;
inline constexpr ub2 SQLT_TIMESTAMP_LTZ = 232;
inline constexpr ub2 SQLT_BOL = 252;          // BOOLEAN

// Character set forms and the character set of the environment.
inline constexpr ub1 SQLCS_IMPLICIT = 1; // the database character set
inline constexpr ub1 SQLCS_NCHAR = 2;    // the national character set
inline constexpr ub2 AL32UTF8_CHARSET_ID = 873;

// Large objects.
inline constexpr ub1 OCI_ONE_PIECE = 0;
inline constexpr ub1 OCI_FIRST_PIECE = 1;
inline constexpr ub1 OCI_NEXT_PIECE = 2;
inline constexpr ub1 OCI_LAST_PIECE = 3;
inline constexpr ub1 OCI_TEMP_BLOB = 1;
inline constexpr ub1 OCI_TEMP_CLOB = 2;
inline constexpr OCIDuration OCI_DURATION_SESSION = 10;
inline constexpr ub1 OCI_FILE_READONLY = 1;

// The functions, as pointers resolved by name from the client library. Callback parameters
// are declared as plain pointers: the backend always passes null.
struct OciFunctions {
    sword (*OCIEnvNlsCreate)(OCIEnv** envhpp, ub4 mode, void* ctxp, void* malocfp, void* ralocfp,
        void* mfreefp, size_t xtramemSize, void** usrmempp, ub2 charset, ub2 ncharset) = nullptr;
    sword (*OCIHandleAlloc)(const void* parenth, void** hndlpp, ub4 type, size_t xtramemSize,
        void** usrmempp) = nullptr;
    sword (*OCIHandleFree)(void* hndlp, ub4 type) = nullptr;
    sword (*OCIDescriptorAlloc)(const void* parenth, void** descpp, ub4 type, size_t xtramemSize,
        void** usrmempp) = nullptr;
    sword (*OCIDescriptorFree)(void* descp, ub4 type) = nullptr;
    sword (*OCIAttrGet)(const void* trgthndlp, ub4 trghndltyp, void* attributep, ub4* sizep,
        ub4 attrtype, OCIError* errhp) = nullptr;
    sword (*OCIAttrSet)(void* trgthndlp, ub4 trghndltyp, void* attributep, ub4 size, ub4 attrtype,
        OCIError* errhp) = nullptr;
    sword (*OCIErrorGet)(void* hndlp, ub4 recordno, OraText* sqlstate, sb4* errcodep, OraText* bufp,
        ub4 bufsiz, ub4 type) = nullptr;
    sword (*OCIServerAttach)(OCIServer* srvhp, OCIError* errhp, const OraText* dblink,
        sb4 dblinkLength, ub4 mode) = nullptr;
    sword (*OCIServerDetach)(OCIServer* srvhp, OCIError* errhp, ub4 mode) = nullptr;
    sword (*OCISessionBegin)(OCISvcCtx* svchp, OCIError* errhp, OCISession* usrhp, ub4 credt,
        ub4 mode) = nullptr;
    sword (*OCISessionEnd)(OCISvcCtx* svchp, OCIError* errhp, OCISession* usrhp, ub4 mode) = nullptr;
    sword (*OCIServerVersion)(void* hndlp, OCIError* errhp, OraText* bufp, ub4 bufsz,
        ub1 hndltype) = nullptr;
    sword (*OCIStmtPrepare2)(OCISvcCtx* svchp, OCIStmt** stmthp, OCIError* errhp,
        const OraText* stmttext, ub4 stmtLength, const OraText* key, ub4 keyLength, ub4 language,
        ub4 mode) = nullptr;
    sword (*OCIStmtRelease)(OCIStmt* stmthp, OCIError* errhp, const OraText* key, ub4 keyLength,
        ub4 mode) = nullptr;
    sword (*OCIStmtExecute)(OCISvcCtx* svchp, OCIStmt* stmtp, OCIError* errhp, ub4 iters,
        ub4 rowoff, const OCISnapshot* snapIn, OCISnapshot* snapOut, ub4 mode) = nullptr;
    sword (*OCIStmtFetch2)(OCIStmt* stmthp, OCIError* errhp, ub4 nrows, ub2 orientation,
        sb4 fetchOffset, ub4 mode) = nullptr;
    sword (*OCIStmtGetPieceInfo)(OCIStmt* stmtp, OCIError* errhp, void** hndlpp, ub4* typep,
        ub1* inOutp, ub4* iterp, ub4* idxp, ub1* piecep) = nullptr;
    sword (*OCIStmtSetPieceInfo)(void* hndlp, ub4 type, OCIError* errhp, const void* bufp,
        ub4* alenp, ub1 piece, const void* indp, ub2* rcodep) = nullptr;
    sword (*OCIParamGet)(const void* hndlp, ub4 htype, OCIError* errhp, void** parmdpp,
        ub4 pos) = nullptr;
    sword (*OCIDefineByPos2)(OCIStmt* stmtp, OCIDefine** defnpp, OCIError* errhp, ub4 position,
        void* valuep, sb8 valueSize, ub2 dty, void* indp, ub4* rlenp, ub2* rcodep,
        ub4 mode) = nullptr;
    sword (*OCIBindByName2)(OCIStmt* stmtp, OCIBind** bindpp, OCIError* errhp,
        const OraText* placeholder, sb4 placeholderLength, void* valuep, sb8 valueSize, ub2 dty,
        void* indp, ub4* alenp, ub2* rcodep, ub4 maxarrLength, ub4* curelep, ub4 mode) = nullptr;
    sword (*OCITransCommit)(OCISvcCtx* svchp, OCIError* errhp, ub4 flags) = nullptr;
    sword (*OCITransRollback)(OCISvcCtx* svchp, OCIError* errhp, ub4 flags) = nullptr;
    sword (*OCILobGetLength2)(OCISvcCtx* svchp, OCIError* errhp, OCILobLocator* locp,
        ub8* lenp) = nullptr;
    sword (*OCILobRead2)(OCISvcCtx* svchp, OCIError* errhp, OCILobLocator* locp, ub8* byteAmtp,
        ub8* charAmtp, ub8 offset, void* bufp, ub8 bufl, ub1 piece, void* ctxp, void* cbfp,
        ub2 csid, ub1 csfrm) = nullptr;
    sword (*OCILobWriteAppend2)(OCISvcCtx* svchp, OCIError* errhp, OCILobLocator* lobp,
        ub8* byteAmtp, ub8* charAmtp, void* bufp, ub8 bufl, ub1 piece, void* ctxp, void* cbfp,
        ub2 csid, ub1 csfrm) = nullptr;
    sword (*OCILobCreateTemporary)(OCISvcCtx* svchp, OCIError* errhp, OCILobLocator* locp,
        ub2 csid, ub1 csfrm, ub1 lobtype, boolean cache, OCIDuration duration) = nullptr;
    sword (*OCILobFreeTemporary)(OCISvcCtx* svchp, OCIError* errhp, OCILobLocator* locp) = nullptr;
    sword (*OCILobLocatorAssign)(OCISvcCtx* svchp, OCIError* errhp, const OCILobLocator* srcLocp,
        OCILobLocator** dstLocpp) = nullptr;
    sword (*OCILobFileOpen)(OCISvcCtx* svchp, OCIError* errhp, OCILobLocator* filep,
        ub1 mode) = nullptr;
    sword (*OCILobFileClose)(OCISvcCtx* svchp, OCIError* errhp, OCILobLocator* filep) = nullptr;
    sword (*OCIRowidToChar)(OCIRowid* rowidDesc, OraText* outbfp, ub2* outbflp,
        OCIError* errhp) = nullptr;
};

} // namespace dac::oci
