#pragma once
// The payload-location resource "/loc" of a PSP: the requested location, the complete location the
// PSP answered last, and the copy-and-paste text (fCopiaECola) made for it.
//
// - CriarLocation(TxId): logs "CriarLocation( TxId )" when the log level is above 1; POST /loc with
//   the requested location as JSON, or the body {"tipoCob" : "cob"} when that record is empty.
//   201 fills the complete location and, when fCopiaECola is empty and the component, the URL and
//   the receiver's name and city are all there, fCopiaECola becomes the dynamic BR Code of the
//   URL (a failure there is ignored). The TxId only goes to the log.
// - ConsultarLocation(idLocation): an empty id answers false at once; otherwise logs
//   "ConsultarLocation( idLocation )" when the log level is above 1 and sends GET /loc/{id}; 200
//   fills the complete location. An id that is not a positive decimal number throws a PixError
//   naming it before anything is sent.
// Both answer whether the PSP gave the success status; any other status goes to the PSP's problem
// handling. Transport and authentication failures throw a PixError.

#include "LocCompleta.h"
#include "LocSolicitada.h"

#include <QString>

namespace zarno::pix {

class TPixCDPSP;

class TACBrPixEndPointLoc
{
public:
    static constexpr const char* kPath = "/loc";

    explicit TACBrPixEndPointLoc(TPixCDPSP& psp) : m_psp(psp) {}

    LocSolicitada& locationSolicitada() { return m_locationSolicitada; }
    LocCompleta& locationCompleta() { return m_locationCompleta; }
    const QString& CopiaECola() const { return m_copiaECola; }
    void setCopiaECola(const QString& text) { m_copiaECola = text; }

    bool CriarLocation(const QString& TxId);
    bool ConsultarLocation(const QString& idLocation);

private:
    void gerarCopiaECola();

    TPixCDPSP& m_psp;
    LocSolicitada m_locationSolicitada;
    LocCompleta m_locationCompleta;
    QString m_copiaECola;
};

} // namespace zarno::pix
