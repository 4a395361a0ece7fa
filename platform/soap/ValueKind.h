#pragma once
// How a member, array item or parameter is held, one kind per type word of the contracts:
// string, int, long, short, unsignedByte, boolean, double, decimal, dateTime, anyType, an embedded
// XML document, an object of a data type, an array, an enumeration (held by ordinal).

#include <cstdint>

namespace zarno::soap {

enum class ValueKind : std::uint8_t
{
    String,
    Int,
    Long,
    Short,
    UnsignedByte,
    Boolean,
    Double,
    Decimal,
    DateTime,
    AnyType,
    XmlDocument,
    Object,
    Array,
    Enumeration
};

// The XML Schema name of a built-in kind ("string", "int", ...); "" for objects, arrays, enumerations.
const char* xsTypeName(ValueKind kind);

// Kinds held as an owned object that is absent until assigned: decimal, dateTime, data-type objects.
bool isOwnedObjectKind(ValueKind kind);

// Integral kinds held as a number (enumerations are held by ordinal and count here).
bool isIntegralKind(ValueKind kind);

// Whether an integer fits the range of an integral kind (int: 32 bits, short: 16 bits, unsignedByte:
// 0 to 255, long and enumerations: any).
bool fitsIntegralKind(ValueKind kind, std::int64_t value);

} // namespace zarno::soap
