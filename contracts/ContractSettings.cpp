/*
 * Reads two deployment values from the environment and expands description texts starting with
 * "@ravex" or "@pamcard" into the configured namespaces.
 */
#include "contracts/ContractSettings.h"

#include <cstdlib>
#include <cstring>

namespace zarno::contracts {

namespace {

void readVariable(const char* name, std::string& target)
{
    const char* value = std::getenv(name);
    // A variable that is set but empty leaves the default in place.
    if (value && *value)
        target = value;
}

bool startsWith(const char* text, const char* prefix, std::size_t& length)
{
    length = std::strlen(prefix);
    return std::strncmp(text, prefix, length) == 0;
}

} // namespace

ContractSettings ContractSettings::fromEnvironment()
{
    ContractSettings settings;
    readVariable("ZARNO_RAVEX_HOST", settings.ravexHost);
    readVariable("ZARNO_PAMCARD_NAMESPACE", settings.pamCardNamespace);
    return settings;
}

std::string ContractSettings::ravexNamespace() const
{
    return "http://" + ravexHost + "/sivirafull/Service.asmx";
}

std::string ContractSettings::resolve(const char* text) const
{
    std::size_t length = 0;
    if (startsWith(text, "@ravex", length))
        return ravexNamespace() + (text + length);
    if (startsWith(text, "@pamcard", length))
        return pamCardNamespace + (text + length);
    return text;
}

} // namespace zarno::contracts
