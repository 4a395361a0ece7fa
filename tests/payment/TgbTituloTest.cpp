/*
 * Tests TgbTitulo's Pix title operations, and the Pix routines beneath them, against the HTTP test
 * server that PspFixture provides. SetUp fills the title's TEmissaoQrCode with a complete valid
 * title; each test then installs handlers with route(), calls one operation, and checks both the
 * TQrCodePIX result and the requests the server recorded. The handler answers the token path
 * itself, dispatches every other request by method and path prefix, and returns 404 when nothing
 * matches. A table of edge cases runs through TituloEdgeCaseTest. Further tests cover stored ids
 * and amounts refused before any request, charge bodies, locations, queries, logs without secrets
 * and routines that serve only bank code 341.
 */
#include "payment/TgbTitulo.h"

#include "PspFixture.h"
#include "payment/PixRotinas.h"
#include "platform/pix/BrCodeBuilder.h"
#include "platform/pix/PixError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>
#include <functional>
#include <limits>

namespace zarno::payment {
namespace {

using zarno::pix::BrCodeBuilder;
using zarno::pix::PixError;
using zarno::pix::PspDirectory;
using zarno::pix::testing::PspFixture;
using zarno::pix::testing::PspStandIn;
using Request = PspStandIn::Request;
using Response = PspStandIn::Response;

// This id is 32 lowercase hex digits, the same shape kTxIdPattern requires of newly generated ids,
// so the tests can tell a stored id from a new one only by comparing values.
const QString kOldTxId = QStringLiteral("0f1e2d3c4b5a69788796a5b4c3d2e1f0");
const QString kLocUrl = QStringLiteral("pix.example.com/qr/v2/9d36b84fc70b478fb95c12729b90ca25");
const QRegularExpression kTxIdPattern(QStringLiteral("^[0-9a-f]{32}$"));

// A request matches when its method is equal and its path starts with pathPrefix; answer then
// builds the response.
struct Route
{
    QByteArray method;
    QByteArray pathPrefix;
    std::function<Response(const Request&)> answer;
};

// Returns the text after the last '/', which is the txid or location id the client put in the
// path; with no '/', lastIndexOf gives -1 and the whole path is returned.
QString lastSegment(const Request& request)
{
    return QString::fromLatin1(request.path.mid(request.path.lastIndexOf('/') + 1));
}

// Answers a cobv PUT by copying the txid from the path into txid and into location. pixCopiaECola
// is padded with spaces, so the tests can check that the title stores COPIA-E-COLA-DO-PSP trimmed.
Response cobvCreated(const Request& request)
{
    return PspStandIn::json(
        201,
        QStringLiteral(R"({"txid":"%1","revisao":0,"status":"ATIVA",)"
                       R"("loc":{"id":1234,"location":"pix.example.com/qr/v2/cobv/%1","tipoCob":"cobv"},)"
                       R"("pixCopiaECola":"  COPIA-E-COLA-DO-PSP  "})")
            .arg(lastSegment(request))
            .toUtf8());
}

// Answers a cob PUT with a txid and kLocUrl but no pixCopiaECola, which leaves the title to build
// the payload itself.
Response cobCreatedWithoutText(const Request& request)
{
    return PspStandIn::json(
        201, QStringLiteral(R"({"txid":"%1","status":"ATIVA","loc":{"id":789,"location":"%2"}})")
                 .arg(lastSegment(request), kLocUrl)
                 .toUtf8());
}

// A body that is not a JSON object parses to an empty object, so the comparisons then fail instead
// of throwing.
QJsonObject bodyOf(const Request& request)
{
    return QJsonDocument::fromJson(request.body).object();
}

// QJsonObject keeps its keys sorted, so the expected strings list keys alphabetically, for example
// cpf before nome and descontoDataFixa before modalidade.
QByteArray compact(const QJsonValue& value)
{
    return value.isObject() ? QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact)
                            : QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
}

// Renders each request as "METHOD path" so that comparisons and failure messages are readable.
QStringList calls(const std::vector<Request>& requests)
{
    QStringList result;
    for (const Request& r : requests) {
        result << QString::fromLatin1(r.method + ' ' + r.path);
    }
    return result;
}

class TgbTituloTest : public PspFixture
{
protected:
    // Sets up a complete, valid title for bank code 341 with fGerar = 1, so each test only needs
    // to change the fields it is about.
    void SetUp() override
    {
        PspFixture::SetUp();
        TEmissaoQrCode& e = m_titulo.EmissaoQrCode();
        e.fGerar = 1;
        e.fChavePIX = QString::fromLatin1(kPixKey);
        e.fRecebedorNome = QStringLiteral("Frigorifico Exemplo Ltda");
        e.fRecebedorCEP = QStringLiteral("89801000");
        e.fRecebedorCidade = QStringLiteral("Chapeco");
        e.fRecebedorUF = QStringLiteral("SC");
        e.fAmbiente = 0;
        e.fTimeOut = 10000;
        e.fCodigoBanco = 341;
        e.fClientID = QString::fromLatin1(kClientId);
        e.fClientSecret = QString::fromLatin1(kClientSecret);
        e.fArqCertificado = certificates().clientCertificate();
        e.fArqChavePrivada = certificates().clientKey();
        e.fVencimento = QDate(2026, 12, 31);
        e.fDiasPagarAposVenc = 30;
        e.fValorOriginal = 150.5;
        e.fTempoExpiracao = 3600;
    }

    void TearDown() override
    {
        // Removes the log callback, because one test installs a callback that captures a local
        // list, and that list goes out of scope when the test ends.
        setPixLog(0, nullptr);
        PspFixture::TearDown();
    }

    void route(std::vector<Route> routes)
    {
        // routes is captured by value, so the handler stays valid after route returns. The token
        // path is answered before the routes are checked, so the routes only need to cover API
        // calls.
        standIn().setHandler([routes](const Request& request) {
            if (request.path == PspStandIn::kTokenPath) {
                return PspStandIn::tokenResponse();
            }
            for (const Route& r : routes) {
                if (request.method == r.method && request.path.startsWith(r.pathPrefix)) {
                    return r.answer(request);
                }
            }
            return PspStandIn::problem(404, "Not Found", "no route in this test");
        });
    }

    // Builds the expected payload from the receiver name, city and CEP held in the title, plus the
    // given location URL and an optional txid.
    QString dynamicPayload(const QString& url, const QString& txId = QString()) const
    {
        const TEmissaoQrCode& e = m_titulo.EmissaoQrCode();
        return BrCodeBuilder::dynamicPayload(e.fRecebedorNome, e.fRecebedorCidade, e.fRecebedorCEP, url,
                                             txId);
    }

    TgbTitulo m_titulo;
};

// --- The edge cases of the title operations, one row each -------------------------------------

struct EdgeCase
{
    const char* name;
    // This step is optional; when it is null, the title is left as SetUp prepared it.
    std::function<void(TEmissaoQrCode&)> prepare;
    std::vector<Route> routes;
    std::function<void(TgbTitulo&)> act;
    // Receives the title and only the API requests, meaning the list without the token request.
    std::function<void(const TgbTitulo&, const std::vector<Request>&)> check;
};

// Makes gtest print the case name instead of the raw bytes of the struct when it reports a
// parameter.
void PrintTo(const EdgeCase& edgeCase, std::ostream* out)
{
    *out << edgeCase.name;
}

class TituloEdgeCaseTest : public TgbTituloTest, public ::testing::WithParamInterface<EdgeCase>
{
};

TEST_P(TituloEdgeCaseTest, Runs)
{
    const EdgeCase& c = GetParam();
    if (c.prepare) {
        c.prepare(m_titulo.EmissaoQrCode());
    }
    // The order is prepare, then route, then act, then check, so check sees only the requests
    // caused by act.
    route(c.routes);
    c.act(m_titulo);
    c.check(m_titulo, standIn().apiRequests());
}

std::vector<Route> cobvRoutes()
{
    return {{"PUT", "/pix/v2/cobv/", cobvCreated}};
}

void gerarCobrancaPix(TgbTitulo& titulo)
{
    titulo.GerarCobrancaPix();
}

const Request& onlyCobvPut(const std::vector<Request>& api)
{
    // Exactly one API call is allowed, and it must be a PUT; if none was recorded, at(0) throws
    // and gtest reports the test as failed.
    EXPECT_EQ(api.size(), 1u);
    EXPECT_EQ(api.at(0).method, "PUT");
    return api.at(0);
}

// INSTANTIATE_TEST_SUITE_P below turns each row's name into the suffix of its test name.
const EdgeCase kEdgeCases[] = {
    {"active_immediate_charge_is_rebuilt_without_a_new_one",
     [](TEmissaoQrCode& e) {
         // The title holds a txid, a location id and a URL for an immediate charge. The GET
         // answers ATIVA, so no PUT is sent: the title keeps all three values and rebuilds the
         // payload locally with the old txid.
         e.fIdTX = kOldTxId;
         e.fidLocation = QStringLiteral("789");
         e.fLocation = kLocUrl;
     },
     {{"GET", "/pix/v2/cob/", [](const Request&) { return PspStandIn::json(200, R"({"status":"ATIVA"})"); }}},
     [](TgbTitulo& t) { t.GerarCobrancaImediataPix(); },
     [](const TgbTitulo& t, const std::vector<Request>& api) {
         EXPECT_EQ(calls(api), QStringList{QStringLiteral("GET /pix/v2/cob/") + kOldTxId});
         EXPECT_EQ(t.QrCodePIX().fIdTX, kOldTxId);
         EXPECT_EQ(t.QrCodePIX().fidLocation, QStringLiteral("789"));
         EXPECT_EQ(t.QrCodePIX().fLocation, kLocUrl);
         EXPECT_EQ(t.QrCodePIX().fQrCode,
                   BrCodeBuilder::dynamicPayload(QStringLiteral("Frigorifico Exemplo Ltda"),
                                                 QStringLiteral("Chapeco"), QStringLiteral("89801000"),
                                                 kLocUrl, kOldTxId));
     }},
    {"earlier_cobv_is_removed_before_a_new_one_even_when_removal_fails",
     [](TEmissaoQrCode& e) { e.fIdTX = kOldTxId; },
     {{"PATCH", "/pix/v2/cobv/",
       [](const Request&) { return PspStandIn::problem(503, "Serviço indisponível", "tente depois"); }},
      {"PUT", "/pix/v2/cobv/", cobvCreated}},
     gerarCobrancaPix,
     [](const TgbTitulo& t, const std::vector<Request>& api) {
         // The removal PATCH is sent first and fails with 503, yet the PUT still follows with a
         // fresh txid, and the stored fIdTX in the emission data is cleared afterwards.
         ASSERT_EQ(api.size(), 2u);
         EXPECT_EQ(api[0].method, "PATCH");
         EXPECT_EQ(api[0].path, QByteArray("/pix/v2/cobv/") + kOldTxId.toLatin1());
         EXPECT_EQ(api[0].body, R"({"status":"REMOVIDA_PELO_USUARIO_RECEBEDOR"})");
         EXPECT_EQ(api[1].method, "PUT");
         const QString newTxId = lastSegment(api[1]);
         EXPECT_TRUE(kTxIdPattern.match(newTxId).hasMatch()) << newTxId.toStdString();
         EXPECT_NE(newTxId, kOldTxId);
         EXPECT_EQ(t.QrCodePIX().fIdTX, newTxId);
         EXPECT_EQ(t.QrCodePIX().fQrCode, QStringLiteral("COPIA-E-COLA-DO-PSP"));
         EXPECT_EQ(t.QrCodePIX().fidLocation, QStringLiteral("1234"));
         EXPECT_EQ(t.QrCodePIX().fLocation, QStringLiteral("pix.example.com/qr/v2/cobv/") + newTxId);
         EXPECT_TRUE(t.EmissaoQrCode().fIdTX.isEmpty());
     }},
    {"earlier_cobv_removal_that_throws_is_ignored",
     [](TEmissaoQrCode& e) { e.fIdTX = kOldTxId; },
     {{"PATCH", "/pix/v2/cobv/",
       [](const Request&) {
           // dropConnection makes the server close the connection without an answer, so the
           // removal fails at transport level and the charge is still created.
           Response dropped;
           dropped.dropConnection = true;
           return dropped;
       }},
      {"PUT", "/pix/v2/cobv/", cobvCreated}},
     gerarCobrancaPix,
     [](const TgbTitulo& t, const std::vector<Request>& api) {
         EXPECT_EQ(calls(api).value(0), QStringLiteral("PATCH /pix/v2/cobv/") + kOldTxId);
         ASSERT_EQ(api.size(), 2u);
         EXPECT_EQ(t.QrCodePIX().fIdTX, lastSegment(api[1]));
         EXPECT_EQ(t.QrCodePIX().fQrCode, QStringLiteral("COPIA-E-COLA-DO-PSP"));
     }},
    {"payer_cpf_written_with_dots_and_hyphen",
     [](TEmissaoQrCode& e) {
         // The name is trimmed and the document keeps only its digits: 123.456.789-09 becomes
         // 12345678909 and is sent under cpf.
         e.fCompradorNome = QStringLiteral("  Fulano de Tal ");
         e.fCompradorDocumento = QStringLiteral("123.456.789-09");
     },
     cobvRoutes(), gerarCobrancaPix,
     [](const TgbTitulo&, const std::vector<Request>& api) {
         EXPECT_EQ(compact(bodyOf(onlyCobvPut(api)).value(QStringLiteral("devedor"))),
                   R"({"cpf":"12345678909","nome":"Fulano de Tal"})");
     }},
    {"payer_cnpj_of_14_digits",
     [](TEmissaoQrCode& e) {
         // The 14 digits left after stripping punctuation are sent under cnpj.
         e.fCompradorNome = QStringLiteral("Mercado Exemplo SA");
         e.fCompradorDocumento = QStringLiteral("12.345.678/0001-95");
     },
     cobvRoutes(), gerarCobrancaPix,
     [](const TgbTitulo&, const std::vector<Request>& api) {
         EXPECT_EQ(compact(bodyOf(onlyCobvPut(api)).value(QStringLiteral("devedor"))),
                   R"({"cnpj":"12345678000195","nome":"Mercado Exemplo SA"})");
     }},
    {"discount_modality_2_is_one_fixed_date_discount_at_the_due_date",
     [](TEmissaoQrCode& e) {
         // Modality 2 becomes a descontoDataFixa list with a single entry dated at
         // fVerncimento-free due date fVencimento, and the value is written with two decimals, so
         // 5 becomes "5.00".
         e.fDescontoModaliade = 2;
         e.fDescontoValorPerc = 5;
     },
     cobvRoutes(), gerarCobrancaPix,
     [](const TgbTitulo&, const std::vector<Request>& api) {
         const QJsonObject valor = bodyOf(onlyCobvPut(api)).value(QStringLiteral("valor")).toObject();
         EXPECT_EQ(compact(valor.value(QStringLiteral("desconto"))),
                   R"({"descontoDataFixa":[{"data":"2026-12-31","valorPerc":"5.00"}],"modalidade":2})");
     }},
    {"discount_modality_3_sets_the_value_directly",
     [](TEmissaoQrCode& e) {
         // Modality 3 puts valorPerc next to modalidade with no date list, so 1.5 becomes "1.50".
         e.fDescontoModaliade = 3;
         e.fDescontoValorPerc = 1.5;
     },
     cobvRoutes(), gerarCobrancaPix,
     [](const TgbTitulo&, const std::vector<Request>& api) {
         const QJsonObject valor = bodyOf(onlyCobvPut(api)).value(QStringLiteral("valor")).toObject();
         EXPECT_EQ(compact(valor.value(QStringLiteral("desconto"))),
                   R"({"modalidade":3,"valorPerc":"1.50"})");
     }},
    {"empty_location_id_queries_nothing_and_clears_the_payload",
     [](TEmissaoQrCode& e) { e.fidLocation.clear(); },
     {},
     [](TgbTitulo& t) { t.ConsultarLocation(); },
     [](const TgbTitulo& t, const std::vector<Request>& api) {
         // Without a location id there is nothing to query, so no request is sent and the payload
         // stays empty.
         EXPECT_TRUE(api.empty());
         EXPECT_TRUE(t.QrCodePIX().fQrCode.isEmpty());
     }},
    {"bank_other_than_341_produces_nothing_and_sends_nothing",
     [](TEmissaoQrCode& e) {
         // Bank code 237 with stored ids and a working route: every operation must still return
         // empty and send nothing, so the stored ids are never used.
         e.fCodigoBanco = 237;
         e.fIdTX = kOldTxId;
         e.fidLocation = QStringLiteral("789");
     },
     cobvRoutes(),
     [](TgbTitulo& t) {
         // Pointers to member functions let one loop call both charge operations, each of which
         // returns the title's TQrCodePIX.
         for (const auto& operation : {&TgbTitulo::GerarCobrancaPix, &TgbTitulo::GerarCobrancaImediataPix}) {
             const TQrCodePIX& qr = (t.*operation)();
             EXPECT_TRUE(qr.fQrCode.isEmpty() && qr.fIdTX.isEmpty() && qr.fidLocation.isEmpty() &&
                         qr.fLocation.isEmpty());
         }
         t.ConsultarLocation();
         const auto consulta = t.ConsultarCobrancaImediataTXId();
         EXPECT_TRUE(consulta->fRetornoJson.isEmpty());
         // The location id is cleared, so GerarLocationPix would have to create a location, a
         // request it must not send for this bank.
         t.EmissaoQrCode().fidLocation.clear();
         EXPECT_TRUE(t.GerarLocationPix().fQrCode.isEmpty());
     },
     [](const TgbTitulo&, const std::vector<Request>& api) { EXPECT_TRUE(api.empty()) << api.size(); }},
};

// The lambda names each instance after its row, so row names must contain only characters gtest
// accepts in a test name.
INSTANTIATE_TEST_SUITE_P(TituloPix, TituloEdgeCaseTest, ::testing::ValuesIn(kEdgeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Stored identifiers and amounts that must not reach the PSP -------------------------------

TEST_F(TgbTituloTest, StoredIdsThatAreNotValidFailTheirRoutineBeforeAnyRequest)
{
    // Any GET or PATCH under /pix/ would succeed, so an empty request list shows that the routines
    // themselves refuse the ids.
    route({{"GET", "/pix/", [](const Request&) { return PspStandIn::json(200, "{}"); }},
           {"PATCH", "/pix/", [](const Request&) { return PspStandIn::json(200, "{}"); }}});
    const TEmissaoQrCode& e = m_titulo.EmissaoQrCode();
    // The routines take TConfiguracaoPix and TCobranca directly, so the configuration is copied
    // from the fixture's title.
    TConfiguracaoPix configuracao;
    configuracao.ChavePIX = e.fChavePIX;
    configuracao.RecebedorNome = e.fRecebedorNome;
    configuracao.RecebedorCidade = e.fRecebedorCidade;
    configuracao.CodigoBanco = e.fCodigoBanco;
    configuracao.TimeOut = e.fTimeOut;
    configuracao.ClientID = e.fClientID;
    configuracao.ClientSecret = e.fClientSecret;
    configuracao.ArqCertificado = e.fArqCertificado;
    configuracao.ArqChavePrivada = e.fArqChavePrivada;
    const struct
    {
        const char* name;
        const char* txid;
        const char* idLocation;
        std::function<void(const TConfiguracaoPix&, const TCobranca&)> routine;
        const char* named; // what the error must show
    } cases[] = {
        {"removal of a cobv at \"..\"", "..", "1",
         [](const TConfiguracaoPix& c, const TCobranca& d) { PixRemoverCobV(c, d); }, "\"..\""},
        {"query of a cob at \".\"", ".", "1",
         [](const TConfiguracaoPix& c, const TCobranca& d) {
             TDadosPagamento pagamento;
             zarno::pix::CobCompleta cobCompleta;
             PixConsultarCob(c, d, pagamento, cobCompleta);
         },
         "\".\""},
        {"immediate charge over a stored id with a slash", "../cobv/0f1e2d3c4b5a69788796a5b4c3", "1",
         [](const TConfiguracaoPix& c, const TCobranca& d) { PixCriarCob(c, d); },
         "\"../cobv/0f1e2d3c4b5a69788796a5b4c3\""},
        {"location query at \"..\"", "", "..",
         [](const TConfiguracaoPix& c, const TCobranca& d) { PixConsultarLoc(c, d); }, "\"..\""},
        {"location query of a number with a path", "", "7716/../1",
         [](const TConfiguracaoPix& c, const TCobranca& d) { PixConsultarLoc(c, d); }, "\"7716/../1\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        standIn().clearRequests();
        TCobranca cobranca;
        cobranca.ValorOriginal = e.fValorOriginal;
        cobranca.QR_TXID = QString::fromLatin1(c.txid);
        cobranca.QR_IDLOCATION = QString::fromLatin1(c.idLocation);
        // Each routine must throw PixError with the rejected id quoted in its text and send
        // nothing, not even a token request, because requests() includes the token call.
        try {
            c.routine(configuracao, cobranca);
            ADD_FAILURE() << "the routine did not fail";
        } catch (const PixError& error) {
            EXPECT_TRUE(error.text().contains(QString::fromLatin1(c.named))) << error.what();
        }
        EXPECT_TRUE(standIn().requests().empty())
            << calls(standIn().requests()).join(QLatin1Char(',')).toStdString();
    }
}

TEST_F(TgbTituloTest, AStoredIdThatIsNotValidIsNeverRemovedButANewChargeIsMade)
{
    // A stored id of ".." is not removed, so no PATCH is sent, but a new cobv with a valid
    // generated txid is still created.
    m_titulo.EmissaoQrCode().fIdTX = QStringLiteral("..");
    route(cobvRoutes());
    const TQrCodePIX& qr = m_titulo.GerarCobrancaPix();
    const auto api = standIn().apiRequests();
    ASSERT_EQ(api.size(), 1u) << calls(api).join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(api[0].method, "PUT");
    EXPECT_EQ(qr.fIdTX, lastSegment(api[0]));
    EXPECT_TRUE(kTxIdPattern.match(qr.fIdTX).hasMatch());
}

TEST_F(TgbTituloTest, AmountsThatCannotBeConvertedAreRefusedBeforeAnyRequest)
{
    route(cobvRoutes());
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Each case spoils one amount: NaN, 1e300, an infinite fine, or a discount of -1e19 under
    // modality 2. All of them must raise PixError before any API request.
    const struct
    {
        const char* name;
        std::function<void(TEmissaoQrCode&)> spoil;
    } cases[] = {
        {"amount not a number", [nan](TEmissaoQrCode& e) { e.fValorOriginal = nan; }},
        {"amount beyond the range", [](TEmissaoQrCode& e) { e.fValorOriginal = 1e300; }},
        {"fine infinite", [inf](TEmissaoQrCode& e) { e.fMultaValorPerc = inf; }},
        {"discount beyond the range",
         [](TEmissaoQrCode& e) {
             e.fDescontoModaliade = 2;
             e.fDescontoValorPerc = -1e19;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        standIn().clearRequests();
        // Each case gets a fresh title holding a copy of the fixture's emission data, so one
        // spoiled field never carries over into the next case.
        TgbTitulo titulo;
        titulo.EmissaoQrCode() = m_titulo.EmissaoQrCode();
        c.spoil(titulo.EmissaoQrCode());
        try {
            titulo.GerarCobrancaPix();
            ADD_FAILURE() << "the charge was sent";
        } catch (const PixError& error) {
            EXPECT_TRUE(error.text().startsWith(QStringLiteral("Valor monetário fora da faixa aceita")))
                << error.what();
        }
        EXPECT_TRUE(standIn().apiRequests().empty());
    }
}

// --- Charges ----------------------------------------------------------------------------------

TEST_F(TgbTituloTest, CobVRequestCarriesTheTitleChargeWithFourDecimalAmounts)
{
    TEmissaoQrCode& e = m_titulo.EmissaoQrCode();
    // Amounts are written with two decimals: 1234.56789 becomes "1234.57" and 0.0333 becomes
    // "0.03". fValorAbatimento of 10 does not appear in the expected body.
    e.fValorOriginal = 1234.56789;
    e.fMultaModaliade = 2;
    e.fMultaValorPerc = 2;
    e.fJurosModaliade = 2;
    e.fJurosValorPerc = 0.0333;
    e.fValorAbatimento = 10;
    route(cobvRoutes());
    m_titulo.GerarCobrancaPix();

    // requests() includes the token call. requests[0] is the client-credentials form with the
    // secret percent-encoded, and requests[1] is the PUT carrying the bearer token and the client
    // certificate whose common name the server saw.
    const auto requests = standIn().requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].body, "grant_type=client_credentials&client_id=zarno-client-id"
                                "&client_secret=s3cr3t%2FClient%2BValue%26x%3D1");
    EXPECT_EQ(requests[1].headers.value("authorization"), QByteArray("Bearer ") + PspStandIn::kToken);
    EXPECT_EQ(requests[1].clientCommonName, QStringLiteral("zarno-pix-client"));
    // Comparing parsed objects ignores key order and whitespace in the body.
    EXPECT_EQ(bodyOf(requests[1]),
              QJsonDocument::fromJson(
                  R"({"calendario":{"dataDeVencimento":"2026-12-31","validadeAposVencimento":30},)"
                  R"("valor":{"original":"1234.57","multa":{"modalidade":2,"valorPerc":"2.00"},)"
                  R"("juros":{"modalidade":2,"valorPerc":"0.03"}},)"
                  R"("chave":"7d9f0335-8dcc-4054-9bf9-0dbd61d36906"})")
                  .object());
}

TEST_F(TgbTituloTest, PayerNameWithoutDocumentIsRefusedBeforeAnyCharge)
{
    m_titulo.EmissaoQrCode().fCompradorNome = QStringLiteral("Fulano de Tal");
    // A document made only of separators strips to nothing. Both charge operations must refuse a
    // payer name that has no document, with the same message, before sending any request.
    m_titulo.EmissaoQrCode().fCompradorDocumento = QStringLiteral(" - . / ");
    route({{"PUT", "/pix/", cobvCreated}});
    for (const auto& operation : {&TgbTitulo::GerarCobrancaPix, &TgbTitulo::GerarCobrancaImediataPix}) {
        try {
            (m_titulo.*operation)();
            ADD_FAILURE() << "no error";
        } catch (const PixError& error) {
            EXPECT_EQ(
                error.text(),
                QStringLiteral("Caso o Nome do Devedor seja Informado, é necessário informar CPF ou CNPJ"));
        }
    }
    EXPECT_TRUE(standIn().apiRequests().empty());
}

TEST_F(TgbTituloTest, ImmediateChargeIsCreatedWhenTheEarlierOneIsNotActive)
{
    // An earlier charge that is CONCLUIDA and one the server does not know both lead to a new
    // immediate charge.
    const struct
    {
        const char* name;
        Response earlier;
    } cases[] = {
        {"concluded", PspStandIn::json(200, R"({"status":"CONCLUIDA"})")},
        {"unknown at the PSP", PspStandIn::problem(404, "Cobrança não encontrada", "txid")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        standIn().clearRequests();
        m_titulo.EmissaoQrCode().fIdTX = kOldTxId;
        // fAlterarValor adds modalidadeAlteracao 1 to valor in the request body.
        m_titulo.EmissaoQrCode().fAlterarValor = true;
        // The response is copied so the handler installed by route owns it by value.
        const Response earlier = c.earlier;
        route({{"GET", "/pix/v2/cob/", [earlier](const Request&) { return earlier; }},
               {"PUT", "/pix/v2/cob/", cobCreatedWithoutText}});
        const TQrCodePIX& qr = m_titulo.GerarCobrancaImediataPix();

        const auto api = standIn().apiRequests();
        ASSERT_EQ(api.size(), 2u);
        EXPECT_EQ(api[0].path, QByteArray("/pix/v2/cob/") + kOldTxId.toLatin1());
        const QString newTxId = lastSegment(api[1]);
        EXPECT_TRUE(kTxIdPattern.match(newTxId).hasMatch());
        // The immediate charge carries calendario.expiracao, taken from fTempoExpiracao (3600),
        // instead of due-date fields, and 150.5 is written as "150.50".
        EXPECT_EQ(bodyOf(api[1]),
                  QJsonDocument::fromJson(R"({"calendario":{"expiracao":3600},)"
                                          R"("valor":{"original":"150.50","modalidadeAlteracao":1},)"
                                          R"("chave":"7d9f0335-8dcc-4054-9bf9-0dbd61d36906"})")
                      .object());
        EXPECT_EQ(qr.fIdTX, newTxId);
        EXPECT_EQ(qr.fQrCode, dynamicPayload(kLocUrl))
            << "without a text from the PSP the payload is built here";
        EXPECT_EQ(qr.fidLocation, QStringLiteral("789"));
        // Once a new charge replaces the stored one, the fIdTX in the emission data is cleared.
        EXPECT_TRUE(m_titulo.EmissaoQrCode().fIdTX.isEmpty());
    }
}

TEST_F(TgbTituloTest, FailedCreationLeavesTheResultEmpty)
{
    // A 400 problem answer is not thrown to the caller: the operation returns and every result
    // field stays empty.
    route({{"PUT", "/pix/v2/cobv/",
            [](const Request&) { return PspStandIn::problem(400, "Cobrança inválida", "valor"); }}});
    m_titulo.GerarCobrancaPix();
    EXPECT_TRUE(m_titulo.QrCodePIX().fQrCode.isEmpty());
    EXPECT_TRUE(m_titulo.QrCodePIX().fIdTX.isEmpty());
    EXPECT_TRUE(m_titulo.QrCodePIX().fidLocation.isEmpty());
}

TEST_F(TgbTituloTest, TransportFailureOfACreationReachesTheCaller)
{
    // Clearing PspDirectory leaves no server to reach. Unlike an error response, this failure
    // reaches the caller as PixError from all three producing operations.
    PspDirectory::clear();
    EXPECT_THROW(m_titulo.GerarCobrancaPix(), PixError);
    EXPECT_THROW(m_titulo.GerarCobrancaImediataPix(), PixError);
    EXPECT_THROW(m_titulo.GerarLocationPix(), PixError);
}

TEST_F(TgbTituloTest, WithoutGerarProducingOperationsClearAndQueriesKeep)
{
    m_titulo.EmissaoQrCode().fidLocation.clear();
    route({{"POST", "/pix/v2/loc", [](const Request&) {
                return PspStandIn::json(201, R"({"id":5,"location":"pix.example.com/qr/v2/x"})");
            }}});
    // A location is generated first, so QrCodePIX holds a payload to compare against after fGerar
    // is switched off.
    m_titulo.GerarLocationPix();
    ASSERT_FALSE(m_titulo.QrCodePIX().fQrCode.isEmpty());
    standIn().clearRequests();

    // With fGerar = 0, ConsultarLocation keeps the earlier payload and the immediate-charge query
    // returns empty, GerarCobrancaPix clears all four result fields, and none of them sends a
    // request.
    m_titulo.EmissaoQrCode().fGerar = 0;
    m_titulo.EmissaoQrCode().fidLocation = QStringLiteral("5");
    const QString before = m_titulo.QrCodePIX().fQrCode;
    EXPECT_EQ(m_titulo.ConsultarLocation().fQrCode, before);
    EXPECT_TRUE(m_titulo.ConsultarCobrancaImediataTXId()->fConsultaJson.isEmpty());
    const TQrCodePIX& cleared = m_titulo.GerarCobrancaPix();
    EXPECT_TRUE(cleared.fQrCode.isEmpty() && cleared.fidLocation.isEmpty() && cleared.fLocation.isEmpty() &&
                cleared.fIdTX.isEmpty());
    EXPECT_TRUE(standIn().requests().empty());
}

// --- Locations --------------------------------------------------------------------------------

TEST_F(TgbTituloTest, GerarLocationPixCreatesALocationWhenTheTitleHasNone)
{
    // The title has a stored fIdTX but no location id, so a POST creates the location. The result
    // then carries no txid, and the stored fIdTX is cleared.
    m_titulo.EmissaoQrCode().fIdTX = kOldTxId;
    route({{"POST", "/pix/v2/loc", [](const Request&) {
                return PspStandIn::json(
                    201, R"({"id":7716,"location":"pix.example.com/qr/v2/2353c790eefb11eaadc10242ac120002",)"
                         R"("tipoCob":"cob","criacao":"2020-03-11T21:19:51.013Z"})");
            }}});
    const TQrCodePIX& qr = m_titulo.GerarLocationPix();

    const auto api = standIn().apiRequests();
    ASSERT_EQ(api.size(), 1u);
    // The body is compared byte for byte, including the spaces around the colon.
    EXPECT_EQ(api[0].body, R"({"tipoCob" : "cob"})");
    EXPECT_EQ(qr.fidLocation, QStringLiteral("7716"));
    EXPECT_EQ(qr.fLocation, QStringLiteral("pix.example.com/qr/v2/2353c790eefb11eaadc10242ac120002"));
    EXPECT_EQ(qr.fQrCode, dynamicPayload(qr.fLocation));
    EXPECT_TRUE(qr.fIdTX.isEmpty()) << "a new location has no charge yet";
    EXPECT_TRUE(m_titulo.EmissaoQrCode().fIdTX.isEmpty());
}

TEST_F(TgbTituloTest, GerarLocationPixRebuildsAStoredLocationLocally)
{
    TEmissaoQrCode& e = m_titulo.EmissaoQrCode();
    // A stored location id is returned exactly as it was, spaces included, and no request is sent;
    // the payload is rebuilt from the stored URL and txid.
    e.fidLocation = QStringLiteral(" 7716 ");
    e.fLocation = kLocUrl;
    e.fIdTX = kOldTxId;
    const TQrCodePIX& qr = m_titulo.GerarLocationPix();
    EXPECT_TRUE(standIn().requests().empty());
    EXPECT_EQ(qr.fQrCode, dynamicPayload(kLocUrl, kOldTxId));
    EXPECT_EQ(qr.fidLocation, QStringLiteral(" 7716 "));
    EXPECT_EQ(qr.fIdTX, kOldTxId);

    // Rebuilding locally still requires the receiver name, so an empty name raises PixError with
    // this message.
    e.fRecebedorNome.clear();
    try {
        m_titulo.GerarLocationPix();
        ADD_FAILURE() << "no error";
    } catch (const PixError& error) {
        EXPECT_EQ(error.text(), QStringLiteral("Nome do Recebedor não informado"));
    }
}

TEST_F(TgbTituloTest, ConsultarLocationReadsTheLocationAndNeverThrows)
{
    route({{"GET", "/pix/v2/loc/", [](const Request&) {
                return PspStandIn::json(200, QStringLiteral(R"({"id":7716,"location":"%1","txid":"%2"})")
                                                 .arg(kLocUrl, kOldTxId)
                                                 .toUtf8());
            }}});
    const struct
    {
        const char* name;
        QString idLocation;
        bool reachable;
        bool expectQuery;
    } cases[] = {
        {"numeric id", QStringLiteral("7716"), true, true},
        {"not a number", QStringLiteral("7716abc"), true, false},
        {"zero", QStringLiteral("0"), true, false},
        {"PSP unreachable", QStringLiteral("7716"), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        standIn().clearRequests();
        m_titulo.EmissaoQrCode().fidLocation = c.idLocation;
        if (!c.reachable) {
            // The directory is cleared only in this last case, so the earlier cases can still
            // reach the server.
            PspDirectory::clear();
        }
        const TQrCodePIX& qr = m_titulo.ConsultarLocation();
        if (c.expectQuery) {
            EXPECT_EQ(calls(standIn().apiRequests()), QStringList{QStringLiteral("GET /pix/v2/loc/7716")});
            EXPECT_EQ(qr.fQrCode, dynamicPayload(kLocUrl));
            EXPECT_EQ(qr.fIdTX, kOldTxId);
            EXPECT_EQ(qr.fidLocation, QStringLiteral("7716"));
        } else {
            EXPECT_TRUE(standIn().apiRequests().empty());
            EXPECT_TRUE(qr.fQrCode.isEmpty());
        }
    }
}

TEST_F(TgbTituloTest, ConsultarCobrancaImediataTXIdReadsTheChargeTheLocationNames)
{
    route({{"GET", "/pix/v2/loc/",
            [](const Request&) {
                return PspStandIn::json(200, QStringLiteral(R"({"id":7716,"location":"%1","txid":"%2"})")
                                                 .arg(kLocUrl, kOldTxId)
                                                 .toUtf8());
            }},
           {"GET", "/pix/v2/cob/", [](const Request&) {
                return PspStandIn::json(
                    200,
                    QStringLiteral(R"({"txid":"%1","status":"CONCLUIDA","valor":{"original":"37.00"},)"
                                   R"("pix":[{"endToEndId":"E12345678202612311200abcdefghijk","txid":"%1",)"
                                   R"("valor":"37.00","horario":"2026-12-31T12:00:00.000Z"}]})")
                        .arg(kOldTxId)
                        .toUtf8());
            }}});
    const struct
    {
        const char* name;
        QString titleTxId;
    } cases[] = {
        {"title already holds the id", kOldTxId},
        {"title holds no id", QString()},
        {"title holds an outdated id", QStringLiteral("ffffffffffffffffffffffffffffffff")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        standIn().clearRequests();
        m_titulo.EmissaoQrCode().fidLocation = QStringLiteral("7716");
        m_titulo.EmissaoQrCode().fIdTX = c.titleTxId;
        const auto consulta = m_titulo.ConsultarCobrancaImediataTXId();

        EXPECT_EQ(calls(standIn().apiRequests()),
                  (QStringList{QStringLiteral("GET /pix/v2/loc/7716"),
                               QStringLiteral("GET /pix/v2/cob/") + kOldTxId}));
        // fConsultaJson holds the txid that was used for the cob query.
        EXPECT_EQ(consulta->fConsultaJson, kOldTxId);
        EXPECT_EQ(consulta->fQrCodePIX.fQrCode, dynamicPayload(kLocUrl));
        EXPECT_EQ(consulta->fDadosPagamento.fStatus, zarno::pix::stcCONCLUIDA);
        EXPECT_DOUBLE_EQ(consulta->fDadosPagamento.fValor, 37.0);
        EXPECT_EQ(consulta->fDadosPagamento.fendToEndId, QStringLiteral("E12345678202612311200abcdefghijk"));
        // horario is read as a UTC timestamp.
        EXPECT_EQ(consulta->fDadosPagamento.fDataHora, QDateTime(QDate(2026, 12, 31), QTime(12, 0), Qt::UTC));
        EXPECT_EQ(consulta->fCobCompleta.txid, kOldTxId);
        EXPECT_EQ(
            QJsonDocument::fromJson(consulta->fRetornoJson.toUtf8()).object().value(QStringLiteral("status")),
            QStringLiteral("CONCLUIDA"));
        // The payment data's fRetorno holds the same raw JSON as fRetornoJson.
        EXPECT_EQ(consulta->fDadosPagamento.fRetorno, consulta->fRetornoJson.toUtf8());
        EXPECT_EQ(m_titulo.EmissaoQrCode().fIdTX, kOldTxId);
    }
}

TEST_F(TgbTituloTest, ConsultarCobrancaImediataTXIdSwallowsFailuresAndKeepsWhatItHas)
{
    m_titulo.EmissaoQrCode().fidLocation = QStringLiteral("7716");
    m_titulo.EmissaoQrCode().fIdTX = kOldTxId;
    route({{"GET", "/pix/v2/loc/",
            [](const Request&) {
                return PspStandIn::json(200, QStringLiteral(R"({"id":7716,"location":"%1","txid":"%2"})")
                                                 .arg(kLocUrl, kOldTxId)
                                                 .toUtf8());
            }},
           {"GET", "/pix/v2/cob/", [](const Request&) {
                Response slow = PspStandIn::json(200, "{}");
                // The cob answer is delayed 1500 ms against a 300 ms timeout, so the second query
                // fails after the location query has already succeeded.
                slow.delayMs = 1500;
                return slow;
            }}});
    m_titulo.EmissaoQrCode().fTimeOut = 300;
    std::unique_ptr<TConsultaImediata> consulta;
    // The failure is swallowed: the txid read from the location stays in the result, and the raw
    // JSON stays empty.
    EXPECT_NO_THROW(consulta = m_titulo.ConsultarCobrancaImediataTXId());
    ASSERT_TRUE(consulta);
    EXPECT_EQ(consulta->fConsultaJson, kOldTxId);
    EXPECT_EQ(consulta->fQrCodePIX.fIdTX, kOldTxId);
    EXPECT_TRUE(consulta->fRetornoJson.isEmpty());
}

TEST_F(TgbTituloTest, RoutineLogsCarryNoSecret)
{
    QStringList log;
    // Logging is set to level 9 with a callback that collects each line; TearDown removes the
    // callback. The error body echoes the client secret, so the check also covers text that comes
    // back from the server.
    setPixLog(9, [&log](const QString& line) { log << line; });
    route({{"PUT", "/pix/v2/cobv/", [](const Request&) {
                return PspStandIn::problem(400, "Cobrança inválida", QByteArray("secret ") + kClientSecret);
            }}});
    m_titulo.GerarCobrancaPix();
    // Requiring at least three lines makes sure the loop below checks real output. No line may
    // contain the client secret or the bearer token.
    ASSERT_GE(log.size(), 3);
    for (const QString& line : log) {
        EXPECT_FALSE(line.contains(QString::fromLatin1(kClientSecret))) << line.toStdString();
        EXPECT_FALSE(line.contains(QString::fromLatin1(PspStandIn::kToken))) << line.toStdString();
    }
}

} // namespace
} // namespace zarno::payment

namespace zarno::payment {
namespace {

TEST_F(TgbTituloTest, RoutinesServeOnlyBank341)
{
    route({{"PUT", "/pix/", cobvCreated}});
    TConfiguracaoPix configuracao;
    configuracao.RecebedorNome = QStringLiteral("Fulano de Tal");
    configuracao.RecebedorCidade = QStringLiteral("BRASILIA");
    // With bank code 1, PixConfigurar fails and sets no PSP but still copies the receiver. Every
    // routine then returns false or an empty result and sends nothing.
    configuracao.CodigoBanco = 1;
    TCobranca cobranca;
    cobranca.QR_TXID = kOldTxId;
    cobranca.QR_IDLOCATION = QStringLiteral("7716");

    zarno::pix::TPixCDLoc componente;
    EXPECT_FALSE(PixConfigurar(configuracao, componente));
    EXPECT_EQ(componente.PSP(), nullptr);
    EXPECT_EQ(componente.RecebedorNome(), QStringLiteral("Fulano de Tal"))
        << "the receiver is set for any bank";
    EXPECT_FALSE(PixConfigurarLoc(configuracao, componente));
    EXPECT_FALSE(PixRemoverCobV(configuracao, cobranca));
    EXPECT_TRUE(PixCriarCobV(configuracao, cobranca).isEmpty());
    EXPECT_TRUE(PixCriarCob(configuracao, cobranca).isEmpty());
    EXPECT_TRUE(PixConsultarLoc(configuracao, cobranca).isEmpty());
    EXPECT_TRUE(PixCriarLoc(configuracao, cobranca).isEmpty());
    TDadosPagamento pagamento;
    zarno::pix::CobCompleta cobCompleta;
    EXPECT_FALSE(PixConsultarCob(configuracao, cobranca, pagamento, cobCompleta));
    EXPECT_TRUE(standIn().requests().empty());

    cobranca.QR_TXID.clear();
    // With no txid, removal and query have nothing to do and report success even for this bank.
    EXPECT_TRUE(PixRemoverCobV(configuracao, cobranca)) << "nothing to remove";
    EXPECT_TRUE(PixConsultarCob(configuracao, cobranca, pagamento, cobCompleta)) << "nothing to query";

    // Switching to bank code 341 makes configuration succeed and binds a PSP that reports that
    // bank code.
    configuracao.CodigoBanco = 341;
    EXPECT_TRUE(PixConfigurar(configuracao, componente));
    ASSERT_NE(componente.PSP(), nullptr);
    EXPECT_EQ(componente.PSP()->codigoBanco(), 341);
}

} // namespace
} // namespace zarno::payment
