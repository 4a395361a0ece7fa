/*
 * Maps each RegistrationKind to the name of the registry operation it records.
 */
#include "platform/soap/RegistrationCall.h"

namespace zarno::soap {

const char* registrationKindName(RegistrationKind kind)
{
    switch (kind) {
    case RegistrationKind::Interface:
        return "RegisterInterface";
    case RegistrationKind::DefaultSOAPAction:
        return "RegisterDefaultSOAPAction";
    case RegistrationKind::InvokeOptions:
        return "RegisterInvokeOptions";
    case RegistrationKind::MethodInfo:
        return "RegisterMethodInfo";
    case RegistrationKind::ParamInfo:
        return "RegisterParamInfo";
    case RegistrationKind::XSInfo:
        return "RegisterXSInfo";
    case RegistrationKind::XSClass:
        return "RegisterXSClass";
    case RegistrationKind::ExternalPropName:
        return "RegisterExternalPropName";
    }
    // Reached only for a value outside the enumerators, such as one cast from an integer; it
    // answers an empty name.
    return "";
}

} // namespace zarno::soap
