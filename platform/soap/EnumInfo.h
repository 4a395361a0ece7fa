#pragma once
// Description of an enumeration of a contract module: value names in ordinal order (the first
// value is ordinal 0); a value's name is its XML text. Value names are scoped to their enumeration.
// Descriptions are static tables; `nameSpace` is the namespace as written in the contract (a
// setting reference such as "@ravex" is resolved when the type is registered).

#include <cstddef>

namespace zarno::soap {

struct EnumInfo
{
    const char* module;
    const char* name;    // class name in its module
    const char* xmlName; // XML type name
    const char* nameSpace;
    const char* const* values;
    std::size_t valueCount;
};

} // namespace zarno::soap
