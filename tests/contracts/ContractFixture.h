/*
 * Gives tests one shared set of contract registries, built with fixed host and namespace settings.
 * It also provides a class lookup that throws an exception naming the module and class when the
 * class is missing, so callers get a reference and never test for null.
 */
#pragma once
// Registries filled by registerAll() once for a test program, with fixed settings.

#include "contracts/ContractRegistration.h"
#include "platform/soap/TInvokableClassRegistry.h"
#include "platform/soap/TRemotableTypeRegistry.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace contractfixture {

inline zarno::contracts::ContractSettings settings()
{
    zarno::contracts::ContractSettings s;
    s.ravexHost = "ravex.example";
    s.pamCardNamespace = "http://pamcard.example/ws";
    return s;
}

struct Registries
{
    zarno::soap::TInvokableClassRegistry interfaces;
    zarno::soap::TRemotableTypeRegistry types;
    Registries() { zarno::contracts::registerAll(interfaces, types, settings()); }
};

inline const Registries& registries()
{
    // A function-local static, so registration runs on the first call only and every later call
    // shares the same registries.
    static const Registries instance;
    return instance;
}

inline const zarno::soap::ClassInfo& classOf(std::string_view module, std::string_view name)
{
    const zarno::soap::ClassInfo* type = registries().types.findClass(module, name);
    if (!type)
        throw std::runtime_error("no class " + std::string(module) + "." + std::string(name));
    return *type;
}

} // namespace contractfixture
