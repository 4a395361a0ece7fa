/*
 * Describes a small SOAP contract under module Test as constant data and registers it in a type
 * registry for the runtime tests. Member descriptions point at the enumeration, array and class
 * descriptions they use, so each description is defined before any member that refers to it. Each
 * ClassInfo stores its member count, which must match its member array. registerFixture gives
 * every type its namespace and XML name; tests that read identities, look types up or write XML
 * call it first on a fresh registry.
 */
#pragma once
// A small contract described by hand for the runtime tests: an item type, a holder with one member of
// every kind (required count, optional strings, enumeration, arrays of objects and strings, a child
// object, decimal, date-time, narrow integers, boolean, double), a type that extends the holder in
// another namespace, and an element class of the item.

#include "platform/soap/ArrayInfo.h"
#include "platform/soap/ClassInfo.h"
#include "platform/soap/EnumInfo.h"
#include "platform/soap/SoapFlag.h"
#include "platform/soap/TRemotableTypeRegistry.h"

namespace soapfixture {

using namespace zarno::soap;

// Enumeration ordinals index this array, so 0 is Red and 3 is already past the end. The 3 in
// kColour must stay equal to the array's length.
inline const char* const kColourValues[] = {"Red", "Green", "Blue"};
inline const EnumInfo kColour{"Test", "Colour", "Colour", "urn:test", kColourValues, 3};

extern const ClassInfo kItem;
inline const MemberInfo kItemMembers[] = {
    {"Code", ValueKind::String, Optional | Nillable, nullptr, nullptr, nullptr, nullptr},
};
// Its class name Item2 differs from the XML name Item it is registered with, which the lookup and
// identity tests rely on.
inline const ClassInfo kItem{"Test", "Item2", "Item", "urn:test", nullptr, kItemMembers, 1, false};
// Has kItem as its base and no members of its own. Its true flag marks it as the element class
// that may stand where kItem is expected.
inline const ClassInfo kItemElement{"Test", "Item", "Item", "urn:test", &kItem, nullptr, 0, true};

// Items are objects of kItem, so appending a Holder is refused.
inline const ArrayInfo kItems{"Test", "ArrayOfItem", "ArrayOfItem", "urn:test", ValueKind::Object,
                              &kItem, nullptr};
inline const ArrayInfo kStrings{"Test",  "ArrayOfstring", "ArrayOfstring", "urn:arrays", ValueKind::String,
                                nullptr, nullptr};
// A byte array: items must lie in 0..255, and the writer puts the whole array out as a single
// Base64 text.
inline const ArrayInfo kBytes{"Test",  "StreamBody", "StreamBody", "urn:message", ValueKind::UnsignedByte,
                              nullptr, nullptr};

// Count is the only member without Optional, so it is the only one stored from construction on.
// The last field gives the name array items take on the wire.
inline const MemberInfo kHolderMembers[] = {
    {"Count", ValueKind::Int, NoFlags, nullptr, nullptr, nullptr, nullptr},
    {"Name", ValueKind::String, Optional | Nillable, nullptr, nullptr, nullptr, nullptr},
    {"Colour", ValueKind::Enumeration, Optional, nullptr, nullptr, &kColour, nullptr},
    {"Items", ValueKind::Array, Optional | Nillable, nullptr, &kItems, nullptr, "Item"},
    {"Tags", ValueKind::Array, Optional | Nillable, nullptr, &kStrings, nullptr, "string"},
    {"Child", ValueKind::Object, Optional | Nillable, &kItem, nullptr, nullptr, nullptr},
    {"Other", ValueKind::Object, Optional, &kItem, nullptr, nullptr, nullptr},
    {"Price", ValueKind::Decimal, Optional, nullptr, nullptr, nullptr, nullptr},
    {"When", ValueKind::DateTime, Optional, nullptr, nullptr, nullptr, nullptr},
    {"Small", ValueKind::Short, Optional, nullptr, nullptr, nullptr, nullptr},
    {"Byte", ValueKind::UnsignedByte, Optional, nullptr, nullptr, nullptr, nullptr},
    {"Flag", ValueKind::Boolean, Optional, nullptr, nullptr, nullptr, nullptr},
    {"Ratio", ValueKind::Double, Optional, nullptr, nullptr, nullptr, nullptr},
    {"Blob", ValueKind::Array, Optional, nullptr, &kBytes, nullptr, nullptr},
    {"Plain", ValueKind::String, Optional | Unqualified, nullptr, nullptr, nullptr, nullptr},
};
// The member count is computed from the array, so adding a member needs no second edit.
inline const ClassInfo kHolder{"Test",
                               "Holder",
                               "Holder",
                               "urn:test",
                               nullptr,
                               kHolderMembers,
                               sizeof kHolderMembers / sizeof kHolderMembers[0],
                               false};

inline const MemberInfo kDerivedMembers[] = {
    {"Extra", ValueKind::Long, Optional, nullptr, nullptr, nullptr, nullptr},
};
// Extends kHolder in another namespace. Its slots are Holder's fifteen followed by Extra.
inline const ClassInfo kDerived{"Test",   "Derived2",      "Derived", "urn:derived",
                                &kHolder, kDerivedMembers, 1,         false};

// Registers the fixture's types the way a contract module would.
inline void registerFixture(TRemotableTypeRegistry& types)
{
    // The enumeration and arrays are registered before the classes. kStrings gets its own
    // namespace, which shows up as an xmlns declaration on each string item the writer puts out.
    types.RegisterXSInfo(kColour, "urn:test", "Colour");
    types.RegisterXSInfo(kItems, "urn:test", "ArrayOfItem");
    types.RegisterXSInfo(kStrings, "urn:arrays", "ArrayOfstring");
    types.RegisterXSInfo(kBytes, "urn:message", "StreamBody");
    // Two names for kItem: class name Item2 and XML name Item, which is also the XML name of
    // kItemElement.
    types.RegisterXSClass(kItem, "urn:test", "Item2", "Item");
    types.RegisterXSClass(kItemElement, "urn:test", "Item");
    types.RegisterXSClass(kHolder, "urn:test", "Holder");
    // Only Items gets an external property name; Tags has none.
    types.RegisterExternalPropName(kHolder, "Items", "[ArrayItemName=\"Item\"]");
    types.RegisterXSClass(kDerived, "urn:derived", "Derived2", "Derived");
}

} // namespace soapfixture
