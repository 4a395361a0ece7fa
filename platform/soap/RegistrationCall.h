#pragma once
// One call made to the invokable-interface registry or the remotable-type registry, recorded with its
// arguments so that registrations can be listed, counted and compared.
//
// Field use by kind:
//   Interface          nameSpace, text = encoding, documentation, externalName
//   DefaultSOAPAction  text = action pattern
//   InvokeOptions      flags = InvokeOption bits
//   MethodInfo         method, externalName, text = "[ReturnName=...]", flags
//   ParamInfo          method, param, externalName, text = "[Namespace=...]" or "", flags
//   XSInfo, XSClass    nameSpace, name = registered name, text = XML name where it differs (else "");
//                      XSClass: flags = 1 when registered as scalar
//   ExternalPropName   method = member, text = "[ArrayItemName=...]"

#include <string>
#include <string_view>

namespace zarno::soap {

enum class RegistrationKind : unsigned char
{
    Interface,
    DefaultSOAPAction,
    InvokeOptions,
    MethodInfo,
    ParamInfo,
    XSInfo,
    XSClass,
    ExternalPropName
};

// The registry operation's name ("RegisterInterface", "RegisterXSClass", ...).
const char* registrationKindName(RegistrationKind kind);

enum InvokeOption : unsigned
{
    ioDefault = 0,
    ioDocument = 1u << 0,
    ioLiteral = 1u << 1
};

struct RegistrationCall
{
    RegistrationKind kind;
    std::string_view module;  // module of the interface or type (static description text)
    std::string_view subject; // interface or type name (static description text)
    std::string method;
    std::string param;
    std::string nameSpace;
    std::string name;
    std::string text;
    std::string externalName;
    std::string documentation;
    unsigned flags = 0;
};

} // namespace zarno::soap
