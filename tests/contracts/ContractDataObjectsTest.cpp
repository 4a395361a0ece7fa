// The data-object rules on real contract classes: what a new or partly written object puts on the
// wire, presence flags set by empty and absent values, repeated writes, enumerations at ordinal 0,
// required members, unbounded arrays, held number types, and the release of everything an object
// owns (run under AddressSanitizer by the sanitizer build).

#include "ContractFixture.h"
#include "platform/soap/SoapFlag.h"
#include "platform/soap/TRemotable.h"
#include "platform/soap/XmlWriter.h"

#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

using namespace zarno::soap;
using contractfixture::classOf;
using contractfixture::registries;

namespace {

// Namespace prefix of the data-contract types; each test appends the type's own namespace to it.
const std::string kDc = "http://schemas.datacontract.org/2004/07/";
const std::string kXsi = " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"";

// Writes the object with the fixture's type registry, the same path a service call uses to put it
// on the wire.
std::string xml(const TRemotable& object)
{
    return XmlWriter(registries().types).write(object);
}

// A fresh object of the named class, with no member stored.
std::unique_ptr<TRemotable> make(const char* module, const char* className)
{
    return std::make_unique<TRemotable>(classOf(module, className));
}

// An empty array of the element type the holder describes for that member, ready for setArray.
std::shared_ptr<RemotableArray> arrayFor(const TRemotable& holder, const char* member)
{
    return std::make_shared<RemotableArray>(*holder.memberAt(holder.slotOf(member)).arrayType);
}

// Class names in the order objects are released. It is filled only while recordRelease is
// installed as the release observer.
std::vector<std::string> g_released;
void recordRelease(const TRemotable& object)
{
    g_released.emplace_back(object.type().name);
}

} // namespace

// Member counts include inherited members, as the last two cases show.
TEST(ContractDataObjects, recordsHaveTheirDescribedMembers)
{
    const struct
    {
        const char* module;
        const char* className;
        std::size_t members;
    } cases[] = {
        {"WSCargas", "CargaIntegracao2", 269},
        {"WSCTe", "CTe4", 127},
        {"WSCTe", "CTe3", 67},
        {"WSCargas", "Booking2", 8},
        {"ApisulLogProd", "RetornoInserePontoSMP2", 4}, // inherited from RetornoMensagemModelo2
        {"ApisulLogProd", "SMPPontoReprogramacaoModeloIntegracao2",
         24}, // 23 of SMPPontoModeloIntegracao2 + StatusPonto
    };
    for (const auto& c : cases) {
        // One assertion serves the whole loop, so the trace puts the failing class name into the
        // message.
        SCOPED_TRACE(c.className);
        EXPECT_EQ(classOf(c.module, c.className).slotCount(), c.members);
    }
}

// A new CargaIntegracao2 writes only its root element, so none of its members are required. One
// assignment adds exactly that member.
TEST(ContractDataObjects, newObjectWritesOnlyItsRequiredMembers)
{
    const std::string open =
        "<CargaIntegracao xmlns=\"" + kDc + "Dominio.ObjetosDeValor.WebService.Carga\"" + kXsi + ">";
    auto carga = make("WSCargas", "CargaIntegracao2");
    EXPECT_EQ(xml(*carga), open + "</CargaIntegracao>");

    carga->setString("NumeroCarga", "CG-1");
    EXPECT_EQ(xml(*carga), open + "<NumeroCarga>CG-1</NumeroCarga></CargaIntegracao>");
    // Counting stored flags over every slot shows that setString marks only its own member.
    std::size_t stored = 0;
    for (std::size_t slot = 0; slot < carga->slotCount(); ++slot)
        stored += carga->isStored(slot);
    EXPECT_EQ(stored, 1u);
}

TEST(ContractDataObjects, emptyAndAbsentValuesMarkOptionalMembersPresent)
{
    auto carga = make("WSCargas", "CargaIntegracao2");
    // An empty string still counts as a stored value.
    carga->setString("NumeroCarga", "");
    EXPECT_TRUE(carga->isStored("NumeroCarga"));

    auto cte = make("WSCTe", "CTe3");
    const char* objects[] = {"CTeAnulacao", "CTeComplementar", "CTeSubstituicao"};
    // Before any assignment, none of the three optional objects appears in the XML.
    const std::string before = xml(*cte);
    for (const char* member : objects)
        EXPECT_EQ(before.find(std::string("<") + member), std::string::npos) << member;
    // Assigning null marks only that member as stored, and it is then written as nil.
    cte->setObject("CTeComplementar", nullptr);
    EXPECT_TRUE(cte->isStored("CTeComplementar"));
    EXPECT_FALSE(cte->isStored("CTeAnulacao"));
    EXPECT_FALSE(cte->isStored("CTeSubstituicao"));
    EXPECT_NE(xml(*cte).find("<CTeComplementar xsi:nil=\"true\"/>"), std::string::npos);
}

TEST(ContractDataObjects, secondWriteKeepsTheFlagAndTheSecondValue)
{
    auto carga = make("WSCargas", "CargaIntegracao2");
    // A second write keeps the flag and replaces the value.
    carga->setString("NumeroCarga", "first");
    carga->setString("NumeroCarga", "second");
    EXPECT_TRUE(carga->isStored("NumeroCarga"));
    EXPECT_EQ(carga->getString("NumeroCarga"), "second");

    auto first = make("WSCargas", "Pessoa2");
    first->setString("RazaoSocial", "first");
    carga->setObject("Destinatario", std::move(first));
    // setObject hands back the object it replaces, so the caller now owns the first Pessoa2.
    auto returned = carga->setObject("Destinatario", make("WSCargas", "Pessoa2"));
    ASSERT_NE(returned, nullptr);
    EXPECT_EQ(returned->getString("RazaoSocial"), "first");
    EXPECT_TRUE(carga->isStored("Destinatario"));
}

TEST(ContractDataObjects, enumerationAtOrdinalZeroIsWrittenOnlyWhenPresent)
{
    auto situacao = make("WSCargas", "CargaSituacao2");
    // An unset enumeration reads as ordinal 0 but is not written. After setEnum with 0, the
    // presence flag makes it appear under its first name.
    EXPECT_EQ(situacao->getEnum("SituacaoCarga"), 0);
    EXPECT_EQ(xml(*situacao).find("SituacaoCarga"), std::string::npos);
    situacao->setEnum("SituacaoCarga", 0);
    EXPECT_NE(xml(*situacao).find("<SituacaoCarga>NaLogistica</SituacaoCarga>"), std::string::npos);
    // Ordinal 16 is written as the name at that position of the enumeration.
    situacao->setEnum("SituacaoCarga", 16);
    EXPECT_NE(xml(*situacao).find("<SituacaoCarga>PermiteCTeManual</SituacaoCarga>"), std::string::npos);
}

TEST(ContractDataObjects, presenceFlagDecidesWhetherAFalseResultIsWritten)
{
    // A false boolean is written only once it has been set; the presence flag decides, not the
    // value.
    auto result = make("WSCargas", "RetornoOfboolean2");
    EXPECT_EQ(xml(*result).find("<Objeto>"), std::string::npos);
    result->setBoolean("Objeto", false);
    EXPECT_NE(xml(*result).find("<Objeto>false</Objeto>"), std::string::npos);
}

TEST(ContractDataObjects, requiredMembersAreAlwaysWritten)
{
    // Required members appear even when untouched: strings as empty elements, numbers as 0 and
    // required objects as nil, in the order the class describes them.
    auto booking = make("WSCargas", "Booking2");
    EXPECT_EQ(xml(*booking), "<Booking xmlns=\"" + kDc + "Dominio.ObjetosDeValor.WebService.Carga\"" + kXsi +
                                 ">" +
                                 "<ProtocolReferenceIntegration></ProtocolReferenceIntegration>"
                                 "<ClientReference></ClientReference><Reference></Reference>"
                                 "<ModeOfTransport>0</ModeOfTransport><TypeOfTransport>0</TypeOfTransport>"
                                 "<Status xsi:nil=\"true\"/><Portage xsi:nil=\"true\"/>"
                                 "<Container xsi:nil=\"true\"/></Booking>");

    // A Ravex trip writes its required numbers, flags, decimals and date-times, and none of its strings.
    auto viagem = make("WSIntegracaoRavex", "Viagem");
    // Unset date-times are expected as empty elements and Peso as nil, while the required numbers
    // and flags are expected as 0 or false.
    const std::string written = xml(*viagem);
    for (const char* member :
         {"<EstimativaInicio/>", "<EstimativaFim/>", "<IdCliente>0</IdCliente>", "<Peso xsi:nil=\"true\"/>",
          "<ViagemPrioritaria>0</ViagemPrioritaria>", "<PossuiOrdemEspecial>false</PossuiOrdemEspecial>",
          "<QtdCaixas>0</QtdCaixas>"})
        EXPECT_NE(written.find(member), std::string::npos) << member;
    for (const char* member : {"<Identificador", "<Placa", "<Motorista", "<Entregas"})
        EXPECT_EQ(written.find(member), std::string::npos) << member;
}

TEST(ContractDataObjects, pamCardFieldsAreWrittenOnlyOnceAssigned)
{
    // The fields array counts as stored once assigned, even while empty. Items appended afterwards
    // through the shared array still reach the XML.
    auto request = make("WS_PamCard", "requestTO");
    EXPECT_FALSE(request->isStored("fields"));
    auto fields = arrayFor(*request, "fields");
    request->setArray("fields", fields);
    EXPECT_TRUE(request->isStored("fields"));
    auto field = make("WS_PamCard", "fieldTO");
    field->setString("key", "viagem.id");
    field->setString("value", "42");
    fields->appendObject(std::move(field));
    request->setString("context", "InsertViagem");
    // The expected text puts xmlns="" on each member, so members are unqualified while the root
    // carries the service namespace.
    EXPECT_EQ(xml(*request),
              "<requestTO xmlns=\"http://pamcard.example/ws\"" + kXsi +
                  "><context xmlns=\"\">InsertViagem</context>"
                  "<fields xmlns=\"\"><key>viagem.id</key><value>42</value></fields></requestTO>");
}

TEST(ContractDataObjects, numbersAreHeldInTheirDescribedTypes)
{
    auto substituicao = make("WSCTe", "CTeSubstituicao2");
    // Emitente is held as a double, yet its 14-digit value must be written as a plain integer,
    // without a decimal point or exponent.
    EXPECT_EQ(substituicao->memberAt(substituicao->slotOf("Emitente")).kind, ValueKind::Double);
    substituicao->setDouble("Emitente", 12345678000190.0);
    EXPECT_NE(xml(*substituicao).find("<Emitente>12345678000190</Emitente>"), std::string::npos);

    auto aereo = make("WSCTe", "ModalAereo2");
    const MemberInfo& minuta = aereo->memberAt(aereo->slotOf("NumeroMinuta"));
    EXPECT_EQ(minuta.kind, ValueKind::Long);
    // NumeroMinuta must be both optional and nillable.
    EXPECT_EQ(minuta.flags & (Optional | Nillable), unsigned(Optional | Nillable));
    // 9000000000 does not fit a 32-bit int, so the round trip checks a 64-bit holder.
    aereo->setInteger("NumeroOperacionalConhecimentoAereo", 9000000000LL);
    EXPECT_EQ(aereo->getInteger("NumeroOperacionalConhecimentoAereo"), 9000000000LL);
}

TEST(ContractDataObjects, destructionReleasesEveryItemAndMemberObject)
{
    const char* objectArrays[] = {"BlocosCarregamento", "CTes",     "Distribuicoes", "Motoristas",
                                  "NotasFiscais",       "Produtos", "Transbordo"};
    // Counts are taken relative to objects already alive, so objects left from other tests do not
    // matter.
    const std::size_t before = TRemotable::liveCount();
    std::vector<std::shared_ptr<RemotableArray>> arrays;
    auto lacres = std::shared_ptr<RemotableArray>();
    g_released.clear();
    {
        auto carga = make("WSCargas", "CargaIntegracao2");
        for (const char* member : objectArrays) {
            auto array = arrayFor(*carga, member);
            // Three items in each of the seven object arrays gives 21 items.
            for (int i = 0; i < 3; ++i)
                array->appendObject(std::make_unique<TRemotable>(*array->type().itemClass));
            carga->setArray(member, array);
            arrays.push_back(array);
        }
        // Lacres and DiasRestricaoEntrega hold a string and an enumeration, which add no
        // TRemotable objects.
        lacres = arrayFor(*carga, "Lacres");
        lacres->appendString("L1");
        carga->setArray("Lacres", lacres);
        auto dias = arrayFor(*carga, "DiasRestricaoEntrega");
        dias->appendEnum(6);
        carga->setArray("DiasRestricaoEntrega", dias);
        auto destinatario = make("WSCargas", "Pessoa2");
        destinatario->setObject("Endereco", make("WSCargas", "Endereco2"));
        carga->setObject("Destinatario", std::move(destinatario));
        carga->setObject("Filial", make("WSCargas", "Filial4"));
        carga->setDecimal("CubagemTotal", std::make_unique<TXSDecimal>(TXSDecimal::fromXsString("1.5")));
        // A held item that itself holds an array of objects.
        auto pedidoArray = arrays[4];
        // arrays[4] is NotasFiscais. Its first NotaFiscal5 gets a Volume2, whose release then
        // falls between the first and second NotaFiscal5.
        auto notaComVolumes = pedidoArray->objectAt(0);
        auto volumes = arrayFor(*notaComVolumes, "Volumes");
        volumes->appendObject(make("WSCargas", "Volume2"));
        notaComVolumes->setArray("Volumes", volumes);
        // 1 holder + 21 array items + Pessoa2 and Endereco2 + Filial4 + Volume2.
        EXPECT_EQ(TRemotable::liveCount(), before + 1 + 21 + 2 + 1 + 1);
        // Installed last, so only releases caused by leaving this block are recorded.
        TRemotable::setReleaseObserver(recordRelease);
    }
    // Cleared before the checks so later tests record nothing.
    TRemotable::setReleaseObserver(nullptr);
    EXPECT_EQ(TRemotable::liveCount(), before);
    // The test still holds every array, yet releasing the holder has emptied each object array,
    // while Lacres keeps its one string.
    for (const auto& array : arrays)
        EXPECT_TRUE(array->empty()) << array->type().name;
    EXPECT_EQ(lacres->size(), 1u);

    // The holder, then the items of its object arrays in member order, then its objects in member order.
    const std::vector<std::string> expected = {
        "CargaIntegracao2",
        "BlocoCarregamento4",
        "BlocoCarregamento4",
        "BlocoCarregamento4",
        "CTe3",
        "CTe3",
        "CTe3",
        "Distribuicao2",
        "Distribuicao2",
        "Distribuicao2",
        "Motorista6",
        "Motorista6",
        "Motorista6",
        "NotaFiscal5",
        "Volume2",
        "NotaFiscal5",
        "NotaFiscal5",
        "Produto3",
        "Produto3",
        "Produto3",
        "Transbordo2",
        "Transbordo2",
        "Transbordo2",
        "Pessoa2",
        "Endereco2",
        "Filial4",
    };
    // Nested objects are released right after their holder: Volume2 after its NotaFiscal5, and
    // Endereco2 after Pessoa2.
    EXPECT_EQ(g_released, expected);
}

TEST(ContractDataObjects, wholeRecordsWriteWellFormedXml)
{
    auto cte = make("WSCTe", "CTe4");
    // Every member gets a value of its kind, so every slot is stored and must be written.
    for (std::size_t slot = 0; slot < cte->slotCount(); ++slot) {
        const MemberInfo& member = cte->memberAt(slot);
        switch (member.kind) {
        case ValueKind::String:
            // "<&>" must be escaped for the XML to parse; the reader below sees it unescaped
            // again.
            cte->setString(member.name, "<&>");
            break;
        case ValueKind::Enumeration:
            // valueCount - 1 is the last ordinal, which reaches the end of each enumeration's
            // names.
            cte->setEnum(member.name, int(member.enumType->valueCount) - 1);
            break;
        case ValueKind::Object:
            cte->setObject(member.name, std::make_unique<TRemotable>(*member.classType));
            break;
        case ValueKind::Array:
            cte->setArray(member.name, std::make_shared<RemotableArray>(*member.arrayType));
            break;
        case ValueKind::Decimal:
            cte->setDecimal(member.name, std::make_unique<TXSDecimal>());
            break;
        case ValueKind::DateTime:
            cte->setDateTime(member.name, std::make_unique<TXSDateTime>());
            break;
        case ValueKind::Boolean:
            cte->setBoolean(member.name, true);
            break;
        case ValueKind::Double:
            cte->setDouble(member.name, 0.5);
            break;
        case ValueKind::AnyType:
            cte->setAnyType(member.name, std::string("x"));
            break;
        // Any other kind takes the integer 1.
        default:
            cte->setInteger(member.name, 1);
            break;
            break;
        }
    }
    const std::string written = xml(*cte);
    QXmlStreamReader reader(QByteArray::fromStdString(written));
    std::size_t elements = 0;
    QString rootNamespace;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement) {
            // The first start element is the root, and its namespace is the reference for CFOP.
            if (elements++ == 0)
                rootNamespace = reader.namespaceUri().toString();
            // CFOP must be written in the root's namespace.
            if (reader.name() == QLatin1String("CFOP")) {
                EXPECT_EQ(reader.namespaceUri().toString(), rootNamespace);
            }
        }
        if (reader.isCharacters() && reader.text().contains(QLatin1Char('&'))) {
            EXPECT_EQ(reader.text().toString(), QStringLiteral("<&>"));
        }
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    EXPECT_EQ(rootNamespace.toStdString(), kDc + "Dominio.ObjetosDeValor.WebService.CTe");
    // The record and each of its members once; the members' own objects are new and write nothing.
    EXPECT_EQ(elements, cte->slotCount() + 1);
}

TEST(ContractDataObjects, inheritedMembersAreWrittenInTheBaseTypesNamespace)
{
    // RetornoInsereSMP2's members come from two levels, so TransacaoOk and NumeroSMP are expected
    // in different namespaces.
    auto result = make("ApisulLogProd", "RetornoInsereSMP2");
    result->setBoolean("TransacaoOk", true);
    result->setInteger("NumeroSMP", 12);
    QXmlStreamReader reader(QByteArray::fromStdString(xml(*result)));
    // Maps element name to namespace; a name seen twice keeps its last namespace.
    std::map<std::string, std::string> namespaces;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement)
            namespaces[reader.name().toString().toStdString()] =
                reader.namespaceUri().toString().toStdString();
    }
    ASSERT_FALSE(reader.hasError());
    EXPECT_EQ(namespaces["RetornoInsereSMP"], kDc + "ApisulLog.Integracao.Modelo.Retorno");
    EXPECT_EQ(namespaces["TransacaoOk"], kDc + "ApisulLog.Modelo.Retorno");
    EXPECT_EQ(namespaces["NumeroSMP"], kDc + "ApisulLog.Integracao.Modelo.Retorno");
}
