#pragma once
// Description of an array type: a list of items of one built-in kind, data type or enumeration.
// Object items are owned by the array's holder.

#include "platform/soap/ValueKind.h"

namespace zarno::soap {

struct ClassInfo;
struct EnumInfo;

struct ArrayInfo
{
    const char* module;
    const char* name;
    const char* xmlName;
    const char* nameSpace;
    ValueKind itemKind;
    const ClassInfo* itemClass; // for object items
    const EnumInfo* itemEnum;   // for enumeration items
};

} // namespace zarno::soap
