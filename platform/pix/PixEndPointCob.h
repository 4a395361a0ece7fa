#pragma once
// The immediate-charge resource "/cob" of a PSP: the requested charge, and the complete charge the
// PSP answered last.
//
// - criarCobrancaImediata(txid): PUT /cob/{txid} with the requested charge; 201 fills the complete
//   charge and answers true.
// - consultarCobrancaImediata(txid): GET /cob/{txid}; 200 fills the complete charge and answers
//   true.
// Any other status goes to the PSP's problem handling and answers false; transport and
// authentication failures throw a PixError. A txid that is not 26 to 35 letters or digits throws a
// PixError naming it before anything is sent.

#include "CobCompleta.h"
#include "CobSolicitada.h"

#include <QString>

namespace zarno::pix {

class TPixCDPSP;

class PixEndPointCob
{
public:
    explicit PixEndPointCob(TPixCDPSP& psp) : m_psp(psp) {}

    CobSolicitada& cobSolicitada() { return m_cobSolicitada; }
    CobCompleta& cobCompleta() { return m_cobCompleta; }

    bool criarCobrancaImediata(const QString& txid);
    bool consultarCobrancaImediata(const QString& txid);

private:
    TPixCDPSP& m_psp;
    CobSolicitada m_cobSolicitada;
    CobCompleta m_cobCompleta;
};

} // namespace zarno::pix
