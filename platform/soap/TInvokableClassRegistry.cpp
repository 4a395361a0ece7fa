/*
 * Records each registration as a RegistrationCall appended to m_calls, with the InterfaceInfo it
 * concerns at the same index in m_subjects. The Register methods differ only in which fields they
 * fill. Queries scan the whole list, matching modules by text and interfaces by the address of
 * their description.
 */
#include "platform/soap/TInvokableClassRegistry.h"

namespace zarno::soap {

TInvokableClassRegistry& TInvokableClassRegistry::instance()
{
    // A function-local static, built on first use and shared by every caller in the process.
    static TInvokableClassRegistry registry;
    return registry;
}

RegistrationCall& TInvokableClassRegistry::record(RegistrationKind kind, const InterfaceInfo& iface)
{
    // The reference points into m_calls, so it holds only until the next append may reallocate;
    // each caller fills it at once.
    RegistrationCall& call = m_calls.emplace_back();
    call.kind = kind;
    call.module = iface.module;
    call.subject = iface.name;
    // Kept in step with m_calls so callsFor can pair each call with its interface by index.
    m_subjects.push_back(&iface);
    return call;
}

void TInvokableClassRegistry::RegisterInterface(const InterfaceInfo& iface, std::string_view nameSpace,
                                                std::string_view encoding, std::string_view documentation,
                                                std::string_view externalName)
{
    RegistrationCall& call = record(RegistrationKind::Interface, iface);
    call.nameSpace = nameSpace;
    call.text = encoding;
    call.documentation = documentation;
    call.externalName = externalName;
}

void TInvokableClassRegistry::RegisterDefaultSOAPAction(const InterfaceInfo& iface,
                                                        std::string_view actionPattern)
{
    record(RegistrationKind::DefaultSOAPAction, iface).text = actionPattern;
}

void TInvokableClassRegistry::RegisterInvokeOptions(const InterfaceInfo& iface, unsigned options)
{
    record(RegistrationKind::InvokeOptions, iface).flags = options;
}

void TInvokableClassRegistry::RegisterMethodInfo(const InterfaceInfo& iface, std::string_view method,
                                                 std::string_view externalName,
                                                 std::string_view returnAttributes, unsigned flags)
{
    RegistrationCall& call = record(RegistrationKind::MethodInfo, iface);
    call.method = method;
    call.externalName = externalName;
    call.text = returnAttributes;
    call.flags = flags;
}

void TInvokableClassRegistry::RegisterParamInfo(const InterfaceInfo& iface, std::string_view method,
                                                std::string_view param, std::string_view externalName,
                                                std::string_view attributes, unsigned flags)
{
    RegistrationCall& call = record(RegistrationKind::ParamInfo, iface);
    call.method = method;
    call.param = param;
    call.externalName = externalName;
    call.text = attributes;
    call.flags = flags;
}

std::size_t TInvokableClassRegistry::countFor(std::string_view module) const
{
    std::size_t count = 0;
    for (const RegistrationCall& call : m_calls)
        count += call.module == module;
    return count;
}

std::size_t TInvokableClassRegistry::countOf(RegistrationKind kind, std::string_view module) const
{
    std::size_t count = 0;
    // An empty module counts the kind across all modules: with two modules each registering one
    // interface, countOf(Interface) is 2.
    for (const RegistrationCall& call : m_calls)
        count += call.kind == kind && (module.empty() || call.module == module);
    return count;
}

std::vector<const RegistrationCall*> TInvokableClassRegistry::callsFor(const InterfaceInfo& iface) const
{
    std::vector<const RegistrationCall*> result;
    for (std::size_t i = 0; i < m_calls.size(); ++i) {
        // Pointers are compared, so a different InterfaceInfo with the same name and module is not
        // matched.
        if (m_subjects[i] == &iface)
            result.push_back(&m_calls[i]);
    }
    return result;
}

void TInvokableClassRegistry::clear()
{
    // Both vectors are emptied together to keep their indexes paired.
    m_calls.clear();
    m_subjects.clear();
}

} // namespace zarno::soap
