#pragma once
// The base of a PIX PSP: the receiver's key, the API credentials (client id and secret) and the
// client certificate and private-key files; the resources cob, cobv and loc of the PIX API; the
// OAuth2 client-credentials token and the PSP's problem handling.
//
// - A PSP works attached to a component (TPixCDLoc), which gives it the environment, the time-out
//   and the log. Each call asks the PSP's addresses for that environment (endpoints()).
// - enviar() gets a token when it has none or it expired (POST to the token URL, form body with
//   grant_type=client_credentials, client_id and client_secret, over the client certificate),
//   then sends the request with "Authorization: Bearer". An answer 401 drops the token and the
//   request is sent once more with a new one. A failed authentication or transport (an answer
//   larger than the client's limit included) throws a PixError; any HTTP status is otherwise
//   handed back to the resource.
// - tratarProblema() is the problem handling: it reads the answer as an RFC 7807 problem, keeps it
//   in problema() and logs it; the resource then answers false.
// - Secrets (the client secret, every token received, the payer documents sent or received) never
//   reach a log line or an error text: every text the PSP logs, throws or keeps as problema()
//   passes through semSegredos() (SecretMask). Request and response bodies are logged at levels 3
//   and 4. The private key is only ever a file path handed to TLS.

#include "PixAmbiente.h"
#include "PixHttpClient.h"
#include "PixProblema.h"
#include "PspDirectory.h"
#include "SecretMask.h"

#include <QDateTime>
#include <QString>
#include <memory>

namespace zarno::pix {

class PixEndPointCob;
class PixEndPointCobV;
class TACBrPixEndPointLoc;
class TPixCDLoc;

class TPixCDPSP
{
public:
    TPixCDPSP();
    virtual ~TPixCDPSP();

    TPixCDPSP(const TPixCDPSP&) = delete;
    TPixCDPSP& operator=(const TPixCDPSP&) = delete;

    void setChavePIX(const QString& chave) { m_chavePIX = chave; }
    const QString& ChavePIX() const { return m_chavePIX; }
    void setClientID(const QString& clientId);
    const QString& ClientID() const { return m_clientID; }
    void setClientSecret(const QString& clientSecret);
    void setArqChavePrivada(const QString& path) { m_arqChavePrivada = path; }
    const QString& ArqChavePrivada() const { return m_arqChavePrivada; }
    void setArqCertificado(const QString& path) { m_arqCertificado = path; }
    const QString& ArqCertificado() const { return m_arqCertificado; }

    virtual int codigoBanco() const = 0;

    PixEndPointCob& epCob() { return *m_epCob; }
    PixEndPointCobV& epCobV() { return *m_epCobV; }
    TACBrPixEndPointLoc& epLoc() { return *m_epLoc; }

    TPixCDLoc* pixCD() const { return m_pixCD; }
    const PixProblema& problema() const { return m_problema; }

    // Sends method on path (relative to the API's base URL) with a JSON body, authenticated.
    PixHttpClient::Response enviar(const QByteArray& method, const QString& path,
                                   const QByteArray& body = QByteArray());
    void tratarProblema(const PixHttpClient::Response& response);
    void registrarLog(const QString& linha, int nivelMinimo) const;
    QString semSegredos(const QString& text) const;

protected:
    virtual PspDirectory::Endpoints endpoints() const;
    virtual QByteArray corpoRequisicaoToken() const;

private:
    friend class TPixCDLoc;
    void setPixCD(TPixCDLoc* pixCD) { m_pixCD = pixCD; }

    PixHttpClient httpClient(const PspDirectory::Endpoints& endpoints) const;
    void garantirToken(const PspDirectory::Endpoints& endpoints);
    void lerRespostaToken(const PixHttpClient::Response& response);
    PixHttpClient::Response enviarComToken(const PspDirectory::Endpoints& addresses, const QByteArray& method,
                                           const QString& url, const QByteArray& body);
    void protegerDocumentos(const QByteArray& json);

    QString m_chavePIX;
    QString m_clientID;
    QString m_clientSecret;
    QString m_arqChavePrivada;
    QString m_arqCertificado;
    QString m_token;
    QDateTime m_tokenValidoAte;
    PixProblema m_problema;
    SecretMask m_mascara;
    TPixCDLoc* m_pixCD = nullptr;
    std::unique_ptr<PixEndPointCob> m_epCob;
    std::unique_ptr<PixEndPointCobV> m_epCobV;
    std::unique_ptr<TACBrPixEndPointLoc> m_epLoc;
};

} // namespace zarno::pix
