/*
 * Creates or revises a charge with due date through the PSP object. PUT sends m_cobVSolicitada and
 * PATCH sends m_cobVRevisada. Each call stores a successful answer in m_cobVGerada.
 */
#include "PixEndPointCobV.h"

#include "PixPath.h"
#include "TPixCDPSP.h"

#include <QJsonDocument>

namespace zarno::pix {

namespace {

constexpr int kHttpOk = 200;
constexpr int kHttpCreated = 201;

} // namespace

bool PixEndPointCobV::criarCobranca(const QString& txid)
{
    // Clearing first keeps a failed creation from leaving the previous answer in place.
    m_cobVGerada.clear();
    const auto response =
        m_psp.enviar("PUT", chargePath(QStringLiteral("/cobv"), txid),
                     QJsonDocument(m_cobVSolicitada.toJson()).toJson(QJsonDocument::Compact));
    // Creation succeeds only on 201.
    if (response.status != kHttpCreated) {
        m_psp.tratarProblema(response);
        return false;
    }
    m_cobVGerada = CobCompleta::fromJson(QJsonDocument::fromJson(response.body).object());
    return true;
}

bool PixEndPointCobV::revisarCobranca(const QString& txid)
{
    // A failed revision likewise leaves the generated charge empty.
    m_cobVGerada.clear();
    const auto response = m_psp.enviar("PATCH", chargePath(QStringLiteral("/cobv"), txid),
                                       QJsonDocument(m_cobVRevisada.toJson()).toJson(QJsonDocument::Compact));
    // A revision succeeds only on 200.
    if (response.status != kHttpOk) {
        m_psp.tratarProblema(response);
        return false;
    }
    m_cobVGerada = CobCompleta::fromJson(QJsonDocument::fromJson(response.body).object());
    return true;
}

} // namespace zarno::pix
