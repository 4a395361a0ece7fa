#pragma once
// Deployment settings the contract registrations need: the Ravex service host (its target namespace
// and data-type namespace is "http://<host>/sivirafull/Service.asmx") and the PamCard vendor's target
// namespace. Neither is known to the module itself.
//
// fromEnvironment() reads ZARNO_RAVEX_HOST and ZARNO_PAMCARD_NAMESPACE and keeps the defaults below
// for a variable that is unset or empty.

#include <string>

namespace zarno::contracts {

class ContractSettings
{
public:
    static ContractSettings fromEnvironment();

    std::string ravexHost = "localhost";
    std::string pamCardNamespace = "http://localhost/WSTransacional";

    std::string ravexNamespace() const;
    // Resolves a description text that starts with "@ravex" or "@pamcard"; returns other texts as given.
    std::string resolve(const char* text) const;
};

} // namespace zarno::contracts
