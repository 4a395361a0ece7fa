#pragma once
// The charge-with-due-date resource "/cobv" of a PSP: the requested charge, a revision, and the
// complete charge the PSP answered last.
//
// - criarCobranca(txid): PUT /cobv/{txid} with the requested charge; 201 fills the complete
//   charge and answers true.
// - revisarCobranca(txid): PATCH /cobv/{txid} with the revision; 200 fills the complete charge and
//   answers true.
// Any other status goes to the PSP's problem handling and answers false; transport and
// authentication failures throw a PixError. A txid that is not 26 to 35 letters or digits throws a
// PixError naming it before anything is sent.

#include "CobCompleta.h"
#include "CobVRevisada.h"
#include "CobVSolicitada.h"

#include <QString>

namespace zarno::pix {

class TPixCDPSP;

class PixEndPointCobV
{
public:
    explicit PixEndPointCobV(TPixCDPSP& psp) : m_psp(psp) {}

    CobVSolicitada& cobVSolicitada() { return m_cobVSolicitada; }
    CobVRevisada& cobVRevisada() { return m_cobVRevisada; }
    CobCompleta& cobVGerada() { return m_cobVGerada; }

    bool criarCobranca(const QString& txid);
    bool revisarCobranca(const QString& txid);

private:
    TPixCDPSP& m_psp;
    CobVSolicitada m_cobVSolicitada;
    CobVRevisada m_cobVRevisada;
    CobCompleta m_cobVGerada;
};

} // namespace zarno::pix
