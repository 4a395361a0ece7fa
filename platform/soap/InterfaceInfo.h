#pragma once
// Description of an invokable service interface: its name, GUID and operations in slot order.
// Namespace, encoding, action pattern and options are what its module registers for it.

#include "platform/soap/OperationInfo.h"

#include <cstddef>

namespace zarno::soap {

struct InterfaceInfo
{
    const char* module;
    const char* name;
    const char* guid;
    const OperationInfo* operations;
    std::size_t operationCount;
};

} // namespace zarno::soap
