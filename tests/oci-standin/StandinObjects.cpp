#include "tests/oci-standin/StandinObjects.h"

#include <cstdio>
#include <cstdlib>
#include <unordered_map>

namespace ocistandin {

namespace {

// Every object ever made, by address; freed ones stay with alive false.
std::unordered_map<const void*, std::unique_ptr<Object>>& registry()
{
    // A function-local static, so the map exists on first use whatever the order of static
    // initialisation; since entries are never erased, a freed object's memory stays allocated and
    // its address cannot come back as a new handle.
    static std::unordered_map<const void*, std::unique_ptr<Object>> objects;
    return objects;
}

// Drops what a freed object holds; the shell stays known.
void dropContent(Object& object)
{
    object.alive = false;
    if (object.type == kLobDescriptor || object.type == kFileDescriptor) {
        auto& lob = static_cast<Lob&>(object);
        lob.value.reset();
        // Swapping with an empty string gives up the buffer's capacity, which clear() would keep.
        std::string().swap(lob.buffer);
    } else if (object.type == kStatementHandle) {
        auto& statement = static_cast<Statement&>(object);
        statement.result = Result();
    } else if (object.type == kServerHandle) {
        // Drops only this server's share of the Database; the connection closes when its last
        // owner lets go.
        static_cast<Server&>(object).database.reset();
    }
}

} // namespace

void misuse(const char* function, const std::string& what)
{
    std::fprintf(stderr, "\nOCI stand-in: misuse in %s: %s\n", function, what.c_str());
    std::fflush(stderr);
    std::abort();
}

const char* typeName(ub4 type)
{
    switch (type) {
    case kEnvHandle:
        return "environment handle";
    case kErrorHandle:
        return "error handle";
    case kServiceHandle:
        return "service context handle";
    case kStatementHandle:
        return "statement handle";
    case kBindHandle:
        return "bind handle";
    case kDefineHandle:
        return "define handle";
    case kServerHandle:
        return "server handle";
    case kSessionHandle:
        return "session handle";
    case kLobDescriptor:
        return "LOB locator";
    case kParamDescriptor:
        return "parameter descriptor";
    case kRowidDescriptor:
        return "ROWID descriptor";
    case kFileDescriptor:
        return "BFILE locator";
    default:
        return "unknown handle type";
    }
}

void registerObject(std::unique_ptr<Object> object)
{
    const void* key = object.get();
    registry()[key] = std::move(object);
}

Object* find(const void* pointer)
{
    const auto it = registry().find(pointer);
    // Unknown and freed pointers both give null here, unlike live, which reports them differently.
    return it == registry().end() || !it->second->alive ? nullptr : it->second.get();
}

Object& live(const char* function, const void* pointer, ub4 type)
{
    if (!pointer)
        misuse(function, std::string("a null pointer where a ") + typeName(type) + " belongs");
    const auto it = registry().find(pointer);
    if (it == registry().end())
        misuse(function, std::string("a pointer that is no handle where a ") + typeName(type) + " belongs");
    Object& object = *it->second;
    // The freed check comes before the type check, so the message names the object's own type.
    if (!object.alive)
        misuse(function, std::string("a ") + typeName(object.type) + " used after it was freed");
    if (object.type != type)
        misuse(function, std::string("a ") + typeName(object.type) + " passed as a " + typeName(type));
    return object;
}

void release(Object& object)
{
    // Releasing twice does nothing, so an object freed directly and again through its statement is
    // handled only once.
    if (!object.alive)
        return;
    if (object.type == kStatementHandle) {
        auto& statement = static_cast<Statement&>(object);
        // The children stay in the registry as freed shells; only the statement's maps of them are
        // emptied below.
        for (auto& [name, bind] : statement.binds)
            release(*bind);
        for (auto& [position, define] : statement.defines)
            release(*define);
        for (Param* param : statement.params)
            release(*param);
        statement.binds.clear();
        statement.defines.clear();
        statement.params.clear();
    }
    dropContent(object);
}

std::vector<Object*> childrenOf(const Environment& env)
{
    std::vector<Object*> children;
    // Walks every object ever made, freed ones included, in no fixed order.
    for (auto& [key, object] : registry()) {
        // An environment's env points to itself, so it is excluded by address.
        if (object->alive && object->env == &env && object.get() != &env)
            children.push_back(object.get());
    }
    return children;
}

} // namespace ocistandin
