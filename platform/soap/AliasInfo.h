#pragma once
// Description of a simple type of its own that stands for a built-in type (a result registered as a
// string type under its own name).

#include "platform/soap/ValueKind.h"

namespace zarno::soap {

struct AliasInfo
{
    const char* module;
    const char* name;
    const char* xmlName;
    const char* nameSpace;
    ValueKind baseKind;
};

} // namespace zarno::soap
