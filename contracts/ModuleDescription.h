#pragma once
// A contract module as generated from its description file: its interfaces, its data types (each
// type followed by its element class), arrays, enumerations and string types, and the registration
// calls it makes at load, in order. All of it is static data.

#include "contracts/RegistrationStep.h"

#include <cstddef>

namespace zarno::contracts {

struct ModuleDescription
{
    const char* name;
    const soap::InterfaceInfo* interfaces;
    std::size_t interfaceCount;
    const soap::ClassInfo* classes;
    std::size_t classCount;
    const soap::ArrayInfo* arrays;
    std::size_t arrayCount;
    const soap::EnumInfo* enums;
    std::size_t enumCount;
    const soap::AliasInfo* aliases;
    std::size_t aliasCount;
    const RegistrationStep* steps;
    std::size_t stepCount;
};

} // namespace zarno::contracts
