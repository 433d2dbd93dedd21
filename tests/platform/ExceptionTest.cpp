/*
 * Checks that raiseWithContext rethrows an exception of the same class with the given prefix and
 * suffix around its message, keeping a DatabaseError's code. A plain std::runtime_error comes back
 * as an Exception, and SilentAbort keeps its message unchanged.
 */
#include "platform/Exception.h"
#include "platform/dac/DatabaseError.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Passes only when the rethrown exception is caught as Raised; any other class falls into catch
// (...) and then reaches FAIL.
template <typename Raised>
void expectContextKeepsTheClass(const std::exception& original, const std::function<void(const Raised&)>& check)
{
    try {
        raiseWithContext(original, QStringLiteral("Before. "), QStringLiteral(" (after)"));
    } catch (const Raised& e) {
        check(e);
        // Returning here is what keeps the FAIL below from running.
        return;
    } catch (...) {
    }
    FAIL() << "another class was raised for " << original.what();
}

TEST(RaiseWithContext, KeepsTheClassAndCodeAndAddsTheContext)
{
    expectContextKeepsTheClass<dac::DatabaseError>(dac::DatabaseError(QStringLiteral("ORA-00942: no table"), 942),
                                                   [](const dac::DatabaseError& e) {
                                                       EXPECT_EQ(e.message(), QStringLiteral("Before. ORA-00942: no table (after)"));
                                                       EXPECT_EQ(e.code(), 942);
                                                   });
    expectContextKeepsTheClass<FileError>(FileError(QStringLiteral("Cannot open")), [](const FileError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Before. Cannot open (after)"));
    });
    expectContextKeepsTheClass<SilentAbort>(SilentAbort(), [](const SilentAbort& e) {
        EXPECT_EQ(e.message(), SilentAbort().message());
    });
    expectContextKeepsTheClass<Exception>(std::runtime_error("plain"), [](const Exception& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Before. plain (after)"));
    });
}

} // namespace
