/*
 * Implements the /loc calls on top of the PSP's enviar. Each call sends its request. On the
 * expected status it parses the body into m_locationCompleta; otherwise it hands the answer to the
 * PSP's tratarProblema. After a successful creation, CriarLocation tries once to build the
 * copy-and-paste text. PixErrors from enviar propagate to the caller.
 */
#include "TACBrPixEndPointLoc.h"

#include "PixPath.h"
#include "TPixCDLoc.h"
#include "TPixCDPSP.h"

#include <QJsonDocument>

namespace zarno::pix {

namespace {

constexpr int kHttpOk = 200;
constexpr int kHttpCreated = 201;
// The component logs a line when its NivelLog is at least this level, so calls are logged from
// level 2 up.
constexpr int kNivelLogChamada = 2;
const QByteArray kCorpoPadrao = QByteArrayLiteral("{\"tipoCob\" : \"cob\"}");

} // namespace

bool TACBrPixEndPointLoc::CriarLocation(const QString& TxId)
{
    m_psp.registrarLog(QStringLiteral("CriarLocation( ") + TxId + QStringLiteral(" )"), kNivelLogChamada);
    const QByteArray body = m_locationSolicitada.isEmpty()
                                ? kCorpoPadrao
                                : QJsonDocument(m_locationSolicitada.toJson()).toJson(QJsonDocument::Compact);
    // The TxId is not sent; the POST goes to "/loc" itself.
    const auto response = m_psp.enviar("POST", QString::fromLatin1(kPath), body);
    if (response.status != kHttpCreated) {
        m_psp.tratarProblema(response);
        return false;
    }
    // A body that is not a JSON object reaches LocCompleta::fromJson as an empty object.
    m_locationCompleta = LocCompleta::fromJson(QJsonDocument::fromJson(response.body).object());
    gerarCopiaECola();
    return true;
}

void TACBrPixEndPointLoc::gerarCopiaECola()
{
    const TPixCDLoc* pixCD = m_psp.pixCD();
    // Text already set by setCopiaECola or an earlier call is never replaced. Without a component,
    // a location URL, or the receiver's name and city, nothing is built, so the builder's own
    // checks are not reached from here.
    if (!m_copiaECola.isEmpty() || !pixCD || m_locationCompleta.location.isEmpty() ||
        pixCD->RecebedorNome().isEmpty() || pixCD->RecebedorCidade().isEmpty()) {
        return;
    }
    try {
        // Any exception is swallowed here, so a successful creation stays successful.
        m_copiaECola = pixCD->gerarQRCodeDinamico(m_locationCompleta.location);
    } catch (...) {
        // The location exists at the PSP; a payload that cannot be built here leaves the text
        // empty and the caller builds its own.
    }
}

bool TACBrPixEndPointLoc::ConsultarLocation(const QString& idLocation)
{
    // An empty id sends no request and writes no log line.
    if (idLocation.isEmpty()) {
        return false;
    }
    // locationPath throws for an invalid id before the log line and the request.
    const QString path = locationPath(QString::fromLatin1(kPath), idLocation);
    m_psp.registrarLog(QStringLiteral("ConsultarLocation( ") + idLocation + QStringLiteral(" )"),
                       kNivelLogChamada);
    const auto response = m_psp.enviar("GET", path);
    if (response.status != kHttpOk) {
        m_psp.tratarProblema(response);
        return false;
    }
    m_locationCompleta = LocCompleta::fromJson(QJsonDocument::fromJson(response.body).object());
    return true;
}

} // namespace zarno::pix
