/*
 * Maps each ValueKind to its schema type name and answers three classification questions used when
 * values are held and written. Each switch either names every enumerator or falls back to a
 * default.
 */
#include "platform/soap/ValueKind.h"

#include <limits>

namespace zarno::soap {

const char* xsTypeName(ValueKind kind)
{
    switch (kind) {
    case ValueKind::String:
        return "string";
    case ValueKind::Int:
        return "int";
    case ValueKind::Long:
        return "long";
    case ValueKind::Short:
        return "short";
    case ValueKind::UnsignedByte:
        return "unsignedByte";
    case ValueKind::Boolean:
        return "boolean";
    case ValueKind::Double:
        return "double";
    case ValueKind::Decimal:
        return "decimal";
    case ValueKind::DateTime:
        return "dateTime";
    case ValueKind::AnyType:
        return "anyType";
    case ValueKind::XmlDocument:
        // The embedded XML document kind is named "schema", not a type name of its own.
        return "schema";
    case ValueKind::Object:
    case ValueKind::Array:
    case ValueKind::Enumeration:
        return "";
    }
    // Reached only for a value outside the enumerators, since the switch above covers every kind.
    return "";
}

bool isOwnedObjectKind(ValueKind kind)
{
    return kind == ValueKind::Decimal || kind == ValueKind::DateTime || kind == ValueKind::Object;
}

bool isIntegralKind(ValueKind kind)
{
    switch (kind) {
    case ValueKind::Int:
    case ValueKind::Long:
    case ValueKind::Short:
    case ValueKind::UnsignedByte:
    case ValueKind::Enumeration:
        return true;
    default:
        return false;
    }
}

bool fitsIntegralKind(ValueKind kind, std::int64_t value)
{
    switch (kind) {
    case ValueKind::Int:
        return value >= std::numeric_limits<std::int32_t>::min() &&
               value <= std::numeric_limits<std::int32_t>::max();
    case ValueKind::Short:
        return value >= std::numeric_limits<std::int16_t>::min() &&
               value <= std::numeric_limits<std::int16_t>::max();
    case ValueKind::UnsignedByte:
        return value >= 0 && value <= 255;
    default:
        // Long, Enumeration and every non-integral kind accept any value. For example,
        // fitsIntegralKind(Short, 40000) is false, but fitsIntegralKind(Long, 40000) is true.
        return true;
    }
}

} // namespace zarno::soap
