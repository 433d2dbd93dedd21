#include "platform/dac/sqlite/OracleCompatibility.h"

#include "platform/dac/sqlite/SqliteDatabase.h"

namespace dac::sqlite {

void installOracleCompatibility(Database&)
{
}

} // namespace dac::sqlite
