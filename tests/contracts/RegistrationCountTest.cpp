// What the registries hold after the load-time registrations: the totals, the per-module figures of
// every kind of registration, and the module order.

#include "ContractFixture.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>

using namespace zarno::soap;
using namespace zarno::contracts;
using contractfixture::registries;

namespace {

// One row of expected figures per module, each field compared in matchesTheFiguresOfEachModule
// with either a registry count or a field of the module's description.
struct ModuleFigures
{
    const char* module;
    // The fields follow the column order of the initializers in kFigures. In every row, classes
    // equals dataTypes plus elementClasses: for WSCargas, 234 + 234 = 468.
    std::size_t interfaces, operations, methodInfo, paramInfo, dataTypes, elementClasses, classes, arrays,
        enumerations, stringTypes, itemNames, calls;
};

// The rows follow the same module order as the order array in
// registersModulesInLoadOrderEachAsOneRun.
const ModuleFigures kFigures[] = {
    {"WSIntegracaoRavex", 3, 49, 0, 0, 31, 4, 35, 16, 0, 0, 6, 64},
    {"WS_CEP", 1, 9, 0, 0, 1, 0, 1, 1, 0, 0, 0, 4},
    {"WSCargas", 1, 101, 101, 187, 234, 234, 468, 89, 91, 0, 117, 1056},
    {"WSNFe", 1, 34, 34, 82, 87, 87, 174, 30, 50, 0, 32, 405},
    {"WSCTe", 1, 42, 42, 110, 119, 119, 238, 49, 62, 0, 53, 557},
    {"WSMDFe", 1, 11, 11, 28, 47, 47, 94, 17, 32, 0, 21, 206},
    {"InvoiceCareServices1", 1, 2, 0, 0, 0, 0, 0, 0, 0, 2, 0, 5},
    {"WS_MDE", 1, 9, 0, 0, 1, 0, 1, 1, 0, 0, 0, 4},
    {"ApisulLogProd", 1, 12, 12, 23, 44, 44, 88, 19, 0, 0, 29, 174},
    {"WS_PamCard", 1, 1, 1, 2, 2, 0, 2, 1, 0, 0, 1, 10},
    {"ApisulLog", 1, 12, 12, 23, 44, 44, 88, 19, 0, 0, 29, 174},
};

} // namespace

TEST(ContractRegistration, makesAllCallsAndRegistersAllClasses)
{
    // The total 2659 is the sum of the calls column of kFigures, and 1189 the sum of its classes
    // column, so a change to one row needs the matching total changed here too.
    EXPECT_EQ(registries().interfaces.calls().size() + registries().types.calls().size(), 2659u);
    EXPECT_EQ(registries().types.classCount(), 1189u);
    EXPECT_EQ(moduleCount(), 11u);
}

TEST(ContractRegistration, matchesTheFiguresOfEachModule)
{
    const auto& interfaces = registries().interfaces;
    const auto& types = registries().types;
    // For each row, two figures come from the module description (operations and element classes)
    // and the rest from the registries' per-module counts.
    for (const ModuleFigures& f : kFigures) {
        // Names the module in any failure message, so a wrong figure points to its row.
        SCOPED_TRACE(f.module);
        const ModuleDescription* module = findModule(f.module);
        ASSERT_NE(module, nullptr);
        std::size_t operations = 0;
        // Operations are not registrations of their own, so their total is summed over the
        // module's interfaces from operationCount.
        for (std::size_t i = 0; i < module->interfaceCount; ++i)
            operations += module->interfaces[i].operationCount;
        std::size_t elements = 0;
        for (std::size_t i = 0; i < module->classCount; ++i)
            elements += module->classes[i].isElement;

        EXPECT_EQ(interfaces.countOf(RegistrationKind::Interface, f.module), f.interfaces);
        EXPECT_EQ(operations, f.operations);
        EXPECT_EQ(interfaces.countOf(RegistrationKind::MethodInfo, f.module), f.methodInfo);
        EXPECT_EQ(interfaces.countOf(RegistrationKind::ParamInfo, f.module), f.paramInfo);
        EXPECT_EQ(module->classCount - elements, f.dataTypes);
        EXPECT_EQ(elements, f.elementClasses);
        EXPECT_EQ(types.countOf(RegistrationKind::XSClass, f.module), f.classes);
        EXPECT_EQ(module->arrayCount, f.arrays);
        EXPECT_EQ(module->enumCount, f.enumerations);
        EXPECT_EQ(module->aliasCount, f.stringTypes);
        // XSInfo registrations cover arrays, enumerations and string types together: for WSCargas,
        // 89 + 91 + 0 = 180.
        EXPECT_EQ(types.countOf(RegistrationKind::XSInfo, f.module),
                  f.arrays + f.enumerations + f.stringTypes);
        EXPECT_EQ(types.countOf(RegistrationKind::ExternalPropName, f.module), f.itemNames);
        // The calls column is checked twice: against the calls both registries recorded for the
        // module, and against the steps its description lists. The two sides must agree.
        EXPECT_EQ(interfaces.countFor(f.module) + types.countFor(f.module), f.calls);
        EXPECT_EQ(module->stepCount, f.calls);
    }
}

TEST(ContractRegistration, sharedTransportItemsAppearOncePerDeclaringModule)
{
    // 113 shared data types (8 of them wrappers), 68 enumerations and 50 arrays are declared by the
    // transport modules their tags name; the rest of each module is its own.
    std::map<std::string, std::set<std::string>> byIdentity;
    // Only these four modules are compared, and each must be found, since the result of findModule
    // is dereferenced without a check.
    for (const char* name : {"WSCargas", "WSNFe", "WSCTe", "WSMDFe"}) {
        const ModuleDescription& module = *findModule(name);
        for (std::size_t i = 0; i < module.classCount; ++i) {
            const ClassInfo& c = module.classes[i];
            if (!c.isElement)
                byIdentity[std::string("class ") + c.nameSpace + " " + c.xmlName].insert(name);
        }
        for (std::size_t i = 0; i < module.enumCount; ++i)
            byIdentity[std::string("enum ") + module.enums[i].nameSpace + " " + module.enums[i].xmlName]
                .insert(name);
        for (std::size_t i = 0; i < module.arrayCount; ++i)
            byIdentity[std::string("array ") + module.arrays[i].nameSpace + " " + module.arrays[i].xmlName]
                .insert(name);
    }
    std::map<std::string, std::size_t> inAllFour;
    for (const auto& [identity, modules] : byIdentity)
        inAllFour[identity.substr(0, identity.find(' '))] += modules.size() == 4;
    EXPECT_EQ(inAllFour["class"], 35u);
    EXPECT_EQ(inAllFour["enum"], 27u);
    EXPECT_EQ(inAllFour["array"], 11u);
}

TEST(ContractRegistration, registersModulesInLoadOrderEachAsOneRun)
{
    const char* const order[] = {
        "WSIntegracaoRavex",    "WS_CEP", "WSCargas",      "WSNFe",      "WSCTe",    "WSMDFe",
        "InvoiceCareServices1", "WS_MDE", "ApisulLogProd", "WS_PamCard", "ApisulLog"};
    for (std::size_t i = 0; i < moduleCount(); ++i)
        EXPECT_STREQ(module(i).name, order[i]);
    // Each registry is checked on its own. Consecutive calls of one module collapse into a single
    // run, so calls from modules A, A, B, A give the runs A, B, A: three runs but two distinct
    // names, which fails the next check.
    for (const auto* calls : {&registries().interfaces.calls(), &registries().types.calls()}) {
        std::vector<std::string_view> runs;
        for (const RegistrationCall& call : *calls) {
            if (runs.empty() || runs.back() != call.module)
                runs.push_back(call.module);
        }
        std::set<std::string_view> distinct(runs.begin(), runs.end());
        EXPECT_EQ(runs.size(), distinct.size()) << "a module's calls are interleaved with another's";
        // Position only moves forward, so each run must name a module at or after the previous
        // run's module in load order. A run out of order drives position to moduleCount() and
        // fails.
        std::size_t position = 0;
        for (std::string_view run : runs) {
            while (position < moduleCount() && module(position).name != run)
                ++position;
            EXPECT_LT(position, moduleCount()) << run << " out of load order";
        }
    }
}

TEST(ContractRegistration, followsTheOrderOfCallsWithinEachModule)
{
    for (std::size_t m = 0; m < moduleCount(); ++m) {
        const ModuleDescription& module = zarno::contracts::module(m);
        SCOPED_TRACE(module.name);
        // Interface-level calls, then operation details, then type information, then classes each
        // directly followed by its item names.
        int phase = 0;
        const ClassInfo* lastClass = nullptr;
        for (std::size_t i = 0; i < module.stepCount; ++i) {
            const RegistrationStep& step = module.steps[i];
            int stepPhase = 0;
            switch (step.kind) {
            case StepKind::Interface:
            case StepKind::SoapAction:
            case StepKind::InvokeOptions:
                stepPhase = 0;
                break;
            case StepKind::MethodInfo:
            case StepKind::ParamInfo:
                stepPhase = 1;
                break;
            case StepKind::ArrayType:
            case StepKind::EnumType:
            case StepKind::AliasType:
                stepPhase = 2;
                break;
            case StepKind::Class:
                stepPhase = 3;
                // The subject of a Class step is its ClassInfo. It is remembered so that later
                // ItemName steps can be matched to it.
                lastClass = static_cast<const ClassInfo*>(step.subject);
                break;
            case StepKind::ItemName:
                stepPhase = 3;
                // Item names share phase 3 with classes, so the phase check cannot order them.
                // Instead, each item name's subject must be the class of the most recent Class
                // step.
                EXPECT_EQ(step.subject, lastClass)
                    << "item name of " << step.a << " not right after its class";
                break;
            }
            EXPECT_GE(stepPhase, phase) << "step " << i;
            phase = stepPhase;
        }
    }
}

TEST(ContractRegistration, releaseEmptiesTheProcessRegistries)
{
    // With no arguments, registration fills the process-wide registries. The figures must equal
    // the fixture totals of the first test.
    registerAll();
    EXPECT_EQ(TRemotableTypeRegistry::instance().classCount(), 1189u);
    EXPECT_EQ(TInvokableClassRegistry::instance().calls().size() +
                  TRemotableTypeRegistry::instance().calls().size(),
              2659u);
    // Release must empty both process-wide registries.
    releaseAll();
    EXPECT_TRUE(TInvokableClassRegistry::instance().calls().empty());
    EXPECT_EQ(TRemotableTypeRegistry::instance().classCount(), 0u);
}

TEST(ContractSettings, namespacesFromSettingsReachTheRegistrations)
{
    const struct
    {
        const char* ravexHost;
        const char* pamCard;
        std::string ravexNamespace;
        std::string pamCardNamespace;
    } cases[] = {
        {"", "", "http://localhost/sivirafull/Service.asmx", "http://localhost/WSTransacional"},
        {"ravex.example.com.br", "http://ws.example/pamcard",
         "http://ravex.example.com.br/sivirafull/Service.asmx", "http://ws.example/pamcard"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ravexHost);
        setenv("ZARNO_RAVEX_HOST", c.ravexHost, 1);
        setenv("ZARNO_PAMCARD_NAMESPACE", c.pamCard, 1);
        // Local registries start empty for each case and leave the process-wide ones untouched.
        TInvokableClassRegistry interfaces;
        TRemotableTypeRegistry types;
        // Settings are read after setenv, so each case's variables decide the namespaces.
        registerAll(interfaces, types, ContractSettings::fromEnvironment());
        for (const RegistrationCall& call : interfaces.calls()) {
            if (call.kind == RegistrationKind::Interface && call.module == "WSIntegracaoRavex") {
                EXPECT_EQ(call.nameSpace, c.ravexNamespace);
            }
            if (call.kind == RegistrationKind::Interface && call.module == "WS_PamCard") {
                EXPECT_EQ(call.nameSpace, c.pamCardNamespace);
            }
        }
        // The namespace must reach the class registrations as well as the interface registrations.
        EXPECT_EQ(types.identityOf(*types.findClass("WSIntegracaoRavex", "Viagem")).nameSpace,
                  c.ravexNamespace);
        EXPECT_EQ(types.identityOf(*types.findClass("WS_PamCard", "fieldTO")).nameSpace, c.pamCardNamespace);
    }
    // Both variables are removed so that later tests read their defaults.
    unsetenv("ZARNO_RAVEX_HOST");
    unsetenv("ZARNO_PAMCARD_NAMESPACE");
}
