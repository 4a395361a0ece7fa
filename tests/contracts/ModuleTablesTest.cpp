// Per-module tables of expected registrations: each interface with its GUID, namespace, encoding,
// action pattern and options; sample method and parameter registrations, including parameters that
// must not be registered; sample classes, arrays and enumerations with their namespaces and XML names.

#include "ContractFixture.h"
#include "platform/soap/SoapFlag.h"

#include <gtest/gtest.h>

using namespace zarno::soap;
using namespace zarno::contracts;
using contractfixture::classOf;
using contractfixture::registries;

namespace {

// Common prefix of the data-contract namespaces expected below; each case appends the rest, as in
// kDc + "RUD.WebService".
const std::string kDc = "http://schemas.datacontract.org/2004/07/";

// Scans the interface table of the module that findModule returns; gives nullptr when either the
// module or the interface name is unknown.
const InterfaceInfo* findInterface(const char* module, const char* name)
{
    const ModuleDescription* m = findModule(module);
    for (std::size_t i = 0; m && i < m->interfaceCount; ++i) {
        if (std::string_view(m->interfaces[i].name) == name)
            return &m->interfaces[i];
    }
    return nullptr;
}

// Returns the first registration call of the given kind for the interface, in the order callsFor
// yields them; an empty method or param matches anything, so findCall(iface,
// RegistrationKind::Interface) picks the interface call itself.
const RegistrationCall* findCall(const InterfaceInfo& iface, RegistrationKind kind,
                                 std::string_view method = {}, std::string_view param = {})
{
    for (const RegistrationCall* call : registries().interfaces.callsFor(iface)) {
        if (call->kind == kind && (method.empty() || call->method == method) &&
            (param.empty() || call->param == param))
            return call;
    }
    return nullptr;
}

// Counts ParamInfo calls for one method over the whole interface, result element included; a
// method without any such call gives 0.
std::size_t paramRegistrations(const InterfaceInfo& iface, std::string_view method)
{
    std::size_t n = 0;
    for (const RegistrationCall* call : registries().interfaces.callsFor(iface))
        n += call->kind == RegistrationKind::ParamInfo && call->method == method;
    return n;
}

} // namespace

// Each row holds the GUID, namespace, encoding and default SOAP action expected for one interface,
// and whether it is registered with document invoke options; an empty encoding or action means the
// call exists and carries empty text.
TEST(ContractTables, interfacesAreRegisteredAsDescribed)
{
    const struct
    {
        const char* module;
        const char* iface;
        const char* guid;
        const char* nameSpace;
        const char* encoding;
        const char* action;
        bool document;
    } cases[] = {
        {"WSIntegracaoRavex", "SiviraFullWebServiceSoap", "{E24CA0A5-92F0-51BF-1AA6-0E95E3A55D99}",
         "http://ravex.example/sivirafull/Service.asmx", "utf-8",
         "http://ravex.example/sivirafull/Service.asmx/%operationName%", true},
        {"WSIntegracaoRavex", "SiviraFullWebServiceHttpGet", "{B967EE7D-5068-8102-A688-E873E4CF59D9}",
         "http://ravex.example/sivirafull/Service.asmx", "utf-8", "", false},
        {"WSIntegracaoRavex", "SiviraFullWebServiceHttpPost", "{6C49A10C-1583-6431-6EDC-3E776CC236E0}",
         "http://ravex.example/sivirafull/Service.asmx", "utf-8", "", false},
        {"WS_CEP", "ISDMCep", "{FBC15975-7967-BAC4-3087-4AD43087F34B}", "urn:U_SDM-ISDMCep", "utf-8",
         "urn:U_SDM-ISDMCep#%operationName%", false},
        {"WSCargas", "ICargas", "{84AE44A1-D31A-3469-0250-07F89224BC94}", "http://tempuri.org/", "utf-8",
         "http://tempuri.org/ICargas/%operationName%", true},
        {"WSNFe", "INFe", "{962A44B6-80C1-3A54-84D7-09A893F36BCC}", "http://tempuri.org/", "utf-8",
         "http://tempuri.org/INFe/%operationName%", true},
        {"WSCTe", "ICTe", "{34419398-8DEB-8BCA-3692-08ABF2F5E622}", "http://tempuri.org/", "utf-8",
         "http://tempuri.org/ICTe/%operationName%", true},
        {"WSMDFe", "IMDFe", "{5C66A51F-2581-396D-29FE-2EF0CA825275}", "http://tempuri.org/", "utf-8",
         "http://tempuri.org/IMDFe/%operationName%", true},
        {"InvoiceCareServices1", "InvoiceCareServicesSoap", "{FD8528D2-28B5-6B58-DB7B-2B480F856475}",
         "http://tempuri.org/", "utf-8", "http://tempuri.org/%operationName%", true},
        {"WS_MDE", "ISDM", "{6607CE3B-B9F4-6F4A-23F9-A2B5F01AC181}", "urn:U_SDM-ISDM", "utf-8",
         "urn:U_SDM-ISDM#%operationName%", false},
        {"ApisulLogProd", "ISMP", "{5B2B023F-CFF0-626F-907F-6461A5C8AB92}", "http://tempuri.org/", "utf-8",
         "http://tempuri.org/ISMP/%operationName%", true},
        {"WS_PamCard", "WSTransacional", "{A6A849BF-5D18-B19D-674A-39B261FB9539}",
         "http://pamcard.example/ws", "", "", true},
        {"ApisulLog", "ISMP", "{5B2B023F-CFF0-626F-907F-6461A5C8AB92}", "http://tempuri.org/", "utf-8",
         "http://tempuri.org/ISMP/%operationName%", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.module) + "." + c.iface);
        const InterfaceInfo* iface = findInterface(c.module, c.iface);
        // ASSERT_NE returns from the whole test, so one missing interface also skips the cases
        // after it.
        ASSERT_NE(iface, nullptr);
        EXPECT_STREQ(iface->guid, c.guid);
        const RegistrationCall* reg = findCall(*iface, RegistrationKind::Interface);
        ASSERT_NE(reg, nullptr);
        EXPECT_EQ(reg->nameSpace, c.nameSpace);
        // The Interface call carries the encoding in its text field, next to the namespace.
        EXPECT_EQ(reg->text, c.encoding);
        EXPECT_EQ(reg->documentation, "");
        EXPECT_EQ(reg->externalName, "");
        const RegistrationCall* action = findCall(*iface, RegistrationKind::DefaultSOAPAction);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text, c.action);
        // Only rows marked document may have an InvokeOptions call, and its flags must equal
        // ioDocument exactly, with no other bit set.
        const RegistrationCall* options = findCall(*iface, RegistrationKind::InvokeOptions);
        EXPECT_EQ(options != nullptr, c.document);
        if (options) {
            EXPECT_EQ(options->flags, unsigned(ioDocument));
        }
    }
}

TEST(ContractTables, operationsKeepTheirSlotsAndSignatures)
{
    // Operations are checked by position, so reordering the table fails here even if every name is
    // still present.
    const InterfaceInfo& cargas = *findInterface("WSCargas", "ICargas");
    EXPECT_STREQ(cargas.operations[0].name, "GerarEncaixeRetira");
    EXPECT_STREQ(cargas.operations[100].name, "AtualizarPrevisaoEntrega");
    const InterfaceInfo& ravex = *findInterface("WSIntegracaoRavex", "SiviraFullWebServiceSoap");
    // The count is asserted before indexing, so a shorter table fails instead of reading past its
    // end.
    ASSERT_EQ(ravex.operationCount, 27u);
    EXPECT_STREQ(ravex.operations[12].name, "GravarLog");
    EXPECT_EQ(ravex.operations[12].resultType, nullptr);
    const InterfaceInfo& cep = *findInterface("WS_CEP", "ISDMCep");
    const OperationInfo& applyUpdates = cep.operations[0];
    // Same guard for the parameter list: five entries are required before parameters 1, 3 and 4
    // are read.
    ASSERT_EQ(applyUpdates.paramCount, 5u);
    EXPECT_EQ(applyUpdates.params[3].mode, ParamMode::InOut);
    EXPECT_EQ(applyUpdates.params[4].mode, ParamMode::Out);
    EXPECT_EQ(applyUpdates.params[1].kind, ValueKind::AnyType);
}

TEST(ContractTables, methodAndParameterRegistrationsFollowTheOperationTables)
{
    // Attribute text in the bracketed form the registration calls use, here naming the
    // RUD.WebService contract namespace.
    const std::string rud = "[Namespace=\"" + kDc + "RUD.WebService\"]";
    const struct
    {
        const char* module;
        const char* iface;
        const char* method;
        const char* param; // a parameter or the result element
        std::string attributes;
        // Each row names one parameter or result element that must have a ParamInfo call with
        // exactly this text and these flags; empty attributes means the call carries no text.
        unsigned flags;
    } registered[] = {
        {"WSCargas", "ICargas", "AverbarCarga", "numeroBooking", "", Nillable},
        {"WSCargas", "ICargas", "AverbarCarga", "forma", "[Namespace=\"" + kDc + "Dominio.Enumeradores\"]",
         NoFlags},
        {"WSCargas", "ICargas", "AverbarCarga", "AverbarCargaResult", rud, Nillable},
        {"WSCargas", "ICargas", "AgruparCargas", "ProtocoloCargas",
         "[Namespace=\"http://schemas.microsoft.com/2003/10/Serialization/Arrays\", ArrayItemName=\"int\"]",
         Nillable},
        {"WSCargas", "ICargas", "BuscarCargasPorTransportadorV2", "naoRetornarCargasComplementares", "",
         Nillable},
        {"WSCargas", "ICargas", "AtualizarFaixaTemperatura", "faixaInicial", "", Nillable},
        {"WSNFe", "INFe", "EnviarImagemCanhoto", "dataEntregaNotaCliente", "", Nillable},
        {"WSNFe", "INFe", "EnviarStreamImagemCanhoto", "imagem",
         "[Namespace=\"http://schemas.microsoft.com/Message\"]", NoFlags},
        {"WSCTe", "ICTe", "BuscarCTes", "tipoDocumentoRetorno",
         "[Namespace=\"" + kDc + "Dominio.ObjetosDeValor.Embarcador.Enumeradores\"]", NoFlags},
        {"WSMDFe", "IMDFe", "AtualizarSituacaoMDFeAquaviario", "statusMDFe",
         "[Namespace=\"" + kDc + "Dominio.Enumeradores\"]", NoFlags},
        {"ApisulLogProd", "ISMP", "InserePontoSMP", "listPontoSMP",
         "[Namespace=\"" + kDc + "ApisulLog.Integracao.Modelo\", ArrayItemName=\"SMPPontoModeloIntegracao\"]",
         Nillable},
        {"ApisulLog", "ISMP", "InsereSMP", "InsereSMPResult",
         "[Namespace=\"" + kDc + "ApisulLog.Integracao.Modelo.Retorno\"]", Nillable},
        {"WS_PamCard", "WSTransacional", "execute", "arg0", "", Unqualified},
        {"WS_PamCard", "WSTransacional", "execute", "return", "[ArrayItemName=\"fields\"]", Unqualified},
    };
    // Every row names an interface from the first test's table, which the unchecked dereference of
    // findInterface relies on.
    for (const auto& c : registered) {
        SCOPED_TRACE(std::string(c.module) + "." + c.method + "." + c.param);
        const RegistrationCall* call =
            findCall(*findInterface(c.module, c.iface), RegistrationKind::ParamInfo, c.method, c.param);
        ASSERT_NE(call, nullptr);
        EXPECT_EQ(call->text, c.attributes);
        // Flags are compared whole, so an extra bit such as Optional next to Nillable fails the
        // case.
        EXPECT_EQ(call->flags, c.flags);
    }

    // Parameters that must have no ParamInfo call at all, while other parameters of the same
    // method may still be registered, as AverbarCarga's numeroBooking is above.
    const struct
    {
        const char* module;
        const char* iface;
        const char* method;
        const char* param;
    } notRegistered[] = {
        {"WSCargas", "ICargas", "AverbarCarga", "novoValorMercadoria"},
        {"WSCargas", "ICargas", "AverbarCarga", "protocoloIntegracaoCarga"},
        {"WSCargas", "ICargas", "CriarFaixaTemperatura", "faixaInicial"},
        {"WSCargas", "ICargas", "CriarFaixaTemperatura", "faixaFinal"},
        {"WSMDFe", "IMDFe", "AtualizarSituacaoMDFeAquaviario", "dataEvento"},
        {"WSCTe", "ICTe", "QuitarTituloCTe", "valorAcrescimo"},
        {"WSCTe", "ICTe", "AnularCTe", "valorCTeSustituicao"},
        {"ApisulLogProd", "ISMP", "InsereSMP", "token"},
    };
    for (const auto& c : notRegistered) {
        SCOPED_TRACE(std::string(c.module) + "." + c.method + "." + c.param);
        EXPECT_EQ(findCall(*findInterface(c.module, c.iface), RegistrationKind::ParamInfo, c.method, c.param),
                  nullptr);
    }

    // Total ParamInfo calls per method, result element included; CriarFaixaTemperatura expects 3
    // although faixaInicial and faixaFinal are listed as unregistered, and the three AverbarCarga
    // rows above are part of its 4.
    const struct
    {
        const char* module;
        const char* iface;
        const char* method;
        std::size_t params; // including the result element
    } perOperation[] = {
        {"WSCargas", "ICargas", "AverbarCarga", 4},
        {"WSCargas", "ICargas", "InformarSeparacaoMercadoria", 1},
        {"WSCargas", "ICargas", "BuscarCargasPorTransportador", 1},
        {"WSCargas", "ICargas", "BuscarCargasAgrupadasAguardandoIntegracao", 1},
        {"WSCargas", "ICargas", "BuscarCargasCanceladasPorTransportador", 1},
        {"WSCargas", "ICargas", "BuscarCargaPedidoDestinado", 1},
        {"WSCargas", "ICargas", "CriarFaixaTemperatura", 3},
        {"WSCargas", "ICargas", "AtualizarFaixaTemperatura", 5},
        {"ApisulLogProd", "ISMP", "BuscaListaSMP", 1},
        {"WS_PamCard", "WSTransacional", "execute", 2},
    };
    for (const auto& c : perOperation) {
        SCOPED_TRACE(std::string(c.module) + "." + c.method);
        EXPECT_EQ(paramRegistrations(*findInterface(c.module, c.iface), c.method), c.params);
    }

    // The MethodInfo call carries the result element name in its text; PamCard's execute names it
    // "return" and uses Unqualified where AdicionarCarga uses Nillable, matching its ParamInfo
    // rows.
    const RegistrationCall* method =
        findCall(*findInterface("WSCargas", "ICargas"), RegistrationKind::MethodInfo, "AdicionarCarga");
    ASSERT_NE(method, nullptr);
    EXPECT_EQ(method->text, "[ReturnName=\"AdicionarCargaResult\"]");
    EXPECT_EQ(method->flags, unsigned(Optional | Nillable));
    const RegistrationCall* pamcard =
        findCall(*findInterface("WS_PamCard", "WSTransacional"), RegistrationKind::MethodInfo, "execute");
    ASSERT_NE(pamcard, nullptr);
    EXPECT_EQ(pamcard->text, "[ReturnName=\"return\"]");
    EXPECT_EQ(pamcard->flags, unsigned(Optional | Unqualified));
}

TEST(ContractTables, classesAreRegisteredUnderTheirModulesNames)
{
    // Several modules register classes with the same XML name; a numeric suffix keeps them apart
    // within a module, and one class name can map to different namespaces per module, as Empresa4
    // is Dominio.ObjetosDeValor in WSCargas but Embarcador.Pessoas in WSMDFe.
    const struct
    {
        const char* module;
        const char* className;
        std::string nameSpace;
        const char* xmlName;
        bool element;
    } cases[] = {
        {"WSCargas", "Veiculo4", kDc + "Dominio.ObjetosDeValor.Embarcador.Frota", "Veiculo", false},
        {"WSCargas", "Veiculo2", kDc + "Dominio.ObjetosDeValor.Embarcador.Frota", "Veiculo", true},
        {"WSNFe", "Veiculo2", kDc + "Dominio.ObjetosDeValor.Embarcador.Frota", "Veiculo", false},
        {"WSNFe", "Veiculo", kDc + "Dominio.ObjetosDeValor.Embarcador.Frota", "Veiculo", true},
        {"WSCargas", "Empresa3", kDc + "Dominio.ObjetosDeValor.Embarcador.Pessoas", "Empresa", false},
        {"WSCargas", "Empresa4", kDc + "Dominio.ObjetosDeValor", "Empresa", false},
        {"WSMDFe", "Empresa4", kDc + "Dominio.ObjetosDeValor.Embarcador.Pessoas", "Empresa", false},
        {"WSMDFe", "Empresa3", kDc + "Dominio.ObjetosDeValor", "Empresa", false},
        {"WSCTe", "Empresa2", kDc + "Dominio.ObjetosDeValor.Embarcador.Pessoas", "Empresa", false},
        {"WSCargas", "Empresa2", kDc + "Dominio.ObjetosDeValor", "Empresa", true},
        {"WSCargas", "RetornoOfboolean2", kDc + "RUD.WebService", "RetornoOfboolean", false},
        {"WSCargas", "RetornoOfboolean", kDc + "RUD.WebService", "RetornoOfboolean", true},
        {"WSCTe", "CTe4", kDc + "Dominio.ObjetosDeValor.WebService.CTe", "CTe", false},
        {"WSCTe", "CTeComplementar4", kDc + "Dominio.ObjetosDeValor.Embarcador.CTe", "CTeComplementar",
         false},
        {"WSCTe", "CTeComplementar3", kDc + "Dominio.ObjetosDeValor.WebService.CTe", "CTeComplementar",
         false},
        {"WSMDFe", "ValePedagio2", kDc + "Dominio.ObjetosDeValor.MDFe", "ValePedagio", false},
        {"WSCargas", "ValePedagio2", kDc + "Dominio.ObjetosDeValor.WebService.Carga", "ValePedagio", false},
        {"ApisulLogProd", "RetornoInserePontoSMP2", kDc + "ApisulLog.Integracao.Modelo.Retorno",
         "RetornoInserePontoSMP", false},
        {"WSIntegracaoRavex", "Retorno", "http://ravex.example/sivirafull/Service.asmx", "Retorno", true},
        {"WSIntegracaoRavex", "ReturnDataset2", "http://ravex.example/sivirafull/Service.asmx",
         "ReturnDataset", false},
        {"WS_CEP", "CepStruct", "urn:ActionWebService", "CepStruct", false},
        {"WS_MDE", "NFeStruct", "urn:U_SDM", "NFeStruct", false},
        {"WS_PamCard", "requestTO", "http://pamcard.example/ws", "requestTO", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.module) + "." + c.className);
        // classOf throws with module and class in the message when the class is missing, which
        // fails the test instead of touching a null pointer.
        const ClassInfo& type = classOf(c.module, c.className);
        // identityOf gives the namespace and XML name a class is registered under, which can
        // differ from its class name, as Veiculo4 becomes Veiculo.
        const XmlIdentity identity = registries().types.identityOf(type);
        EXPECT_EQ(identity.nameSpace, c.nameSpace);
        EXPECT_EQ(identity.xmlName, c.xmlName);
        EXPECT_EQ(type.isElement, c.element);
    }
    // The XML name is passed only where it differs from the class name.
    for (const RegistrationCall& call : registries().types.calls()) {
        // Only WSCargas's XSClass calls are examined; every other call is skipped.
        if (call.kind != RegistrationKind::XSClass || call.module != "WSCargas")
            continue;
        if (call.subject == "Pessoa2") {
            EXPECT_EQ(call.text, "Pessoa");
        } else if (call.subject == "Pessoa") {
            EXPECT_EQ(call.text, "");
        }
    }
}

TEST(ContractTables, memberTypesResolveWithinEachModule)
{
    // Each row checks that a member's class resolves within the same module, identified by
    // registered namespace and XML name rather than class name, since those XML names recur across
    // modules.
    const struct
    {
        const char* module;
        const char* className;
        const char* member;
        std::string typeNameSpace;
        const char* typeXmlName;
    } cases[] = {
        {"WSCTe", "FaturasCTe2", "Empresa", kDc + "Dominio.ObjetosDeValor.Embarcador.Pessoas", "Empresa"},
        {"WSCTe", "CTeFatura2", "Empresa", kDc + "Dominio.ObjetosDeValor.Embarcador.Pessoas", "Empresa"},
        {"WSCTe", "ApoliceSeguro2", "Empresa", kDc + "Dominio.ObjetosDeValor.Embarcador.Pessoas", "Empresa"},
        {"WSMDFe", "MDFeManual2", "Veiculo", kDc + "Dominio.ObjetosDeValor.Embarcador.Frota", "Veiculo"},
        // WSMDFe's own Empresa4 is the party type of Embarcador.Pessoas, its Empresa3 the company type.
        {"WSMDFe", "MDFe2", "TransportadoraEmitente", kDc + "Dominio.ObjetosDeValor.Embarcador.Pessoas",
         "Empresa"},
        {"WSMDFe", "MDFeAquaviario2", "TransportadoraEmitente", kDc + "Dominio.ObjetosDeValor", "Empresa"},
        {"WSNFe", "Pedido2", "EmpresaResponsavel", kDc + "Dominio.ObjetosDeValor", "Empresa"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.module) + "." + c.className + "." + c.member);
        const ClassInfo& type = classOf(c.module, c.className);
        const int slot = type.findSlot(c.member);
        // A negative slot fails the case before slot() is called with it.
        ASSERT_GE(slot, 0);
        const MemberInfo& member = type.slot(slot);
        // The kind is asserted as Object before classType is followed.
        ASSERT_EQ(member.kind, ValueKind::Object);
        const XmlIdentity identity = registries().types.identityOf(*member.classType);
        EXPECT_EQ(identity.nameSpace, c.typeNameSpace);
        EXPECT_EQ(identity.xmlName, c.typeXmlName);
        // The member's class must belong to the same module, not to another module that registered
        // the same XML identity.
        EXPECT_STREQ(member.classType->module, c.module);
    }
    // MDFeManual2.Motoristas is WSMDFe's ArrayOfMotorista: drivers of the shared Motorista type.
    const ClassInfo& manual = classOf("WSMDFe", "MDFeManual2");
    const MemberInfo& drivers = manual.slot(manual.findSlot("Motoristas"));
    ASSERT_EQ(drivers.kind, ValueKind::Array);
    // The item class is checked by its own name Motorista2 and by its Embarcador.Carga namespace,
    // tying the array to WSMDFe's copy of the shared type.
    EXPECT_STREQ(drivers.arrayType->name, "ArrayOfMotorista");
    EXPECT_STREQ(drivers.arrayType->itemClass->name, "Motorista2");
    EXPECT_EQ(registries().types.identityOf(*drivers.arrayType->itemClass).nameSpace,
              kDc + "Dominio.ObjetosDeValor.Embarcador.Carga");
}

TEST(ContractTables, arraysEnumerationsAndItemNames)
{
    // One name can be an enumeration in one module and an element class in another: WSNFe
    // registers UnidadeMedida as an enumeration, WSCargas as a class, with its enumeration under
    // UnidadeMedida2.
    const auto& types = registries().types;
    const EnumInfo* unidade = types.findEnum("WSNFe", "UnidadeMedida");
    ASSERT_NE(unidade, nullptr);
    EXPECT_EQ(types.identityOf(*unidade).xmlName, "UnidadeMedida");
    ASSERT_NE(types.findEnum("WSCargas", "UnidadeMedida2"), nullptr);
    EXPECT_EQ(types.identityOf(*types.findEnum("WSCargas", "UnidadeMedida2")).xmlName, "UnidadeMedida");
    EXPECT_EQ(types.findEnum("WSCargas", "UnidadeMedida"), nullptr); // an element class there
    ASSERT_NE(types.findClass("WSCargas", "UnidadeMedida"), nullptr);

    const EnumInfo* tipoIntegracao = types.findEnum("WSCargas", "TipoIntegracao");
    ASSERT_NE(tipoIntegracao, nullptr);
    // Values are checked by position, so the table keeps the order given in the description.
    ASSERT_GE(tipoIntegracao->valueCount, 2u);
    EXPECT_STREQ(tipoIntegracao->values[0], "NaoInformada");
    EXPECT_STREQ(tipoIntegracao->values[1], "NaoPossuiIntegracao");
    const EnumInfo* embarcacao = types.findEnum("WSCTe", "TipoEmbarcacao");
    ASSERT_NE(embarcacao, nullptr);
    // All 56 values must be present; index 50 holds a value with a non-ASCII character, compared
    // byte for byte with the literal.
    EXPECT_EQ(embarcacao->valueCount, 56u);
    EXPECT_STREQ(embarcacao->values[50], "LançamentoDeLinhas");

    // Arrays follow the same suffix rule as classes: ArrayOfPedido2 in WSCargas is registered as
    // ArrayOfPedido in the Rest.Redadive namespace.
    const ArrayInfo* pedidos = types.findArray("WSCargas", "ArrayOfPedido2");
    ASSERT_NE(pedidos, nullptr);
    EXPECT_EQ(types.identityOf(*pedidos).xmlName, "ArrayOfPedido");
    EXPECT_EQ(types.identityOf(*pedidos).nameSpace, kDc + "Dominio.ObjetosDeValor.WebService.Rest.Redadive");
    // StreamBody is an array of unsigned bytes in the Message namespace, the same namespace given
    // to EnviarStreamImagemCanhoto's imagem parameter above.
    const ArrayInfo* stream = types.findArray("WSNFe", "StreamBody");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->itemKind, ValueKind::UnsignedByte);
    EXPECT_EQ(types.identityOf(*stream).nameSpace, "http://schemas.microsoft.com/Message");

    // The two results of the NF-e retrieval service are string types of their own.
    std::vector<std::string> stringTypes;
    // Every registration call of InvoiceCareServices1 must be an XSInfo call with the tempuri
    // namespace and empty text; names are collected in call order and compared as an ordered list.
    for (const RegistrationCall& call : types.calls()) {
        if (call.module == "InvoiceCareServices1") {
            EXPECT_EQ(call.kind, RegistrationKind::XSInfo);
            EXPECT_EQ(call.nameSpace, "http://tempuri.org/");
            EXPECT_EQ(call.text, "");
            stringTypes.push_back(call.name);
        }
    }
    EXPECT_EQ(stringTypes, (std::vector<std::string>{"ObterDadosNFeResult", "ObterListagemNFeResult"}));

    // externalPropName gives the attribute text registered for a member, or an empty string when
    // there is none, as for Ravex Viagem.Entregas.
    EXPECT_EQ(types.externalPropName(classOf("WSCargas", "CargaIntegracao2"), "NotasFiscais"),
              "[ArrayItemName=\"NotaFiscal\"]");
    EXPECT_EQ(types.externalPropName(classOf("WSIntegracaoRavex", "Viagem"), "Entregas"), "");
    EXPECT_EQ(types.externalPropName(classOf("WSIntegracaoRavex", "programacao"), "destinatarios"),
              "[ArrayItemName=\"DestinatarioProgramacao\"]");
    // Inherited array members get no item-name registration of their own.
    EXPECT_EQ(types.externalPropName(classOf("ApisulLogProd", "RetornoInsereSMP2"), "MensagensErro"), "");
    // The class that declares MensagensErro carries the item name, which RetornoInsereSMP2 above
    // inherits without an entry of its own.
    EXPECT_EQ(types.externalPropName(classOf("ApisulLogProd", "RetornoModelo2"), "MensagensErro"),
              "[ArrayItemName=\"RetornoMensagem\"]");
    // PamCard's requestTO.fields uses the member name itself as the item name.
    EXPECT_EQ(types.externalPropName(classOf("WS_PamCard", "requestTO"), "fields"),
              "[ArrayItemName=\"fields\"]");

    // Both SMP modules register the type and its element class under the same XML identity; the
    // earlier module's entries come first.
    const auto smp = types.classesFor(kDc + "ApisulLog.Integracao.Modelo", "SMPModeloIntegracao");
    // Four entries means two per SMP module; only the first and last modules are checked, so the
    // order inside each module's pair is left open.
    ASSERT_EQ(smp.size(), 4u);
    EXPECT_STREQ(smp[0]->module, "ApisulLogProd");
    EXPECT_STREQ(smp[3]->module, "ApisulLog");
}
