#pragma once
// Description of a data type (a remotable class) of a contract module: class name, XML type name,
// namespace, the type it extends (or, for an element class, the type it stands for) and its own
// members in wire order. A derived type's members follow those of its base on the wire, so an
// object's member slots are the base's slots followed by its own.
//
// Element classes have no members of their own; they carry the XML name of their type.

#include "platform/soap/MemberInfo.h"

#include <cstddef>
#include <string_view>

namespace zarno::soap {

struct ClassInfo
{
    const char* module;
    const char* name;
    const char* xmlName;
    const char* nameSpace;
    const ClassInfo* base; // nullptr: derives from the remotable base directly
    const MemberInfo* members;
    std::size_t memberCount;
    bool isElement;

    // Number of member slots including inherited ones.
    std::size_t slotCount() const;
    // The member at a slot (inherited ones first) and the class that declares it.
    const MemberInfo& slot(std::size_t index) const;
    const ClassInfo& declaringClass(std::size_t index) const;
    // Slot of a member by name, or -1.
    int findSlot(std::string_view memberName) const;
    bool isA(const ClassInfo& other) const;
};

} // namespace zarno::soap
