#pragma once
// Description of one operation of a service interface, in its slot. `resultType` is nullptr for an
// operation without a result.

#include "platform/soap/ParamInfo.h"

#include <cstddef>

namespace zarno::soap {

struct OperationInfo
{
    const char* name;
    const ParamInfo* params;
    std::size_t paramCount;
    const char* resultType;
};

} // namespace zarno::soap
