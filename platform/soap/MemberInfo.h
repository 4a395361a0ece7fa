#pragma once
// Description of one member of a data type: its name (also its XML element name), how it is held,
// its schema flags (SoapFlag) and, for an array member marked with an item name, the name of its item
// elements. The value field of member X is "FX"; an optional member also has the presence flag
// "FX_Specified".

#include "platform/soap/ValueKind.h"

namespace zarno::soap {

struct ArrayInfo;
struct ClassInfo;
struct EnumInfo;

struct MemberInfo
{
    const char* name;
    ValueKind kind;
    unsigned flags;
    const ClassInfo* classType; // Object members
    const ArrayInfo* arrayType; // Array members
    const EnumInfo* enumType;   // Enumeration members
    const char* itemName;       // nullptr unless the member is marked with its item element name
};

} // namespace zarno::soap
