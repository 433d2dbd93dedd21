// The current settings of the data-access layer.
#include "platform/dac/Configuration.h"

namespace dac {

namespace {

Configuration& current()
{
    static Configuration settings;
    return settings;
}

} // namespace

void configure(const Configuration& settings)
{
    current() = settings;
}

const Configuration& configuration()
{
    return current();
}

} // namespace dac
