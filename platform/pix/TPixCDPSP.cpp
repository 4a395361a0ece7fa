/*
 * Makes authenticated calls to a PSP. enviar resolves the endpoints for the bank and environment,
 * obtains or reuses an OAuth2 client-credentials token, and sends with a Bearer header, retrying
 * once on 401. Every log line and rethrown error passes through m_mascara. It learns the client
 * secret, each token, and the secret members of request and response bodies. Without an attached
 * component the environment is Teste, the time-out is 0 and nothing is logged.
 */
#include "TPixCDPSP.h"

#include "PixEndPointCob.h"
#include "PixEndPointCobV.h"
#include "PixError.h"
#include "TACBrPixEndPointLoc.h"
#include "TPixCDLoc.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace zarno::pix {

namespace {

constexpr int kNivelLogRequisicao = 3;
constexpr int kNivelLogResposta = 4;
constexpr int kNivelLogProblema = 1;
// A token is renewed a little before the PSP says it expires, so that no call runs on a token
// that dies on the way.
constexpr int kMargemTokenSegundos = 30;
// This default is used when the token answer has no numeric expires_in.
constexpr int kValidadePadraoTokenSegundos = 300;
constexpr int kHttpUnauthorized = 401;

QString ambienteNome(PixAmbiente ambiente)
{
    switch (ambiente) {
    case PixAmbiente::Producao:
        return QStringLiteral("produção");
    case PixAmbiente::PreProducao:
        return QStringLiteral("pré-produção");
    case PixAmbiente::Teste:
        break;
    }
    return QStringLiteral("teste");
}

QString joinUrl(const QString& base, const QString& path)
{
    QString url = base;
    while (url.endsWith(QLatin1Char('/'))) {
        url.chop(1);
    }
    return path.startsWith(QLatin1Char('/')) ? url + path : url + QLatin1Char('/') + path;
}

} // namespace

// Each endpoint keeps a reference to this PSP and is owned by it, so none outlives it.
TPixCDPSP::TPixCDPSP()
    : m_epCob(std::make_unique<PixEndPointCob>(*this)), m_epCobV(std::make_unique<PixEndPointCobV>(*this)),
      m_epLoc(std::make_unique<TACBrPixEndPointLoc>(*this))
{}

TPixCDPSP::~TPixCDPSP() = default;

void TPixCDPSP::setClientID(const QString& clientId)
{
    // A changed credential drops the token, so the next call authenticates again.
    if (clientId != m_clientID) {
        m_token.clear();
    }
    m_clientID = clientId;
}

void TPixCDPSP::setClientSecret(const QString& clientSecret)
{
    if (clientSecret != m_clientSecret) {
        m_token.clear();
    }
    m_clientSecret = clientSecret;
    // addValue ignores empty and repeated values; a replaced secret stays registered and keeps
    // being masked.
    m_mascara.addValue(clientSecret);
}

PspDirectory::Endpoints TPixCDPSP::endpoints() const
{
    const PixAmbiente ambiente = m_pixCD ? m_pixCD->Ambiente() : PixAmbiente::Teste;
    PspDirectory::Endpoints found = PspDirectory::endpoints(codigoBanco(), ambiente);
    if (!found.isComplete()) {
        throw PixError(QStringLiteral("Endereços do PSP do banco %1 não configurados para o ambiente de %2")
                           .arg(QString::number(codigoBanco()), ambienteNome(ambiente)));
    }
    return found;
}

QByteArray TPixCDPSP::corpoRequisicaoToken() const
{
    // Both credentials are percent-encoded, and the mask's percent-encoded forms cover the secret
    // as it appears here.
    return "grant_type=client_credentials&client_id=" + QUrl::toPercentEncoding(m_clientID) +
           "&client_secret=" + QUrl::toPercentEncoding(m_clientSecret);
}

PixHttpClient TPixCDPSP::httpClient(const PspDirectory::Endpoints& endpoints) const
{
    PixHttpClient client;
    client.setCertificateFile(m_arqCertificado);
    client.setPrivateKeyFile(m_arqChavePrivada);
    client.setCaFile(endpoints.caFile);
    client.setTimeoutMs(m_pixCD ? m_pixCD->TimeOut() : 0);
    return client;
}

void TPixCDPSP::garantirToken(const PspDirectory::Endpoints& endpoints)
{
    // A token is reused while the current UTC time is before its shortened expiry.
    if (!m_token.isEmpty() && QDateTime::currentDateTimeUtc() < m_tokenValidoAte) {
        return;
    }
    // Clearing first leaves no stale token if authentication fails.
    m_token.clear();
    registrarLog(QStringLiteral("Autenticando no PSP: POST %1").arg(endpoints.tokenUrl), kNivelLogRequisicao);
    PixHttpClient::Request request;
    request.method = "POST";
    request.url = endpoints.tokenUrl;
    request.headers = {{"Content-Type", "application/x-www-form-urlencoded"}, {"Accept", "application/json"}};
    request.body = corpoRequisicaoToken();
    try {
        lerRespostaToken(httpClient(endpoints).send(request));
    } catch (const PixError& error) {
        // A transport error may quote the request body with the secret, so its text is masked
        // before rethrowing.
        throw PixError(semSegredos(error.text()));
    }
}

void TPixCDPSP::lerRespostaToken(const PixHttpClient::Response& response)
{
    if (response.status != 200 && response.status != 201) {
        const PixProblema problema = PixProblema::fromResponse(response.status, response.body);
        QString motivo = problema.resumo();
        const QJsonObject json = QJsonDocument::fromJson(response.body).object();
        const QString oauthError = json.value(QStringLiteral("error")).toString();
        // The OAuth2 "error" code is appended to the problem summary when present.
        if (!oauthError.isEmpty()) {
            motivo += QStringLiteral(" - ") + oauthError;
        }
        throw PixError(semSegredos(QStringLiteral("Falha na autenticação no PSP: %1").arg(motivo)));
    }
    const QJsonObject json = QJsonDocument::fromJson(response.body).object();
    const QString token = json.value(QStringLiteral("access_token")).toString();
    if (token.isEmpty()) {
        throw PixError(QStringLiteral("Falha na autenticação no PSP: resposta sem token de acesso"));
    }
    int validade = json.value(QStringLiteral("expires_in")).toInt(kValidadePadraoTokenSegundos);
    // E.g. expires_in 3600 gives 3570 s; 20 is not above the 30 s margin and gives 10 s; a missing
    // value gives 300 - 30 = 270 s.
    validade = validade > kMargemTokenSegundos ? validade - kMargemTokenSegundos : validade / 2;
    m_token = token;
    // The token is registered before the log line below or any request line could show it.
    m_mascara.addValue(token);
    m_tokenValidoAte = QDateTime::currentDateTimeUtc().addSecs(validade);
    registrarLog(QStringLiteral("Autenticado no PSP; token válido por %1 s").arg(validade),
                 kNivelLogRequisicao);
}

PixHttpClient::Response TPixCDPSP::enviar(const QByteArray& method, const QString& path,
                                          const QByteArray& body)
{
    // The last problem is cleared at the start of each call, so callers never see one from an
    // earlier call.
    m_problema.clear();
    // Missing endpoints throw here, before any authentication.
    const PspDirectory::Endpoints addresses = endpoints();
    garantirToken(addresses);
    // The payer's document is masked from here on in every line, also where the PSP repeats it.
    protegerDocumentos(body);
    const QString url = joinUrl(addresses.baseUrl, path);
    registrarLog(
        QStringLiteral("Requisição: %1 %2 %3").arg(QString::fromLatin1(method), url, QString::fromUtf8(body)),
        kNivelLogRequisicao);
    try {
        PixHttpClient::Response response = enviarComToken(addresses, method, url, body);
        // Only one retry is made; a second 401 is returned to the caller.
        if (response.status == kHttpUnauthorized) {
            // The PSP may revoke a token before the time it gave; one new token is worth a try.
            registrarLog(QStringLiteral("Token recusado pelo PSP (HTTP 401); autenticando de novo"),
                         kNivelLogRequisicao);
            // Clearing forces garantirToken to authenticate whatever time the old token had left.
            m_token.clear();
            garantirToken(addresses);
            response = enviarComToken(addresses, method, url, body);
        }
        return response;
    } catch (const PixError& error) {
        throw PixError(semSegredos(error.text()));
    }
}

PixHttpClient::Response TPixCDPSP::enviarComToken(const PspDirectory::Endpoints& addresses,
                                                  const QByteArray& method, const QString& url,
                                                  const QByteArray& body)
{
    PixHttpClient::Request request;
    request.method = method;
    request.url = url;
    request.headers = {{"Authorization", "Bearer " + m_token.toUtf8()}, {"Accept", "application/json"}};
    // GET requests carry neither a body nor a Content-Type header.
    if (method != "GET") {
        request.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
        request.body = body;
    }
    PixHttpClient::Response response = httpClient(addresses).send(request);
    // Documents in the answer are registered before the answer is logged.
    protegerDocumentos(response.body);
    registrarLog(
        QStringLiteral("Resposta: HTTP %1 %2").arg(response.status).arg(QString::fromUtf8(response.body)),
        kNivelLogResposta);
    return response;
}

void TPixCDPSP::protegerDocumentos(const QByteArray& json)
{
    for (const QString& documento : SecretMask::secretMemberValues(json)) {
        m_mascara.addValue(documento);
    }
}

void TPixCDPSP::tratarProblema(const PixHttpClient::Response& response)
{
    // Keeps the status from fromResponse; only the text fields are masked below.
    m_problema = PixProblema::fromResponse(response.status, response.body);
    // The problem is shown to users and kept by callers; a PSP that echoes credentials must not
    // leak them through it.
    m_problema.title = semSegredos(m_problema.title);
    m_problema.detail = semSegredos(m_problema.detail);
    for (auto& violacao : m_problema.violacoes) {
        violacao.razao = semSegredos(violacao.razao);
        violacao.propriedade = semSegredos(violacao.propriedade);
    }
    registrarLog(QStringLiteral("Erro do PSP: %1").arg(m_problema.resumo()), kNivelLogProblema);
}

void TPixCDPSP::registrarLog(const QString& linha, int nivelMinimo) const
{
    // Without a component nothing is logged; masking happens before the component's level check.
    if (m_pixCD) {
        m_pixCD->registrarLog(semSegredos(linha), nivelMinimo);
    }
}

QString TPixCDPSP::semSegredos(const QString& text) const
{
    return m_mascara.apply(text);
}

} // namespace zarno::pix
