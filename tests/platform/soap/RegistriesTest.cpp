// The two registries: every call recorded with its arguments and in order, the registered identity of
// a type, lookups by module and name and by XML identity, item names, counts and clearing.

#include "SoapFixture.h"
#include "platform/soap/SoapError.h"
#include "platform/soap/TInvokableClassRegistry.h"
#include "platform/soap/TRemotableTypeRegistry.h"

#include <gtest/gtest.h>

using namespace zarno::soap;
using namespace soapfixture;

namespace {

// The one in-parameter of the single operation in kOps. kOps holds it with a count of 1, so the
// array and its count must change together.
const ParamInfo kParams[] = {{"id", ValueKind::Int, "int", ParamMode::In}};
const OperationInfo kOps[] = {{"Find", kParams, 1, "Holder"}};
// kService and kOther share the interface name IService but differ in module name and identifier,
// so calls are told apart by module. kOther declares no operations.
const InterfaceInfo kService{"Test", "IService", "{00000000-0000-0000-0000-000000000001}", kOps, 1};
const InterfaceInfo kOther{"Other", "IService", "{00000000-0000-0000-0000-000000000002}", nullptr, 0};

} // namespace

TEST(TInvokableClassRegistry, recordsEveryCallWithItsArgumentsInOrder)
{
    TInvokableClassRegistry registry;
    // The first five registrations all name kService, whose module is "Test", and the sixth names
    // kOther. That is why countFor("Test") gives 5 and callsFor(kOther) gives 1.
    registry.RegisterInterface(kService, "http://tempuri.org/", "utf-8", "", "");
    registry.RegisterDefaultSOAPAction(kService, "http://tempuri.org/IService/%operationName%");
    registry.RegisterInvokeOptions(kService, ioDocument);
    registry.RegisterMethodInfo(kService, "Find", "", "[ReturnName=\"FindResult\"]", Optional | Nillable);
    registry.RegisterParamInfo(kService, "Find", "FindResult", "", "[Namespace=\"urn:test\"]", Nillable);
    // Called with fewer arguments than the first interface registration, it is still recorded as
    // an Interface call, which makes two of that kind.
    registry.RegisterInterface(kOther, "urn:other", "");

    const auto& calls = registry.calls();
    // ASSERT rather than EXPECT, because the loop below indexes kinds[i] for each recorded call,
    // and a different count would read past the six expected kinds.
    ASSERT_EQ(calls.size(), 6u);
    const RegistrationKind kinds[] = {RegistrationKind::Interface,     RegistrationKind::DefaultSOAPAction,
                                      RegistrationKind::InvokeOptions, RegistrationKind::MethodInfo,
                                      RegistrationKind::ParamInfo,     RegistrationKind::Interface};
    for (std::size_t i = 0; i < calls.size(); ++i)
        EXPECT_EQ(calls[i].kind, kinds[i]) << i;
    EXPECT_EQ(calls[0].nameSpace, "http://tempuri.org/");
    EXPECT_EQ(calls[0].text, "utf-8");
    EXPECT_EQ(calls[1].text, "http://tempuri.org/IService/%operationName%");
    // Flags are recorded as unsigned, so the enumerators are cast before comparing.
    EXPECT_EQ(calls[2].flags, unsigned(ioDocument));
    EXPECT_EQ(calls[3].method, "Find");
    EXPECT_EQ(calls[3].text, "[ReturnName=\"FindResult\"]");
    EXPECT_EQ(calls[3].flags, unsigned(Optional | Nillable));
    EXPECT_EQ(calls[4].param, "FindResult");
    EXPECT_EQ(calls[4].text, "[Namespace=\"urn:test\"]");
    EXPECT_EQ(registry.countFor("Test"), 5u);
    EXPECT_EQ(registry.countOf(RegistrationKind::Interface), 2u);
    EXPECT_EQ(registry.callsFor(kOther).size(), 1u);
    // A kind's display name is the name of the Register method that produced it.
    EXPECT_STREQ(registrationKindName(calls[4].kind), "RegisterParamInfo");
    registry.clear();
    EXPECT_TRUE(registry.calls().empty());
}

TEST(TRemotableTypeRegistry, answersTheRegisteredIdentityOfEachType)
{
    TRemotableTypeRegistry registry;
    registerFixture(registry);
    EXPECT_EQ(registry.classCount(), 4u); // Item2, Item, Holder, Derived2
    // registerFixture makes four XSClass calls and four XSInfo calls (the enumeration and three
    // arrays). Its single external property name is the one on Holder's Items.
    EXPECT_EQ(registry.countOf(RegistrationKind::XSClass), 4u);
    EXPECT_EQ(registry.countOf(RegistrationKind::XSInfo), 4u);
    EXPECT_EQ(registry.countOf(RegistrationKind::ExternalPropName), 1u);

    // kItem and kItemElement both answer urn:test and Item. kItem was registered with class name
    // Item2 and XML name Item, so the identity reports the XML name, not the class name.
    const struct
    {
        const ClassInfo* type;
        const char* nameSpace;
        const char* xmlName;
    } cases[] = {
        {&kItem, "urn:test", "Item"},
        {&kItemElement, "urn:test", "Item"},
        {&kHolder, "urn:test", "Holder"},
        {&kDerived, "urn:derived", "Derived"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type->name);
        const XmlIdentity identity = registry.identityOf(*c.type);
        EXPECT_EQ(identity.nameSpace, c.nameSpace);
        EXPECT_EQ(identity.xmlName, c.xmlName);
    }
    // Arrays registered through RegisterXSInfo have an identity too, and kStrings has its own
    // namespace.
    EXPECT_EQ(registry.identityOf(kStrings).nameSpace, "urn:arrays");
    // Lookups go by module and class name. Item2 finds kItem under Test, while the same name under
    // Other finds nothing.
    EXPECT_EQ(registry.findClass("Test", "Item2"), &kItem);
    EXPECT_EQ(registry.findClass("Test", "Colour"), nullptr); // an enumeration, not a class
    EXPECT_EQ(registry.findEnum("Test", "Colour"), &kColour);
    EXPECT_EQ(registry.findArray("Test", "ArrayOfItem"), &kItems);
    EXPECT_EQ(registry.findClass("Other", "Item2"), nullptr);
    // Both classes registered under one XML identity come back, in registration order.
    EXPECT_EQ(registry.classesFor("urn:test", "Item"),
              (std::vector<const ClassInfo*>{&kItem, &kItemElement}));
    EXPECT_EQ(registry.externalPropName(kHolder, "Items"), "[ArrayItemName=\"Item\"]");
    // A member with no registered external name gives an empty string rather than throwing.
    EXPECT_EQ(registry.externalPropName(kHolder, "Tags"), "");
}

TEST(TRemotableTypeRegistry, keepsEveryRegistrationAndLetsTheFirstAnswer)
{
    TRemotableTypeRegistry registry;
    // Registering the same type twice counts twice. identityOf reports the namespace from the
    // first registration.
    registry.RegisterXSClass(kItem, "urn:first", "Item2", "Item");
    registry.RegisterXSClass(kItem, "urn:second", "Item2", "Item");
    EXPECT_EQ(registry.classCount(), 2u);
    EXPECT_EQ(registry.identityOf(kItem).nameSpace, "urn:first");
    // A type that was never registered makes identityOf throw.
    EXPECT_THROW(registry.identityOf(kHolder), SoapError);
    registry.clear();
    EXPECT_EQ(registry.classCount(), 0u);
    // After clear, even the type registered twice is no longer known.
    EXPECT_FALSE(registry.isRegistered(&kItem));
}
