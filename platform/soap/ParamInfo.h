#pragma once
// Description of one parameter of a service operation. Parameters are inputs, except in the
// application-server interfaces, which also pass in-out and out parameters by reference.

#include "platform/soap/ValueKind.h"

namespace zarno::soap {

enum class ParamMode : unsigned char
{
    In,
    InOut,
    Out
};

struct ParamInfo
{
    const char* name;
    ValueKind kind;
    const char* typeName; // the type word or the name of a class, array, enumeration or alias
    ParamMode mode;
};

} // namespace zarno::soap
