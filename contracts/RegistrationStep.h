#pragma once
// One registration call of a contract module, as generated from the module's description: which
// registry operation, about which interface or type, with which texts. Texts that start with "@ravex"
// or "@pamcard" stand for the namespaces that come from settings (ContractSettings).
//
// Subject and texts by kind:
//   Interface      InterfaceInfo   a = namespace, b = encoding
//   SoapAction     InterfaceInfo   a = action pattern
//   InvokeOptions  InterfaceInfo   flags = InvokeOption bits
//   MethodInfo     InterfaceInfo   a = operation, b = "[ReturnName=...]", flags
//   ParamInfo      InterfaceInfo   a = operation, b = parameter or result element, c = "[Namespace=...]"
//                                  or "", flags
//   ArrayType      ArrayInfo       a = namespace, b = registered name, c = XML name where it differs or ""
//   EnumType       EnumInfo        as ArrayType
//   AliasType      AliasInfo       as ArrayType
//   Class          ClassInfo       as ArrayType
//   ItemName       ClassInfo       a = member, b = "[ArrayItemName=...]"

#include "platform/soap/AliasInfo.h"
#include "platform/soap/ArrayInfo.h"
#include "platform/soap/ClassInfo.h"
#include "platform/soap/EnumInfo.h"
#include "platform/soap/InterfaceInfo.h"

namespace zarno::contracts {

enum class StepKind : unsigned char
{
    Interface,
    SoapAction,
    InvokeOptions,
    MethodInfo,
    ParamInfo,
    ArrayType,
    EnumType,
    AliasType,
    Class,
    ItemName
};

struct RegistrationStep
{
    StepKind kind;
    const void* subject; // the description named in the table above for the kind
    const char* a;
    const char* b;
    const char* c;
    unsigned flags;
};

} // namespace zarno::contracts
