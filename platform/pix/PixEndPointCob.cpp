/*
 * Sends an immediate-charge request or query through the PSP object and stores the answer. The
 * request body comes from m_cobSolicitada, and a successful answer is parsed into m_cobCompleta.
 */
#include "PixEndPointCob.h"

#include "PixPath.h"
#include "TPixCDPSP.h"

#include <QJsonDocument>

namespace zarno::pix {

namespace {

constexpr int kHttpOk = 200;
constexpr int kHttpCreated = 201;

} // namespace

bool PixEndPointCob::criarCobrancaImediata(const QString& txid)
{
    // Clearing first means that after a failure the caller sees an empty charge, not the one from
    // the previous call.
    m_cobCompleta.clear();
    const auto response =
        m_psp.enviar("PUT", chargePath(QStringLiteral("/cob"), txid),
                     QJsonDocument(m_cobSolicitada.toJson()).toJson(QJsonDocument::Compact));
    // Only 201 counts as success for creation; even a 200 goes to problem handling.
    if (response.status != kHttpCreated) {
        m_psp.tratarProblema(response);
        return false;
    }
    // A body that is not a JSON object parses as an empty object, leaving the charge's fields at
    // their defaults.
    m_cobCompleta = CobCompleta::fromJson(QJsonDocument::fromJson(response.body).object());
    return true;
}

bool PixEndPointCob::consultarCobrancaImediata(const QString& txid)
{
    m_cobCompleta.clear();
    const auto response = m_psp.enviar("GET", chargePath(QStringLiteral("/cob"), txid));
    // Only 200 counts as success for a query.
    if (response.status != kHttpOk) {
        m_psp.tratarProblema(response);
        return false;
    }
    m_cobCompleta = CobCompleta::fromJson(QJsonDocument::fromJson(response.body).object());
    return true;
}

} // namespace zarno::pix
