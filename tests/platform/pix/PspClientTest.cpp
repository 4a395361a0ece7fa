#include "PspFixture.h"
#include "platform/pix/PixEndPointCob.h"
#include "platform/pix/PixEndPointCobV.h"
#include "platform/pix/PixError.h"
#include "platform/pix/TACBrPixEndPointLoc.h"
#include "platform/pix/TPixCDLoc.h"
#include "platform/pix/TPixCDPSPItau.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QUrl>
#include <atomic>
#include <functional>
#include <memory>

namespace zarno::pix::testing {
namespace {

// A created immediate charge as the PSP returns it: status ATIVA, location id 789, and the same
// amount and key the first test sends. Later tests also use it as a generic successful answer.
const QByteArray kCobCriada =
    R"({"txid":"7978c0c97ea847e78e8849634473c1f1","revisao":0,"loc":{"id":789,)"
    R"("location":"pix.example.com/qr/9d36b84fc70b478fb95c12729b90ca25","tipoCob":"cob"},)"
    R"("location":"pix.example.com/qr/9d36b84fc70b478fb95c12729b90ca25","status":"ATIVA",)"
    R"("valor":{"original":"37.00","modalidadeAlteracao":0},"chave":"7d9f0335-8dcc-4054-9bf9-0dbd61d36906",)"
    R"("pixCopiaECola":"00020101021226...6304ABCD"})";

// Charge ids as the PSP accepts them: 26 to 35 letters or digits.
const QString kTxId = QStringLiteral("a1b2c3d4e5f6a7b8c9d0e1f2a3b4c5d6");
// A second valid id, so the token-reuse test makes two distinct GETs that can be told apart by
// path.
const QString kOtherTxId = QStringLiteral("f0e1d2c3b4a5968778695a4b3c2d1e0f");

class PspClientTest : public PspFixture
{
protected:
    void SetUp() override
    {
        PspFixture::SetUp();
        m_component.setRecebedorNome(QStringLiteral("Frigorifico Exemplo"));
        m_component.setRecebedorCidade(QStringLiteral("CHAPECO"));
        // The PSP is built apart from the component and handed over with setPSP, which takes
        // ownership. psp() later reaches it only through the component.
        auto psp = std::make_unique<TPixCDPSPItau>();
        psp->setChavePIX(QString::fromLatin1(kPixKey));
        psp->setClientID(QString::fromLatin1(kClientId));
        psp->setClientSecret(QString::fromLatin1(kClientSecret));
        psp->setArqCertificado(certificates().clientCertificate());
        psp->setArqChavePrivada(certificates().clientKey());
        m_component.setPSP(std::move(psp));
        // The 10-second time-out is the baseline. TransportFailuresThrow lowers it for one row and
        // restores this value after every row.
        m_component.setTimeOut(10000);
        // Capturing this is valid because the component is a member of the fixture and dies with
        // it. Each test reads m_log to check what the client logged.
        m_component.setOnLog([this](const QString& line) { m_log << line; });
    }

    // Dereferences the PSP set in SetUp, so it must not be called before SetUp has run.
    TPixCDPSP& psp() { return *m_component.PSP(); }

    // Replaces any earlier handler. The token path always gets tokenResponse(), so authentication
    // succeeds and only API paths get the given response, which the handler holds by value.
    void answerApiWith(PspStandIn::Response response)
    {
        standIn().setHandler([response](const PspStandIn::Request& request) {
            return request.path == PspStandIn::kTokenPath ? PspStandIn::tokenResponse() : response;
        });
    }

    // The component under test. Its PSP, environment, time-out and log level are changed by
    // individual tests.
    TPixCDLoc m_component;
    // One entry per log line, in order. Tests that count lines clear it or rely on the fresh
    // fixture.
    QStringList m_log;
};

TEST_F(PspClientTest, CreatesAnImmediateChargeWithTokenBearerAndClientCertificate)
{
    // A 201 answer carrying kCobCriada, so the client can parse status, location and
    // copy-and-paste code from it.
    answerApiWith(PspStandIn::json(201, kCobCriada));
    auto& cob = psp().epCob();
    cob.cobSolicitada().chave = QString::fromLatin1(kPixKey);
    cob.cobSolicitada().expiracao = 3600;
    cob.cobSolicitada().devedor.nome = QStringLiteral("Empresa de Servicos SA");
    cob.cobSolicitada().devedor.setDocumento(QStringLiteral("12345678000195"));
    // The value 37 must be serialised as the string "37.00" in the request body checked below.
    cob.cobSolicitada().valorOriginal = Currency::fromDouble(37);

    ASSERT_TRUE(cob.criarCobrancaImediata(QStringLiteral("7978c0c97ea847e78e8849634473c1f1")));

    const auto requests = standIn().requests();
    // Exactly two requests: the token request, then the PUT. No token was cached before this call.
    ASSERT_EQ(requests.size(), 2u);
    const auto& token = requests[0];
    EXPECT_EQ(token.method, "POST");
    EXPECT_EQ(token.path, PspStandIn::kTokenPath);
    EXPECT_EQ(token.headers.value("content-type"), "application/x-www-form-urlencoded");
    // The secret "s3cr3t/Client+Value&x=1" must be form-encoded: '/' becomes %2F, '+' becomes %2B,
    // '&' becomes %26 and '=' becomes %3D. Left raw, '&' and '=' would split it into extra form
    // fields.
    EXPECT_EQ(token.body, "grant_type=client_credentials&client_id=zarno-client-id"
                          "&client_secret=s3cr3t%2FClient%2BValue%26x%3D1");
    EXPECT_EQ(token.clientCommonName, QStringLiteral("zarno-pix-client"));

    const auto& put = requests[1];
    EXPECT_EQ(put.method, "PUT");
    EXPECT_EQ(put.path, "/pix/v2/cob/7978c0c97ea847e78e8849634473c1f1");
    EXPECT_EQ(put.headers.value("authorization"), QByteArray("Bearer ") + PspStandIn::kToken);
    EXPECT_EQ(put.headers.value("content-type"), "application/json");
    EXPECT_EQ(put.clientCommonName, QStringLiteral("zarno-pix-client"));
    // Compared as JSON objects, so key order is free. The 14-digit document goes under "cnpj", and
    // the txid travels only in the path, not in the body.
    EXPECT_EQ(
        QJsonDocument::fromJson(put.body).object(),
        QJsonDocument::fromJson(R"({"calendario":{"expiracao":3600},)"
                                R"("devedor":{"cnpj":"12345678000195","nome":"Empresa de Servicos SA"},)"
                                R"("valor":{"original":"37.00","modalidadeAlteracao":0},)"
                                R"("chave":"7d9f0335-8dcc-4054-9bf9-0dbd61d36906"})")
            .object());

    // The answer parsed from kCobCriada, including the nested location id and URL.
    const CobCompleta& answer = cob.cobCompleta();
    EXPECT_EQ(answer.status, stcATIVA);
    EXPECT_EQ(answer.loc.id, 789);
    EXPECT_EQ(answer.locationUrl(), QStringLiteral("pix.example.com/qr/9d36b84fc70b478fb95c12729b90ca25"));
    EXPECT_EQ(answer.pixCopiaECola, QStringLiteral("00020101021226...6304ABCD"));
}

TEST_F(PspClientTest, ReusesTheTokenUntilItExpires)
{
    answerApiWith(PspStandIn::json(200, kCobCriada));
    ASSERT_TRUE(psp().epCob().consultarCobrancaImediata(kTxId));
    ASSERT_TRUE(psp().epCob().consultarCobrancaImediata(kOtherTxId));
    const auto requests = standIn().requests();
    // Three requests, one token and two GETs: the second query reuses the cached token instead of
    // asking again.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1].path, "/pix/v2/cob/" + kTxId.toLatin1());
    EXPECT_EQ(requests[1].method, "GET");
    // A query sends no body.
    EXPECT_TRUE(requests[1].body.isEmpty());
    EXPECT_EQ(requests[2].path, "/pix/v2/cob/" + kOtherTxId.toLatin1());
}

TEST_F(PspClientTest, RemovalRevisionSendsTheStatusAlone)
{
    answerApiWith(PspStandIn::json(
        200, R"({"txid":"a1b2c3d4e5f6a7b8c9d0e1f2a3b4c5d6","status":"REMOVIDA_PELO_USUARIO_RECEBEDOR"})"));
    // Only the status is set on the revision, so the PATCH body below must carry nothing else.
    psp().epCobV().cobVRevisada().status = stcREMOVIDA_PELO_USUARIO_RECEBEDOR;
    ASSERT_TRUE(psp().epCobV().revisarCobranca(kTxId));
    const auto api = standIn().apiRequests();
    ASSERT_EQ(api.size(), 1u);
    EXPECT_EQ(api[0].method, "PATCH");
    EXPECT_EQ(api[0].path, "/pix/v2/cobv/" + kTxId.toLatin1());
    // Exact bytes, not a JSON comparison: the removal revision serialises to the status field
    // alone.
    EXPECT_EQ(api[0].body, R"({"status":"REMOVIDA_PELO_USUARIO_RECEBEDOR"})");
    // The PATCH answer is parsed into cobVGerada, not into the revision object.
    EXPECT_EQ(psp().epCobV().cobVGerada().status, stcREMOVIDA_PELO_USUARIO_RECEBEDOR);
}

TEST_F(PspClientTest, ProblemAnswersMakeTheCallFailAndAreKept)
{
    PspStandIn::Response response = PspStandIn::json(
        400,
        R"({"type":"https://pix.bcb.gov.br/api/v2/error/CobOperacaoInvalida","title":"Cobrança inválida.",)"
        R"("status":400,"detail":"A requisição que busca alterar ou criar uma cobrança não respeita o schema.",)"
        R"("violacoes":[{"razao":"O campo cob.valor.original não respeita o schema.","propriedade":"cob.valor.original"}]})");
    // The problem content type makes the client read the body as a problem document rather than as
    // a charge.
    response.contentType = "application/problem+json";
    answerApiWith(response);
    // At level 1 only the problem summary is logged, so exactly one line is expected below.
    m_component.setNivelLog(1);

    // A problem answer makes the call return false rather than throw, and fills problema().
    EXPECT_FALSE(psp().epCobV().criarCobranca(kTxId));
    EXPECT_EQ(psp().problema().status, 400);
    EXPECT_EQ(psp().problema().title, QStringLiteral("Cobrança inválida."));
    ASSERT_EQ(psp().problema().violacoes.size(), 1u);
    EXPECT_EQ(psp().problema().violacoes[0].propriedade, QStringLiteral("cob.valor.original"));
    // The failed creation leaves the generated charge empty.
    EXPECT_EQ(psp().epCobV().cobVGerada().txid, QString());
    ASSERT_EQ(m_log.size(), 1);
    EXPECT_TRUE(m_log[0].startsWith(QStringLiteral("Erro do PSP: HTTP 400 - Cobrança inválida.")))
        << m_log[0].toStdString();

    // A body that is not JSON still records the HTTP status in problema(), and the call still
    // returns false.
    answerApiWith(PspStandIn::json(500, "not json at all"));
    EXPECT_FALSE(psp().epCob().consultarCobrancaImediata(kTxId));
    EXPECT_EQ(psp().problema().status, 500);
}

// Rejected ids must throw PixError before any request, the token included. Charge ids must be 26
// to 35 ASCII letters or digits, and location ids must be positive integers that fit in 64 bits.
TEST_F(PspClientTest, IdentifiersThatAreNotValidNeverReachAUrl)
{
    answerApiWith(PspStandIn::json(200, "{}"));
    const QString tooShort(25, QLatin1Char('a'));
    const QString tooLong(36, QLatin1Char('a'));
    const struct
    {
        const char* name;
        QString id;
        bool asLocation;
    } cases[] = {
        {"parent directory", QStringLiteral(".."), false},
        {"current directory", QStringLiteral("."), false},
        {"path and query", QStringLiteral("../cobv/x?y=1aaaaaaaaaaaaaaaaaaaaaa"), false},
        {"25 characters", tooShort, false},
        {"36 characters", tooLong, false},
        {"hyphenated uuid", QStringLiteral("7978c0c9-7ea8-47e7-8e88-49634473c1f1"), false},
        {"accented letter", QStringLiteral("a1b2c3d4e5f6a7b8c9d0e1f2a3b4c5d\u00e9"), false},
        {"trailing space", kTxId + QLatin1Char(' '), false},
        {"location parent directory", QStringLiteral(".."), true},
        {"location current directory", QStringLiteral("."), true},
        {"location zero", QStringLiteral("0"), true},
        {"location negative", QStringLiteral("-1"), true},
        {"location with letters", QStringLiteral("12a"), true},
        {"location with slash", QStringLiteral("1/2"), true},
        {"location over 64 bits", QStringLiteral("99999999999999999999"), true},
    };
    // Every charge call that puts an id in a URL is tried with each bad charge id.
    const std::function<bool(TPixCDPSP&, const QString&)> chargeCalls[] = {
        [](TPixCDPSP& p, const QString& id) { return p.epCob().consultarCobrancaImediata(id); },
        [](TPixCDPSP& p, const QString& id) { return p.epCob().criarCobrancaImediata(id); },
        [](TPixCDPSP& p, const QString& id) { return p.epCobV().criarCobranca(id); },
        [](TPixCDPSP& p, const QString& id) { return p.epCobV().revisarCobranca(id); },
    };
    // Location ids follow other rules, so rows marked asLocation go only to this call.
    const std::function<bool(TPixCDPSP&, const QString&)> locationCall = [](TPixCDPSP& p, const QString& id) {
        return p.epLoc().ConsultarLocation(id);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::function<bool(TPixCDPSP&, const QString&)>> calls(std::begin(chargeCalls),
                                                                           std::end(chargeCalls));
        if (c.asLocation) {
            calls = {locationCall};
        }
        for (const auto& call : calls) {
            // Any return, true or false, counts as a failure. Only a PixError is accepted.
            try {
                call(psp(), c.id);
                ADD_FAILURE() << "the id was accepted";
            } catch (const PixError& error) {
                // The message quotes the offending id after a double quote, cut to 40 characters.
                // For example, "../cobv/x?y=1" followed by the 'a's is 35 characters and appears
                // whole.
                EXPECT_TRUE(error.text().contains(QLatin1Char('"') + c.id.left(40))) << error.what();
            }
        }
        // The requests are never cleared inside the loop, so this holds for every row so far:
        // validation happens before authentication.
        EXPECT_TRUE(standIn().requests().empty()) << "not even a token is asked for";
    }
}

// The inclusive bounds: 26 and 35 mixed-case characters, and 9223372036854775807, the largest
// signed 64-bit value.
TEST_F(PspClientTest, IdentifiersAtTheirLimitsAreSentAsTheyAre)
{
    answerApiWith(PspStandIn::json(200, "{}"));
    const QString shortest = QStringLiteral("A1b2C3d4E5f6A7b8C9d0E1f2A3");
    const QString longest = QStringLiteral("a1B2c3D4e5F6a7B8c9D0e1F2a3B4c5D6e7F");
    ASSERT_EQ(shortest.size(), 26);
    ASSERT_EQ(longest.size(), 35);
    EXPECT_TRUE(psp().epCob().consultarCobrancaImediata(shortest));
    EXPECT_TRUE(psp().epCobV().revisarCobranca(longest));
    EXPECT_TRUE(psp().epLoc().ConsultarLocation(QStringLiteral("9223372036854775807")));
    QStringList paths;
    // apiRequests() leaves out token requests, so only the three API paths are compared.
    for (const auto& request : standIn().apiRequests()) {
        paths << QString::fromLatin1(request.path);
    }
    EXPECT_EQ(paths, QStringList({QStringLiteral("/pix/v2/cob/") + shortest,
                                  QStringLiteral("/pix/v2/cobv/") + longest,
                                  QStringLiteral("/pix/v2/loc/9223372036854775807")}));
}

// After a 401 the client asks for a new token once and repeats the call once. A second refusal
// ends the call with false and problem status 401.
TEST_F(PspClientTest, ARefusedTokenIsRenewedOnceAndTheCallRepeated)
{
    const struct
    {
        const char* name;
        int refusedTokens; // the first N tokens issued are answered with 401
        bool expectSuccess;
        int expectTokenRequests;
        int expectApiRequests;
    } cases[] = {
        {"token revoked before its time", 1, true, 2, 2},
        {"new token refused as well", 1000, false, 2, 2},
        {"token accepted", 0, true, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row counts only its own requests.
        standIn().clearRequests();
        // Shared so that the copied handler keeps counting across calls. Tokens are issued as
        // tok-1, tok-2 and so on.
        auto issued = std::make_shared<std::atomic<int>>(0);
        const int refused = c.refusedTokens;
        standIn().setHandler([issued, refused](const PspStandIn::Request& request) {
            if (request.path == PspStandIn::kTokenPath) {
                const int n = ++*issued;
                return PspStandIn::json(200, "{\"access_token\":\"tok-" + QByteArray::number(n) +
                                                 "\",\"token_type\":\"Bearer\",\"expires_in\":300}");
            }
            // mid(11) skips "Bearer tok-" (7 + 4 characters) to read the token's number. For
            // example, "Bearer tok-2" gives 2, which is accepted when refused is 1.
            const int used = request.headers.value("authorization").mid(11).toInt();
            return used <= refused ? PspStandIn::problem(401, "Unauthorized", "token revogado")
                                   : PspStandIn::json(200, kCobCriada);
        });
        // Worked rows: with refused 1, tok-1 gets 401 and tok-2 succeeds, giving 2 token and 2 API
        // requests. With 1000, tok-2 is refused as well and there is no third try. With 0, tok-1
        // works at once.
        psp().setClientID(QString::fromLatin1(c.name)); // drops the cached token of the row before

        EXPECT_EQ(psp().epCob().consultarCobrancaImediata(kTxId), c.expectSuccess);
        const auto all = standIn().requests();
        const auto api = standIn().apiRequests();
        EXPECT_EQ(static_cast<int>(all.size() - api.size()), c.expectTokenRequests);
        ASSERT_EQ(static_cast<int>(api.size()), c.expectApiRequests);
        // The last API request carries the newest token, whose number equals the count of token
        // requests.
        EXPECT_EQ(api.back().headers.value("authorization"),
                  "Bearer tok-" + QByteArray::number(c.expectTokenRequests));
        if (!c.expectSuccess) {
            EXPECT_EQ(psp().problema().status, 401);
        }
    }
}

// A huge answer is cut off at PixHttpClient::kDefaultMaxResponseBytes, whether or not its length
// is declared up front.
TEST_F(PspClientTest, AnAnswerLargerThanTheLimitIsRefused)
{
    const struct
    {
        const char* name;
        bool declareLength;
    } cases[] = {{"declared length of a gigabyte", true}, {"a gigabyte without declared length", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PspStandIn::Response endless = PspStandIn::json(200, QByteArray());
        endless.streamBytes = qint64(1) << 30;
        endless.declareLength = c.declareLength;
        answerApiWith(endless);
        try {
            psp().epCob().consultarCobrancaImediata(kTxId);
            ADD_FAILURE() << "the answer was accepted";
        } catch (const PixError& error) {
            EXPECT_EQ(error.text(), QStringLiteral("Resposta do PSP excede o limite de %1 bytes")
                                        .arg(PixHttpClient::kDefaultMaxResponseBytes));
        }
    }
    // The limit is the client's, not the connection's: a normal answer still goes through.
    answerApiWith(PspStandIn::json(200, kCobCriada));
    // After both refusals a normal answer still succeeds.
    EXPECT_TRUE(psp().epCob().consultarCobrancaImediata(kTxId));
}

TEST_F(PspClientTest, EachEnvironmentUsesItsOwnAddresses)
{
    // PreProducao gets the API URL with "/homologacao" appended, so the path shows which
    // environment's entry was used.
    PspDirectory::setEndpoints(341, PixAmbiente::PreProducao, endpoints(QStringLiteral("/homologacao")));
    answerApiWith(PspStandIn::json(200, "{}"));

    const struct
    {
        PixAmbiente ambiente;
        const char* expectedPath;
    } cases[] = {{PixAmbiente::Teste, "/pix/v2/cob/a1b2c3d4e5f6a7b8c9d0e1f2a3b4c5d6"},
                 {PixAmbiente::PreProducao, "/pix/v2/homologacao/cob/a1b2c3d4e5f6a7b8c9d0e1f2a3b4c5d6"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expectedPath);
        standIn().clearRequests();
        m_component.setAmbiente(c.ambiente);
        ASSERT_TRUE(psp().epCob().consultarCobrancaImediata(kTxId));
        const auto api = standIn().apiRequests();
        ASSERT_EQ(api.size(), 1u);
        EXPECT_EQ(api[0].path, c.expectedPath);
    }

    // Only Teste and PreProducao are registered for bank 341. Production must throw, naming the
    // bank and the environment.
    m_component.setAmbiente(PixAmbiente::Producao);
    try {
        psp().epCob().consultarCobrancaImediata(kTxId);
        ADD_FAILURE() << "production has no addresses in this test";
    } catch (const PixError& error) {
        EXPECT_EQ(
            error.text(),
            QStringLiteral("Endereços do PSP do banco 341 não configurados para o ambiente de produção"));
    }
}

// Each row breaks one part of the transport, expects PixError from the query, then restores the
// fixture's endpoints and time-out for the next row.
TEST_F(PspClientTest, TransportFailuresThrow)
{
    const struct
    {
        const char* name;
        std::function<void()> arrange;
    } cases[] = {
        {"time-out",
         [this] {
             // A 1500 ms delay against a 300 ms time-out.
             m_component.setTimeOut(300);
             PspStandIn::Response slow = PspStandIn::json(200, "{}");
             slow.delayMs = 1500;
             answerApiWith(slow);
         }},
        {"server not trusted",
         [this] {
             PspDirectory::setEndpoints(
                 341, PixAmbiente::Teste,
                 {standIn().tokenUrl(), standIn().apiUrl(), certificates().otherCaFile()});
         }},
        {"no client certificate",
         [this] {
             // No client certificate is sent. This last row is not restored by the loop.
             psp().setArqCertificado(QString());
             psp().setArqChavePrivada(QString());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        EXPECT_THROW(psp().epCob().consultarCobrancaImediata(kTxId), PixError);
        PspDirectory::setEndpoints(341, PixAmbiente::Teste, endpoints());
        m_component.setTimeOut(10000);
    }
}

TEST_F(PspClientTest, RefusedCredentialsThrowWithoutTheSecret)
{
    // Every path, the token path included, answers 401 and echoes the secret.
    standIn().setHandler([](const PspStandIn::Request&) {
        PspStandIn::Response refused = PspStandIn::json(
            401, QByteArray(R"({"error":"invalid_client","error_description":"bad secret )") + kClientSecret +
                     "\"}");
        return refused;
    });
    try {
        psp().epCob().consultarCobrancaImediata(kTxId);
        ADD_FAILURE() << "no error";
    } catch (const PixError& error) {
        // The authentication error keeps the PSP's error code but drops the echoed secret.
        EXPECT_TRUE(error.text().startsWith(QStringLiteral("Falha na autenticação no PSP: HTTP 401")))
            << error.what();
        EXPECT_TRUE(error.text().contains(QStringLiteral("invalid_client")));
        EXPECT_FALSE(error.text().contains(QString::fromLatin1(kClientSecret)));
    }
    // A failed authentication stops the call before any API request.
    EXPECT_TRUE(standIn().apiRequests().empty());
}

TEST_F(PspClientTest, SecretsNeverReachLogsOrErrors)
{
    QFile keyFile(certificates().clientKey());
    ASSERT_TRUE(keyFile.open(QIODevice::ReadOnly));
    QStringList keyLines;
    // Keeps the base64 body lines of the private key, skipping the PEM armour and short lines, so
    // any leaked part of the key can be searched for.
    for (const QByteArray& line : keyFile.readAll().split('\n')) {
        if (!line.startsWith("-----") && line.size() > 16) {
            keyLines << QString::fromLatin1(line);
        }
    }
    ASSERT_FALSE(keyLines.isEmpty());

    // A careless PSP echoes the token and the secret in its answers.
    standIn().setHandler([](const PspStandIn::Request& request) {
        if (request.path == PspStandIn::kTokenPath) {
            return PspStandIn::tokenResponse();
        }
        return PspStandIn::problem(400, "Requisição inválida",
                                   QByteArray("token ") + PspStandIn::kToken + " segredo " + kClientSecret);
    });
    // Level 9 logs requests and answers, so the bodies and headers are exposed to the masking
    // checks.
    m_component.setNivelLog(9);
    QStringList texts;
    EXPECT_FALSE(psp().epCob().criarCobrancaImediata(kTxId));
    // The 400 problem makes the creation return false; its summary is checked with the other
    // texts.
    texts << psp().problema().resumo();
    standIn().setHandler([](const PspStandIn::Request&) {
        return PspStandIn::problem(401, "Unauthorized", QByteArray("client secret ") + kClientSecret);
    });
    // Another client id drops the cached token, so the next call authenticates again.
    psp().setClientID(QStringLiteral("outro-cliente"));
    // The 401 on the token request throws, and the error text is collected. Nothing checks whether
    // it throws.
    try {
        psp().epCob().consultarCobrancaImediata(kTxId);
    } catch (const PixError& error) {
        texts << error.text();
    }
    texts << m_log;
    ASSERT_GE(m_log.size(), 4) << "the log level shows requests and answers";
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_FALSE(text.contains(QString::fromLatin1(kClientSecret)));
        EXPECT_FALSE(text.contains(QString::fromLatin1(PspStandIn::kToken)));
        // The start of the form-encoded secret, as the token request body carries it.
        EXPECT_FALSE(text.contains(QStringLiteral("s3cr3t%2FClient")));
        for (const QString& keyLine : keyLines) {
            EXPECT_FALSE(text.contains(keyLine));
        }
    }
}

// A PSP echoes what it was sent in free text: the client secret as its form body carried it (or in
// small-letter percent codes), the payer's CPF as people write it. None of it reaches problema()
// or the log, whatever the log level, 0 (no log) included.
TEST_F(PspClientTest, EchoedSecretsInOtherFormsReachNeitherProblemNorLog)
{
    // A space, a slash and a plus give the secret distinct form-encoded and percent-encoded
    // shapes.
    const QString secret = QStringLiteral("meu segredo/Longo+1");
    psp().setClientSecret(secret);
    const QString cpf = QStringLiteral("12345678909");
    // The form body shape (space as '+', %2F, %2B), lower-case percent codes with %20, and the CPF
    // written with dots and a dash.
    const QByteArray echoes[] = {
        "client_secret=meu+segredo%2FLongo%2B1 recusado",
        "segredo meu%20segredo%2fLongo%2b1 recusado",
        "CPF 123.456.789-09 do devedor inválido",
    };
    // Level 0 is included: problema() must be masked even when nothing is logged.
    for (const int level : {0, 9}) {
        for (const QByteArray& echo : echoes) {
            SCOPED_TRACE(std::to_string(level) + ": " + echo.toStdString());
            m_component.setNivelLog(level);
            m_log.clear();
            answerApiWith(PspStandIn::problem(400, "Cobrança inválida", echo));
            auto& cob = psp().epCob();
            cob.cobSolicitada().devedor.nome = QStringLiteral("Fulano");
            cob.cobSolicitada().devedor.setDocumento(cpf);
            EXPECT_FALSE(cob.criarCobrancaImediata(kTxId));
            QStringList texts = m_log;
            texts << psp().problema().resumo() << psp().problema().title << psp().problema().detail;
            if (level > 0) {
                EXPECT_FALSE(m_log.isEmpty());
            }
            // Masking replaces only the echoed value, so the surrounding words stay in detail.
            EXPECT_TRUE(psp().problema().detail.contains(QStringLiteral("recusado")) ||
                        psp().problema().detail.contains(QStringLiteral("devedor inválido")))
                << "the rest of the text stays readable";
            for (const QString& text : texts) {
                EXPECT_FALSE(text.contains(QStringLiteral("segredo%2FLongo"), Qt::CaseInsensitive))
                    << text.toStdString();
                EXPECT_FALSE(text.contains(QStringLiteral("meu+segredo"))) << text.toStdString();
                // The middle of the formatted CPF, which no plain-digit search would catch.
                EXPECT_FALSE(text.contains(QStringLiteral("456.789"))) << text.toStdString();
                EXPECT_FALSE(text.contains(cpf)) << text.toStdString();
            }
        }
    }
}

// --- What the log shows of request and response bodies -----------------------------------------

using Encoding = std::function<QString(const QString&)>;

// JSON allows "\/" for "/". For example, "a/b" becomes "a\/b".
QString escapedSlashes(const QString& text)
{
    QString out = text;
    return out.replace(QLatin1Char('/'), QStringLiteral("\\/"));
}

QString unicodeEscapes(const QString& text, bool upperCase, bool everyOther)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (everyOther && i % 2 == 1) {
            out += text[i];
            continue;
        }
        QString hex = QStringLiteral("%1").arg(text[i].unicode(), 4, 16, QLatin1Char('0'));
        out += QStringLiteral("\\u") + (upperCase ? hex.toUpper() : hex);
    }
    return out;
}

// Each form is used twice: to build the echoed answer, and to search the log for every secret in
// every form.
const struct JsonForm
{
    const char* name;
    Encoding encode;
} kJsonForms[] = {
    {"as it is", [](const QString& t) { return t; }},
    {"escaped slashes", escapedSlashes},
    {"\\u escapes", [](const QString& t) { return unicodeEscapes(t, false, false); }},
    {"\\u escapes in capitals", [](const QString& t) { return unicodeEscapes(t, true, false); }},
    {"some characters escaped", [](const QString& t) { return unicodeEscapes(t, false, true); }},
};

// At level 9 the logged bodies must mask every secret in each of these JSON forms, and the parsed
// answer must stay unmasked.
TEST_F(PspClientTest, LoggedBodiesMaskTheSecretsInEveryFormJsonAllows)
{
    const QString documentSent = QStringLiteral("12345678909");
    // A payer document the PSP reports without it having been sent in this call.
    const QString documentReceived = QStringLiteral("00038166000105");
    const QString secrets[] = {QString::fromLatin1(kClientSecret), QString::fromLatin1(PspStandIn::kToken),
                               documentSent, documentReceived};
    m_component.setNivelLog(9);

    for (const JsonForm& form : kJsonForms) {
        SCOPED_TRACE(form.name);
        m_log.clear();
        // The key "cnpj" is itself encoded, so the masker must recognise a document field by its
        // decoded name.
        const QString echo =
            QStringLiteral(R"({"txid":"%1","status":"ATIVA","devedor":{"cpf":"%2","nome":"Fulano"},)"
                           R"("pagador":{"%3":"%4"},"eco":"token %5 segredo %6 documento %2"})")
                .arg(kTxId, form.encode(documentSent), form.encode(QStringLiteral("cnpj")),
                     form.encode(documentReceived), form.encode(QString::fromLatin1(PspStandIn::kToken)),
                     form.encode(QString::fromLatin1(kClientSecret)));
        answerApiWith(PspStandIn::json(201, echo.toUtf8()));
        auto& cob = psp().epCob();
        cob.cobSolicitada().devedor.nome = QStringLiteral("Fulano");
        cob.cobSolicitada().devedor.setDocumento(documentSent);
        ASSERT_TRUE(cob.criarCobrancaImediata(kTxId));
        // Masking applies to the log only. The stored answer keeps the CPF as received.
        EXPECT_EQ(
            cob.cobCompleta().json.value(QStringLiteral("devedor")).toObject().value(QStringLiteral("cpf")),
            documentSent)
            << "the answer itself is kept whole";

        const QString log = m_log.join(QLatin1Char('\n'));
        ASSERT_TRUE(log.contains(QStringLiteral("Requisição: PUT"))) << log.toStdString();
        ASSERT_TRUE(log.contains(QStringLiteral("Resposta: HTTP 201"))) << log.toStdString();
        // "***" marks where a masked value was.
        EXPECT_TRUE(log.contains(QStringLiteral("***")));
        EXPECT_TRUE(log.contains(kTxId)) << "what is not secret stays readable";
        // Every secret is checked in every form, not just the one used in this row, plus its
        // percent-encoding.
        for (const QString& secret : secrets) {
            for (const JsonForm& anyForm : kJsonForms) {
                EXPECT_FALSE(log.contains(anyForm.encode(secret)))
                    << anyForm.name << " of " << secret.toStdString() << " in\n"
                    << log.toStdString();
            }
            EXPECT_FALSE(log.contains(QString::fromLatin1(QUrl::toPercentEncoding(secret))));
        }
    }
}

} // namespace
} // namespace zarno::pix::testing
