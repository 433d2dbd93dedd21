#pragma once

// The scalar types and numbers of the Oracle Call Interface that the stand-in answers to, as
// the interface's public documentation gives them. Kept apart from the program's own
// declarations on purpose: a wrong number on either side then shows as a failing test.

#include <cstddef>
#include <cstdint>

namespace ocistandin {

using ub1 = std::uint8_t;
using sb1 = std::int8_t;
using ub2 = std::uint16_t;
using sb2 = std::int16_t;
using ub4 = std::uint32_t;
using sb4 = std::int32_t;
using ub8 = std::uint64_t;
using sb8 = std::int64_t;
using sword = int;
using OraText = unsigned char;
using boolean = int;

// Return codes.
constexpr sword kSuccess = 0;
constexpr sword kSuccessWithInfo = 1;
constexpr sword kNoData = 100;
constexpr sword kError = -1;
constexpr sword kInvalidHandle = -2;
constexpr sword kNeedData = 99;

// Modes.
constexpr ub4 kDefault = 0;
constexpr ub4 kThreaded = 0x1;
constexpr ub4 kObject = 0x2;
constexpr ub4 kDescribeOnly = 0x10;
constexpr ub4 kCommitOnSuccess = 0x20;
constexpr ub4 kDynamicFetch = 0x2;
constexpr ub4 kNativeSyntax = 1;
constexpr ub2 kFetchNext = 0x2;
constexpr ub4 kCredentialsRdbms = 1;
constexpr ub4 kSysdba = 0x2;
constexpr ub4 kSysoper = 0x4;
constexpr ub4 kSysasm = 0x8000;
constexpr ub4 kSysbackup = 0x20000;
constexpr ub4 kSysdg = 0x40000;
constexpr ub4 kSyskm = 0x80000;

// Handle and descriptor types.
constexpr ub4 kEnvHandle = 1;
constexpr ub4 kErrorHandle = 2;
constexpr ub4 kServiceHandle = 3;
constexpr ub4 kStatementHandle = 4;
constexpr ub4 kBindHandle = 5;
constexpr ub4 kDefineHandle = 6;
constexpr ub4 kServerHandle = 8;
constexpr ub4 kSessionHandle = 9;
constexpr ub4 kLobDescriptor = 50;
constexpr ub4 kParamDescriptor = 53;
constexpr ub4 kRowidDescriptor = 54;
constexpr ub4 kFileDescriptor = 56;

// Attributes (the handle type tells those of the same number apart).
constexpr ub4 kAttrDataSize = 1;
constexpr ub4 kAttrDataType = 2;
constexpr ub4 kAttrName = 4;
constexpr ub4 kAttrPrecision = 5;
constexpr ub4 kAttrScale = 6;
constexpr ub4 kAttrServer = 6;
constexpr ub4 kAttrSession = 7;
constexpr ub4 kAttrRowCount = 9;
constexpr ub4 kAttrPrefetchRows = 11;
constexpr ub4 kAttrParamCount = 18;
constexpr ub4 kAttrRowid = 19;
constexpr ub4 kAttrUserName = 22;
constexpr ub4 kAttrPassword = 23;
constexpr ub4 kAttrStatementType = 24;
constexpr ub4 kAttrCharsetForm = 32;
constexpr ub4 kAttrCharSize = 286;

// Statement types.
constexpr ub2 kStmtUnknown = 0;
constexpr ub2 kStmtSelect = 1;
constexpr ub2 kStmtUpdate = 2;
constexpr ub2 kStmtDelete = 3;
constexpr ub2 kStmtInsert = 4;
constexpr ub2 kStmtCreate = 5;
constexpr ub2 kStmtDrop = 6;
constexpr ub2 kStmtAlter = 7;
constexpr ub2 kStmtBegin = 8;
constexpr ub2 kStmtDeclare = 9;
constexpr ub2 kStmtCall = 10;
constexpr ub2 kStmtMerge = 16;

// Data types.
constexpr ub2 kChr = 1;
constexpr ub2 kNum = 2;
constexpr ub2 kInt = 3;
constexpr ub2 kFlt = 4;
constexpr ub2 kLng = 8;
constexpr ub2 kDat = 12;
constexpr ub2 kBin = 23;
constexpr ub2 kLbi = 24;
constexpr ub2 kAfc = 96;
constexpr ub2 kIbFloat = 100;
constexpr ub2 kIbDouble = 101;
constexpr ub2 kRdd = 104;
constexpr ub2 kClob = 112;
constexpr ub2 kBlob = 113;
constexpr ub2 kBfile = 114;
constexpr ub2 kTimestamp = 187;
constexpr ub2 kTimestampTz = 188;
constexpr ub2 kTimestampLtz = 232;

// Character set forms, the one character set imitated, piece and LOB constants.
constexpr ub1 kFormImplicit = 1;
constexpr ub1 kFormNchar = 2;
constexpr ub2 kAl32Utf8 = 873;
constexpr ub1 kOnePiece = 0;
constexpr ub1 kFirstPiece = 1;
constexpr ub1 kNextPiece = 2;
constexpr ub1 kParamOut = 2;
constexpr ub1 kTempBlob = 1;
constexpr ub1 kTempClob = 2;
constexpr ub2 kDurationSession = 10;

} // namespace ocistandin
