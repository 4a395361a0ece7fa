/*
 * Attaches the owned PSP with a back pointer, passes log lines by level, and builds dynamic BR
 * Codes from the receiver's data.
 */
#include "TPixCDLoc.h"

#include "BrCodeBuilder.h"

namespace zarno::pix {

TPixCDLoc::~TPixCDLoc() = default;

void TPixCDLoc::setPSP(std::unique_ptr<TPixCDPSP> psp)
{
    // The old PSP loses its back pointer before the move destroys it, and the new one points to
    // this component.
    if (m_psp) {
        m_psp->setPixCD(nullptr);
    }
    m_psp = std::move(psp);
    if (m_psp) {
        m_psp->setPixCD(this);
    }
}

void TPixCDLoc::registrarLog(const QString& linha, int nivelMinimo) const
{
    // E.g. NivelLog 2 passes lines of level 1 and 2 and drops requests (3) and responses (4); with
    // no callback nothing is passed.
    if (m_onLog && m_nivelLog >= nivelMinimo) {
        m_onLog(linha);
    }
}

QString TPixCDLoc::gerarQRCodeDinamico(const QString& location, const QString& txId) const
{
    // The receiver's UF is not passed to the builder.
    return BrCodeBuilder::dynamicPayload(m_recebedorNome, m_recebedorCidade, m_recebedorCEP, location, txId);
}

} // namespace zarno::pix
