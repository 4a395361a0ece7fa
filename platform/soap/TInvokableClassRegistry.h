#pragma once
// The invokable-interface registry: records every registration of a service interface, its default
// SOAP action, its invoke options and its method and parameter details, in call order. It accepts
// every call (nothing is checked or returned); the same interface may be registered by several
// modules, each registration kept.
//
// instance() is the process-wide registry the contract modules register with at load; separate
// instances serve tests and benchmarks. Not thread-safe: registration runs on the loading thread.

#include "platform/soap/InterfaceInfo.h"
#include "platform/soap/RegistrationCall.h"

#include <string_view>
#include <vector>

namespace zarno::soap {

class TInvokableClassRegistry
{
public:
    static TInvokableClassRegistry& instance();

    void RegisterInterface(const InterfaceInfo& iface, std::string_view nameSpace, std::string_view encoding,
                           std::string_view documentation = {}, std::string_view externalName = {});
    void RegisterDefaultSOAPAction(const InterfaceInfo& iface, std::string_view actionPattern);
    void RegisterInvokeOptions(const InterfaceInfo& iface, unsigned options);
    void RegisterMethodInfo(const InterfaceInfo& iface, std::string_view method,
                            std::string_view externalName, std::string_view returnAttributes, unsigned flags);
    void RegisterParamInfo(const InterfaceInfo& iface, std::string_view method, std::string_view param,
                           std::string_view externalName, std::string_view attributes, unsigned flags);

    const std::vector<RegistrationCall>& calls() const { return m_calls; }
    std::size_t countFor(std::string_view module) const;
    std::size_t countOf(RegistrationKind kind, std::string_view module = {}) const;
    // Calls about one interface, in call order.
    std::vector<const RegistrationCall*> callsFor(const InterfaceInfo& iface) const;
    void reserve(std::size_t calls) { m_calls.reserve(calls); }
    void clear();

private:
    RegistrationCall& record(RegistrationKind kind, const InterfaceInfo& iface);

    std::vector<RegistrationCall> m_calls;
    std::vector<const InterfaceInfo*> m_subjects;
};

} // namespace zarno::soap
