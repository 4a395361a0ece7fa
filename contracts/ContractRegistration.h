#pragma once
// Registration of the eleven contract modules with the SOAP runtime.
//
// registerAll() is the library's first start-up step: it registers every module, in load order
// (WSIntegracaoRavex, WS_CEP, WSCargas, WSNFe, WSCTe, WSMDFe, InvoiceCareServices1, WS_MDE,
// ApisulLogProd, WS_PamCard, ApisulLog), each with its calls in order (interfaces, their action
// patterns and options; method and parameter details; then array, enumeration and string types and
// the classes, each directly followed by its item-name registrations), into the process-wide
// registries, with settings from the environment. It makes 2,659 calls and registers 1,189 classes,
// checks no result and has no error path. releaseAll() empties the process-wide registries; the
// library calls it when it is unloaded.
//
// The overload taking registries and settings does the same into given registries (tests, benchmarks).
// modules() lists the module descriptions in load order.

#include "contracts/ContractSettings.h"
#include "contracts/ModuleDescription.h"

#include <cstddef>

namespace zarno::soap {
class TInvokableClassRegistry;
class TRemotableTypeRegistry;
} // namespace zarno::soap

namespace zarno::contracts {

void registerAll();
void releaseAll();
void registerAll(soap::TInvokableClassRegistry& interfaces, soap::TRemotableTypeRegistry& types,
                 const ContractSettings& settings);
void registerModule(const ModuleDescription& module, soap::TInvokableClassRegistry& interfaces,
                    soap::TRemotableTypeRegistry& types, const ContractSettings& settings);

std::size_t moduleCount();
const ModuleDescription& module(std::size_t index);
// The module of that name, or nullptr.
const ModuleDescription* findModule(const char* name);

} // namespace zarno::contracts
