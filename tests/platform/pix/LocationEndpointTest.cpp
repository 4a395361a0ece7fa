#include "PspFixture.h"
#include "platform/pix/BrCodeBuilder.h"
#include "platform/pix/TACBrPixEndPointLoc.h"
#include "platform/pix/TPixCDLoc.h"
#include "platform/pix/TPixCDPSPItau.h"

#include <QStringList>

namespace zarno::pix::testing {
namespace {

const QByteArray kLocCriada =
    R"({"id":7716,"location":"pix.example.com/qr/v2/2353c790eefb11eaadc10242ac120002",)"
    R"("tipoCob":"cob","criacao":"2020-03-11T21:19:51.013Z"})";
const QString kLocUrl = QStringLiteral("pix.example.com/qr/v2/2353c790eefb11eaadc10242ac120002");

// Default setup: receiver name "Fulano de Tal" and city "BRASILIA", and a 201 answer carrying
// kLocCriada for API calls.
class LocationEndpointTest : public PspFixture
{
protected:
    void SetUp() override
    {
        PspFixture::SetUp();
        m_component.setRecebedorNome(QStringLiteral("Fulano de Tal"));
        m_component.setRecebedorCidade(QStringLiteral("BRASILIA"));
        auto psp = std::make_unique<TPixCDPSPItau>();
        psp->setClientID(QString::fromLatin1(kClientId));
        psp->setClientSecret(QString::fromLatin1(kClientSecret));
        psp->setArqCertificado(certificates().clientCertificate());
        psp->setArqChavePrivada(certificates().clientKey());
        m_component.setPSP(std::move(psp));
        m_component.setOnLog([this](const QString& line) { m_log << line; });
        answerApiWith(PspStandIn::json(201, kLocCriada));
    }

    TACBrPixEndPointLoc& loc() { return m_component.PSP()->epLoc(); }

    // Token requests always succeed, so only the API answer varies between tests; the handler
    // keeps its own copy of response.
    void answerApiWith(PspStandIn::Response response)
    {
        standIn().setHandler([response](const PspStandIn::Request& request) {
            return request.path == PspStandIn::kTokenPath ? PspStandIn::tokenResponse() : response;
        });
    }

    TPixCDLoc m_component;
    QStringList m_log;
};

TEST_F(LocationEndpointTest, CriarLocationPostsTheDefaultBodyAndBuildsTheCopyAndPasteText)
{
    m_component.setNivelLog(2);
    ASSERT_TRUE(loc().CriarLocation(QStringLiteral("7978c0c97ea847e78e8849634473c1f1")));

    const auto api = standIn().apiRequests();
    ASSERT_EQ(api.size(), 1u);
    EXPECT_EQ(api[0].method, "POST");
    EXPECT_EQ(api[0].path, "/pix/v2/loc");
    EXPECT_EQ(api[0].headers.value("content-type"), "application/json");
    // With no requested record the body is this fixed text with spaces around the colon. The next
    // test shows that a filled record is serialised as compact JSON instead.
    EXPECT_EQ(api[0].body, R"({"tipoCob" : "cob"})");

    EXPECT_EQ(loc().locationCompleta().id, 7716);
    EXPECT_EQ(loc().locationCompleta().location, kLocUrl);
    EXPECT_EQ(loc().locationCompleta().tipoCob, QStringLiteral("cob"));
    // The copy-and-paste text is built from the returned location URL and the component's receiver
    // name and city, with no postal code.
    EXPECT_EQ(loc().CopiaECola(),
              BrCodeBuilder::dynamicPayload(QStringLiteral("Fulano de Tal"), QStringLiteral("BRASILIA"),
                                            QString(), kLocUrl));
    // At log level 2, the call is logged with its argument between "( " and " )".
    EXPECT_EQ(m_log.value(0), QStringLiteral("CriarLocation( 7978c0c97ea847e78e8849634473c1f1 )"));
}

TEST_F(LocationEndpointTest, CriarLocationSendsARequestedRecordAsJson)
{
    loc().locationSolicitada().tipoCob = QStringLiteral("cobv");
    ASSERT_TRUE(loc().CriarLocation(QStringLiteral("x")));
    EXPECT_EQ(standIn().apiRequests().at(0).body, R"({"tipoCob":"cobv"})");
}

// CopiaECola is built only when both receiver name and city are set and it is still empty; an
// existing text is kept as it was.
TEST_F(LocationEndpointTest, CopyAndPasteTextNeedsTheReceiverAndIsNotReplaced)
{
    const struct
    {
        const char* name;
        QString nome;
        QString cidade;
        QString copiaEColaAntes;
        bool expectBuilt;
    } cases[] = {
        {"complete receiver", QStringLiteral("Fulano de Tal"), QStringLiteral("BRASILIA"), QString(), true},
        {"no receiver name", QString(), QStringLiteral("BRASILIA"), QString(), false},
        {"no receiver city", QStringLiteral("Fulano de Tal"), QString(), QString(), false},
        {"text already there", QStringLiteral("Fulano de Tal"), QStringLiteral("BRASILIA"),
         QStringLiteral("ANTERIOR"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_component.setRecebedorNome(c.nome);
        m_component.setRecebedorCidade(c.cidade);
        loc().setCopiaECola(c.copiaEColaAntes);
        // Creation succeeds in every case; a missing receiver only skips building the text, it
        // does not fail the call.
        ASSERT_TRUE(loc().CriarLocation(QStringLiteral("x")));
        if (c.expectBuilt) {
            EXPECT_TRUE(loc().CopiaECola().startsWith(QStringLiteral("000201010212")));
        } else {
            EXPECT_EQ(loc().CopiaECola(), c.copiaEColaAntes);
        }
    }
}

// Levels 0 and 1 log nothing; the same call at level 2 gives exactly one line.
TEST_F(LocationEndpointTest, LogLinesAppearOnlyAboveLevelOne)
{
    answerApiWith(PspStandIn::json(200, kLocCriada));
    for (const int level : {0, 1}) {
        m_component.setNivelLog(level);
        loc().ConsultarLocation(QStringLiteral("7716"));
    }
    EXPECT_TRUE(m_log.isEmpty()) << m_log.join(QLatin1Char('\n')).toStdString();
    m_component.setNivelLog(2);
    loc().ConsultarLocation(QStringLiteral("7716"));
    EXPECT_EQ(m_log, QStringList{QStringLiteral("ConsultarLocation( 7716 )")});
}

TEST_F(LocationEndpointTest, ConsultarLocationReadsTheLocationWithItsTransactionId)
{
    answerApiWith(PspStandIn::json(
        200, R"({"id":7716,"location":"pix.example.com/qr/v2/2353c790eefb11eaadc10242ac120002",)"
             R"("tipoCob":"cob","txid":"655dfdb1a4514b8fbb58254b958913fb"})"));
    ASSERT_TRUE(loc().ConsultarLocation(QStringLiteral("7716")));
    const auto api = standIn().apiRequests();
    ASSERT_EQ(api.size(), 1u);
    EXPECT_EQ(api[0].method, "GET");
    EXPECT_EQ(api[0].path, "/pix/v2/loc/7716");
    EXPECT_EQ(loc().locationCompleta().txid, QStringLiteral("655dfdb1a4514b8fbb58254b958913fb"));
}

// Every failure returns false rather than throwing. An empty id is refused before any request, not
// even the token one. A 404 problem body is parsed into PSP()->problema(). A create call succeeds
// only on 201, not on 200.
TEST_F(LocationEndpointTest, FailuresAnswerFalse)
{
    EXPECT_FALSE(loc().ConsultarLocation(QString()));
    EXPECT_TRUE(standIn().requests().empty()) << "an empty id sends nothing";

    answerApiWith(PspStandIn::problem(404, "Location não encontrada", "id 99"));
    EXPECT_FALSE(loc().ConsultarLocation(QStringLiteral("99")));
    EXPECT_EQ(m_component.PSP()->problema().title, QStringLiteral("Location não encontrada"));

    answerApiWith(PspStandIn::json(200, kLocCriada));
    EXPECT_FALSE(loc().CriarLocation(QStringLiteral("x"))) << "only 201 creates";
}

} // namespace
} // namespace zarno::pix::testing
