/*
 * Feeds the generated contract module descriptions into the SOAP registries. registerAll reserves
 * room, then walks the modules in their stored order and each module's steps in order.
 * registerStep picks the registry call by the step's kind and reads the subject as the description
 * type that kind names. Namespace texts of interface, action, array, enum, alias and class steps
 * go through ContractSettings::resolve. Method, parameter, options and item-name values are passed
 * unresolved. releaseAll clears both process-wide registries.
 */
#include "contracts/ContractRegistration.h"

#include "platform/soap/TInvokableClassRegistry.h"
#include "platform/soap/TRemotableTypeRegistry.h"

#include <cstring>

namespace zarno::contracts {

namespace generated {
// The module descriptions in load order, together with their count. module() and moduleCount()
// read them.
extern const ModuleDescription* const modulesInLoadOrder[];
extern const std::size_t moduleCount;
} // namespace generated

namespace {

// Calls at load: keeps the registries from growing step by step.
constexpr std::size_t kExpectedCalls = 2700;

const soap::InterfaceInfo& interfaceOf(const RegistrationStep& step)
{
    // The cast holds only when the step's kind names an interface subject. The switch calls this
    // only for those kinds.
    return *static_cast<const soap::InterfaceInfo*>(step.subject);
}

const soap::ClassInfo& classOf(const RegistrationStep& step)
{
    return *static_cast<const soap::ClassInfo*>(step.subject);
}

void registerStep(const RegistrationStep& step, soap::TInvokableClassRegistry& interfaces,
                  soap::TRemotableTypeRegistry& types, const ContractSettings& settings)
{
    // There is no default branch, so a kind outside the enum registers nothing.
    switch (step.kind) {
    case StepKind::Interface:
        interfaces.RegisterInterface(interfaceOf(step), settings.resolve(step.a), step.b, "", "");
        break;
    case StepKind::SoapAction:
        interfaces.RegisterDefaultSOAPAction(interfaceOf(step), settings.resolve(step.a));
        break;
    case StepKind::InvokeOptions:
        interfaces.RegisterInvokeOptions(interfaceOf(step), step.flags);
        break;
    case StepKind::MethodInfo:
        interfaces.RegisterMethodInfo(interfaceOf(step), step.a, "", step.b, step.flags);
        break;
    case StepKind::ParamInfo:
        interfaces.RegisterParamInfo(interfaceOf(step), step.a, step.b, "", step.c, step.flags);
        break;
    case StepKind::ArrayType:
        types.RegisterXSInfo(*static_cast<const soap::ArrayInfo*>(step.subject), settings.resolve(step.a),
                             step.b, step.c);
        break;
    case StepKind::EnumType:
        types.RegisterXSInfo(*static_cast<const soap::EnumInfo*>(step.subject), settings.resolve(step.a),
                             step.b, step.c);
        break;
    case StepKind::AliasType:
        types.RegisterXSInfo(*static_cast<const soap::AliasInfo*>(step.subject), settings.resolve(step.a),
                             step.b, step.c);
        break;
    case StepKind::Class:
        types.RegisterXSClass(classOf(step), settings.resolve(step.a), step.b, step.c);
        break;
    case StepKind::ItemName:
        types.RegisterExternalPropName(classOf(step), step.a, step.b);
        break;
    }
}

} // namespace

void registerModule(const ModuleDescription& module, soap::TInvokableClassRegistry& interfaces,
                    soap::TRemotableTypeRegistry& types, const ContractSettings& settings)
{
    for (std::size_t i = 0; i < module.stepCount; ++i)
        registerStep(module.steps[i], interfaces, types, settings);
}

void registerAll(soap::TInvokableClassRegistry& interfaces, soap::TRemotableTypeRegistry& types,
                 const ContractSettings& settings)
{
    // Interfaces get a quarter of the expected calls and types get all of them: 2700 / 4 gives 675
    // in integer division.
    interfaces.reserve(kExpectedCalls / 4);
    types.reserve(kExpectedCalls);
    for (std::size_t i = 0; i < moduleCount(); ++i)
        registerModule(module(i), interfaces, types, settings);
}

void registerAll()
{
    registerAll(soap::TInvokableClassRegistry::instance(), soap::TRemotableTypeRegistry::instance(),
                ContractSettings::fromEnvironment());
}

void releaseAll()
{
    soap::TInvokableClassRegistry::instance().clear();
    soap::TRemotableTypeRegistry::instance().clear();
}

std::size_t moduleCount()
{
    return generated::moduleCount;
}

const ModuleDescription& module(std::size_t index)
{
    // index must be below moduleCount(); it is not checked here.
    return *generated::modulesInLoadOrder[index];
}

const ModuleDescription* findModule(const char* name)
{
    // A linear, case-sensitive scan of every module. The first match in load order wins, and
    // `name` must not be null.
    for (std::size_t i = 0; i < moduleCount(); ++i) {
        if (std::strcmp(module(i).name, name) == 0)
            return &module(i);
    }
    return nullptr;
}

} // namespace zarno::contracts
