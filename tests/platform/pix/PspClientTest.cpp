#include "PspFixture.h"
#include "platform/pix/PixEndPointCob.h"
#include "platform/pix/PixEndPointCobV.h"
#include "platform/pix/PixError.h"
#include "platform/pix/TPixCDLoc.h"
#include "platform/pix/TPixCDPSPItau.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace zarno::pix::testing {
namespace {

const QByteArray kCobCriada =
    R"({"txid":"7978c0c97ea847e78e8849634473c1f1","revisao":0,"loc":{"id":789,)"
    R"("location":"pix.example.com/qr/9d36b84fc70b478fb95c12729b90ca25","tipoCob":"cob"},)"
    R"("location":"pix.example.com/qr/9d36b84fc70b478fb95c12729b90ca25","status":"ATIVA",)"
    R"("valor":{"original":"37.00","modalidadeAlteracao":0},"chave":"7d9f0335-8dcc-4054-9bf9-0dbd61d36906",)"
    R"("pixCopiaECola":"00020101021226...6304ABCD"})";

class PspClientTest : public PspFixture
{
protected:
    void SetUp() override
    {
        PspFixture::SetUp();
        m_component.setRecebedorNome(QStringLiteral("Frigorifico Exemplo"));
        m_component.setRecebedorCidade(QStringLiteral("CHAPECO"));
        auto psp = std::make_unique<TPixCDPSPItau>();
        psp->setChavePIX(QString::fromLatin1(kPixKey));
        psp->setClientID(QString::fromLatin1(kClientId));
        psp->setClientSecret(QString::fromLatin1(kClientSecret));
        psp->setArqCertificado(certificates().clientCertificate());
        psp->setArqChavePrivada(certificates().clientKey());
        m_component.setPSP(std::move(psp));
        m_component.setTimeOut(10000);
        m_component.setOnLog([this](const QString& line) { m_log << line; });
    }

    TPixCDPSP& psp() { return *m_component.PSP(); }

    void answerApiWith(PspStandIn::Response response)
    {
        standIn().setHandler([response](const PspStandIn::Request& request) {
            return request.path == PspStandIn::kTokenPath ? PspStandIn::tokenResponse() : response;
        });
    }

    TPixCDLoc m_component;
    QStringList m_log;
};

TEST_F(PspClientTest, CreatesAnImmediateChargeWithTokenBearerAndClientCertificate)
{
    answerApiWith(PspStandIn::json(201, kCobCriada));
    auto& cob = psp().epCob();
    cob.cobSolicitada().chave = QString::fromLatin1(kPixKey);
    cob.cobSolicitada().expiracao = 3600;
    cob.cobSolicitada().devedor.nome = QStringLiteral("Empresa de Servicos SA");
    cob.cobSolicitada().devedor.setDocumento(QStringLiteral("12345678000195"));
    cob.cobSolicitada().valorOriginal = Currency::fromDouble(37);

    ASSERT_TRUE(cob.criarCobrancaImediata(QStringLiteral("7978c0c97ea847e78e8849634473c1f1")));

    const auto requests = standIn().requests();
    ASSERT_EQ(requests.size(), 2u);
    const auto& token = requests[0];
    EXPECT_EQ(token.method, "POST");
    EXPECT_EQ(token.path, PspStandIn::kTokenPath);
    EXPECT_EQ(token.headers.value("content-type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(token.body, "grant_type=client_credentials&client_id=zarno-client-id"
                          "&client_secret=s3cr3t%2FClient%2BValue%26x%3D1");
    EXPECT_EQ(token.clientCommonName, QStringLiteral("zarno-pix-client"));

    const auto& put = requests[1];
    EXPECT_EQ(put.method, "PUT");
    EXPECT_EQ(put.path, "/pix/v2/cob/7978c0c97ea847e78e8849634473c1f1");
    EXPECT_EQ(put.headers.value("authorization"), QByteArray("Bearer ") + PspStandIn::kToken);
    EXPECT_EQ(put.headers.value("content-type"), "application/json");
    EXPECT_EQ(put.clientCommonName, QStringLiteral("zarno-pix-client"));
    EXPECT_EQ(
        QJsonDocument::fromJson(put.body).object(),
        QJsonDocument::fromJson(R"({"calendario":{"expiracao":3600},)"
                                R"("devedor":{"cnpj":"12345678000195","nome":"Empresa de Servicos SA"},)"
                                R"("valor":{"original":"37.00","modalidadeAlteracao":0},)"
                                R"("chave":"7d9f0335-8dcc-4054-9bf9-0dbd61d36906"})")
            .object());

    const CobCompleta& answer = cob.cobCompleta();
    EXPECT_EQ(answer.status, stcATIVA);
    EXPECT_EQ(answer.loc.id, 789);
    EXPECT_EQ(answer.locationUrl(), QStringLiteral("pix.example.com/qr/9d36b84fc70b478fb95c12729b90ca25"));
    EXPECT_EQ(answer.pixCopiaECola, QStringLiteral("00020101021226...6304ABCD"));
}

TEST_F(PspClientTest, ReusesTheTokenUntilItExpires)
{
    answerApiWith(PspStandIn::json(200, kCobCriada));
    ASSERT_TRUE(psp().epCob().consultarCobrancaImediata(QStringLiteral("a1")));
    ASSERT_TRUE(psp().epCob().consultarCobrancaImediata(QStringLiteral("a2")));
    const auto requests = standIn().requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1].path, "/pix/v2/cob/a1");
    EXPECT_EQ(requests[1].method, "GET");
    EXPECT_TRUE(requests[1].body.isEmpty());
    EXPECT_EQ(requests[2].path, "/pix/v2/cob/a2");
}

TEST_F(PspClientTest, RemovalRevisionSendsTheStatusAlone)
{
    answerApiWith(PspStandIn::json(200, R"({"txid":"abc","status":"REMOVIDA_PELO_USUARIO_RECEBEDOR"})"));
    psp().epCobV().cobVRevisada().status = stcREMOVIDA_PELO_USUARIO_RECEBEDOR;
    ASSERT_TRUE(psp().epCobV().revisarCobranca(QStringLiteral("abc")));
    const auto api = standIn().apiRequests();
    ASSERT_EQ(api.size(), 1u);
    EXPECT_EQ(api[0].method, "PATCH");
    EXPECT_EQ(api[0].path, "/pix/v2/cobv/abc");
    EXPECT_EQ(api[0].body, R"({"status":"REMOVIDA_PELO_USUARIO_RECEBEDOR"})");
    EXPECT_EQ(psp().epCobV().cobVGerada().status, stcREMOVIDA_PELO_USUARIO_RECEBEDOR);
}

TEST_F(PspClientTest, ProblemAnswersMakeTheCallFailAndAreKept)
{
    PspStandIn::Response response = PspStandIn::json(
        400,
        R"({"type":"https://pix.bcb.gov.br/api/v2/error/CobOperacaoInvalida","title":"Cobrança inválida.",)"
        R"("status":400,"detail":"A requisição que busca alterar ou criar uma cobrança não respeita o schema.",)"
        R"("violacoes":[{"razao":"O campo cob.valor.original não respeita o schema.","propriedade":"cob.valor.original"}]})");
    response.contentType = "application/problem+json";
    answerApiWith(response);
    m_component.setNivelLog(1);

    EXPECT_FALSE(psp().epCobV().criarCobranca(QStringLiteral("abc")));
    EXPECT_EQ(psp().problema().status, 400);
    EXPECT_EQ(psp().problema().title, QStringLiteral("Cobrança inválida."));
    ASSERT_EQ(psp().problema().violacoes.size(), 1u);
    EXPECT_EQ(psp().problema().violacoes[0].propriedade, QStringLiteral("cob.valor.original"));
    EXPECT_EQ(psp().epCobV().cobVGerada().txid, QString());
    ASSERT_EQ(m_log.size(), 1);
    EXPECT_TRUE(m_log[0].startsWith(QStringLiteral("Erro do PSP: HTTP 400 - Cobrança inválida.")))
        << m_log[0].toStdString();

    answerApiWith(PspStandIn::json(500, "not json at all"));
    EXPECT_FALSE(psp().epCob().consultarCobrancaImediata(QStringLiteral("abc")));
    EXPECT_EQ(psp().problema().status, 500);
}

TEST_F(PspClientTest, IdentifiersStayInsideTheirPathSegment)
{
    answerApiWith(PspStandIn::json(200, "{}"));
    psp().epCob().consultarCobrancaImediata(QStringLiteral("../cobv/x?y=1"));
    const auto api = standIn().apiRequests();
    ASSERT_EQ(api.size(), 1u);
    EXPECT_EQ(api[0].path, "/pix/v2/cob/..%2Fcobv%2Fx%3Fy%3D1");
}

TEST_F(PspClientTest, EachEnvironmentUsesItsOwnAddresses)
{
    PspDirectory::setEndpoints(341, PixAmbiente::PreProducao, endpoints(QStringLiteral("/homologacao")));
    answerApiWith(PspStandIn::json(200, "{}"));

    const struct
    {
        PixAmbiente ambiente;
        const char* expectedPath;
    } cases[] = {{PixAmbiente::Teste, "/pix/v2/cob/t1"},
                 {PixAmbiente::PreProducao, "/pix/v2/homologacao/cob/t1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expectedPath);
        standIn().clearRequests();
        m_component.setAmbiente(c.ambiente);
        ASSERT_TRUE(psp().epCob().consultarCobrancaImediata(QStringLiteral("t1")));
        const auto api = standIn().apiRequests();
        ASSERT_EQ(api.size(), 1u);
        EXPECT_EQ(api[0].path, c.expectedPath);
    }

    m_component.setAmbiente(PixAmbiente::Producao);
    try {
        psp().epCob().consultarCobrancaImediata(QStringLiteral("t1"));
        ADD_FAILURE() << "production has no addresses in this test";
    } catch (const PixError& error) {
        EXPECT_EQ(
            error.text(),
            QStringLiteral("Endereços do PSP do banco 341 não configurados para o ambiente de produção"));
    }
}

TEST_F(PspClientTest, TransportFailuresThrow)
{
    const struct
    {
        const char* name;
        std::function<void()> arrange;
    } cases[] = {
        {"time-out",
         [this] {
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
             psp().setArqCertificado(QString());
             psp().setArqChavePrivada(QString());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        EXPECT_THROW(psp().epCob().consultarCobrancaImediata(QStringLiteral("abc")), PixError);
        PspDirectory::setEndpoints(341, PixAmbiente::Teste, endpoints());
        m_component.setTimeOut(10000);
    }
}

TEST_F(PspClientTest, RefusedCredentialsThrowWithoutTheSecret)
{
    standIn().setHandler([](const PspStandIn::Request&) {
        PspStandIn::Response refused = PspStandIn::json(
            401, QByteArray(R"({"error":"invalid_client","error_description":"bad secret )") + kClientSecret +
                     "\"}");
        return refused;
    });
    try {
        psp().epCob().consultarCobrancaImediata(QStringLiteral("abc"));
        ADD_FAILURE() << "no error";
    } catch (const PixError& error) {
        EXPECT_TRUE(error.text().startsWith(QStringLiteral("Falha na autenticação no PSP: HTTP 401")))
            << error.what();
        EXPECT_TRUE(error.text().contains(QStringLiteral("invalid_client")));
        EXPECT_FALSE(error.text().contains(QString::fromLatin1(kClientSecret)));
    }
    EXPECT_TRUE(standIn().apiRequests().empty());
}

TEST_F(PspClientTest, SecretsNeverReachLogsOrErrors)
{
    QFile keyFile(certificates().clientKey());
    ASSERT_TRUE(keyFile.open(QIODevice::ReadOnly));
    QStringList keyLines;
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
    m_component.setNivelLog(9);
    QStringList texts;
    EXPECT_FALSE(psp().epCob().criarCobrancaImediata(QStringLiteral("abc")));
    texts << psp().problema().resumo();
    standIn().setHandler([](const PspStandIn::Request&) {
        return PspStandIn::problem(401, "Unauthorized", QByteArray("client secret ") + kClientSecret);
    });
    // Another client id drops the cached token, so the next call authenticates again.
    psp().setClientID(QStringLiteral("outro-cliente"));
    try {
        psp().epCob().consultarCobrancaImediata(QStringLiteral("abc"));
    } catch (const PixError& error) {
        texts << error.text();
    }
    texts << m_log;
    ASSERT_GE(m_log.size(), 4) << "the log level shows requests and answers";
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_FALSE(text.contains(QString::fromLatin1(kClientSecret)));
        EXPECT_FALSE(text.contains(QString::fromLatin1(PspStandIn::kToken)));
        EXPECT_FALSE(text.contains(QStringLiteral("s3cr3t%2FClient")));
        for (const QString& keyLine : keyLines) {
            EXPECT_FALSE(text.contains(keyLine));
        }
    }
}

} // namespace
} // namespace zarno::pix::testing
