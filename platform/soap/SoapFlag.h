#pragma once
// Flags of a member of a data type and of a method or parameter registration, as the service's
// schema gives them. A member without Optional is required: it has no presence flag and is always
// written. Unqualified elements are written without a namespace.

namespace zarno::soap {

enum SoapFlag : unsigned
{
    NoFlags = 0,
    Optional = 1u << 0,
    Nillable = 1u << 1,
    Unqualified = 1u << 2,
    Unbounded = 1u << 3,
    Reference = 1u << 4
};

} // namespace zarno::soap
