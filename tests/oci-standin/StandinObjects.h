#pragma once

// The handles and descriptors of the stand-in client library, and the strict checks every call
// makes on them. A handle stays known after it is freed (its content is dropped), so that a
// later use is reported as a use after free instead of reading freed memory.

#include "tests/oci-standin/OciDefinitions.h"
#include "tests/oci-standin/StandinDatabase.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ocistandin {

// Reports a use of the interface that the real client would tolerate or punish later, on
// standard error, and ends the process: a test that meets it fails.
[[noreturn]] void misuse(const char* function, const std::string& what);

struct Environment;

struct Object {
    Object(ub4 type, Environment* env) : type(type), env(env) {}
    virtual ~Object() = default;
    ub4 type;
    Environment* env;
    bool alive = true;
};

struct ErrorRecord {
    sb4 code = 0;
    std::string text; // "ORA-nnnnn: ...\n"
};

struct Environment : Object {
    Environment() : Object(kEnvHandle, this) {}
    ErrorRecord record;
};

struct ErrorHandle : Object {
    using Object::Object;
    ErrorRecord record;
};

struct Session;

struct Server : Object {
    using Object::Object;
    std::shared_ptr<Database> database;
    Session* session = nullptr; // the session begun over it
};

struct Session : Object {
    using Object::Object;
    std::string userName;
    std::string password;
    bool userNameSet = false;
    Server* server = nullptr; // while the session is begun
};

struct ServiceContext : Object {
    using Object::Object;
    Server* server = nullptr;
    Session* session = nullptr;
};

struct Lob : Object {
    using Object::Object;
    bool initialized = false; // holds a value (fetched, assigned or a temporary)
    bool temporary = false;
    bool character = false;
    ub1 form = kFormImplicit;
    std::shared_ptr<const std::string> value; // fetched and assigned locators share their value
    std::string buffer;                       // a temporary's own content
    Session* session = nullptr;               // the session of a temporary
    // Where the last read of a character LOB ended: character and byte positions (0-based).
    ub8 cachedCharacter = 0;
    ub8 cachedByte = 0;

    const std::string& content() const { return temporary ? buffer : *value; }
};

struct Rowid : Object {
    using Object::Object;
    bool set = false;
    long long rowid = 0;
};

struct Statement;

struct Bind : Object {
    using Object::Object;
    Statement* statement = nullptr;
    std::string name; // upper case, without the colon
    void* value = nullptr;
    sb8 size = 0;
    ub2 dataType = 0;
    sb2* indicator = nullptr;
    ub4* length = nullptr;
    ub1 form = kFormImplicit;
};

struct Define : Object {
    using Object::Object;
    Statement* statement = nullptr;
    ub4 position = 0;
    void* value = nullptr;
    sb8 size = 0;
    ub2 dataType = 0;
    sb2* indicator = nullptr;
    ub4* length = nullptr;
    ub2* code = nullptr;
    bool dynamic = false;
};

struct Param : Object {
    using Object::Object;
    Statement* statement = nullptr;
    ub4 position = 0;
};

// The piece protocol of one row's LONG and LONG RAW columns.
struct PieceState {
    bool active = false;       // the row waits for the pieces of its dynamic columns
    size_t row = 0;
    std::vector<Define*> columns;
    size_t column = 0;         // the column asked for
    size_t offset = 0;         // bytes of its value already handed out
    bool asked = false;        // OCI_NEED_DATA returned, OCIStmtGetPieceInfo may follow
    bool bufferGiven = false;  // OCIStmtSetPieceInfo gave the buffer for the next call
    void* buffer = nullptr;
    ub4* length = nullptr;
    sb2* indicator = nullptr;
    ub2* code = nullptr;
    bool truncated = false;    // a scalar column of the row was truncated
};

struct Statement : Object {
    using Object::Object;
    ServiceContext* service = nullptr;
    std::string text;
    ub2 statementType = kStmtUnknown;
    ub4 prefetch = 1;
    std::map<std::string, Bind*> binds;
    std::map<ub4, Define*> defines;
    std::vector<Param*> params;
    bool executed = false;
    Result result;
    size_t nextRow = 0;
    bool exhausted = false;    // OCI_NO_DATA was returned or the cursor was cancelled
    ub4 rowCount = 0;
    long long lastRowid = 0;
    bool hasRowid = false;
    PieceState pieces;
};

void registerObject(std::unique_ptr<Object> object);

// Makes and registers a new object.
template <class T, class... Args>
T* create(Args&&... args)
{
    auto object = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = object.get();
    registerObject(std::move(object));
    return raw;
}

// The live object at pointer, of the given type; misuse otherwise (never allocated, freed, of
// another type). A null pointer is misuse too.
Object& live(const char* function, const void* pointer, ub4 type);
template <class T>
T& expect(const char* function, const void* pointer, ub4 type)
{
    return static_cast<T&>(live(function, pointer, type));
}
// The live object at pointer whatever its type, or null when it is none.
Object* find(const void* pointer);

// Frees an object: it stays known as freed. Objects it owns go with it.
void release(Object& object);
// The live objects that belong to the environment, other than itself.
std::vector<Object*> childrenOf(const Environment& env);

const char* typeName(ub4 type);

} // namespace ocistandin
