/*
 * Runs a title's PIX operations: each builds a TConfiguracaoPix and a TCobranca by copying fields
 * of fEmissaoQrCode, calls one PixRotinas routine and stores the location id, URL, payload and
 * transaction id it returns in fQrCodePIX. The records are copies made before fIdTX is cleared, so
 * a routine still sees the title's previous transaction id in QR_TXID. The two queries catch
 * std::exception to stay noexcept; the producing operations let errors through.
 */
#include "TgbTitulo.h"

#include "PixRotinas.h"

#include <exception>

namespace zarno::payment {

TConfiguracaoPix TgbTitulo::configuracaoPix() const
{
    const TEmissaoQrCode& e = fEmissaoQrCode;
    TConfiguracaoPix c;
    c.ChavePIX = e.fChavePIX;
    c.RecebedorNome = e.fRecebedorNome;
    c.RecebedorCEP = e.fRecebedorCEP;
    c.RecebedorCidade = e.fRecebedorCidade;
    c.RecebedorUF = e.fRecebedorUF;
    c.Ambiente = e.fAmbiente;
    c.TimeOut = e.fTimeOut;
    c.CodigoBanco = e.fCodigoBanco;
    c.ClientID = e.fClientID;
    c.ClientSecret = e.fClientSecret;
    c.ArqChavePrivada = e.fArqChavePrivada;
    c.ArqCertificado = e.fArqCertificado;
    return c;
}

// fValorAbatimento is not copied, since TCobranca has no field for it, and the stored payload
// fQrCode is not passed either; only the ids and the URL reach the routines.
TCobranca TgbTitulo::cobranca() const
{
    const TEmissaoQrCode& e = fEmissaoQrCode;
    TCobranca c;
    c.CompradorDocumento = e.fCompradorDocumento;
    c.CompradorNome = e.fCompradorNome;
    c.Vencimento = e.fVencimento;
    c.DiasPagarAposVenc = e.fDiasPagarAposVenc;
    c.ValorOriginal = e.fValorOriginal;
    c.MultaModaliade = e.fMultaModaliade;
    c.MultaValorPerc = e.fMultaValorPerc;
    c.JurosModaliade = e.fJurosModaliade;
    c.JurosValorPerc = e.fJurosValorPerc;
    c.DescontoModaliade = e.fDescontoModaliade;
    c.DescontoValorPerc = e.fDescontoValorPerc;
    c.TempoExpiracao = e.fTempoExpiracao;
    c.AlterarValor = e.fAlterarValor;
    c.QR_TXID = e.fIdTX;
    c.QR_IDLOCATION = e.fidLocation;
    c.QR_LOCATION = e.fLocation;
    return c;
}

const TQrCodePIX& TgbTitulo::GerarCobrancaPix()
{
    if (!geraPix()) {
        fQrCodePIX.clear();
        return fQrCodePIX;
    }
    const TConfiguracaoPix configuracao = configuracaoPix();
    const TCobranca dados = cobranca();
    if (!fEmissaoQrCode.fIdTX.isEmpty()) {
        try {
            // dados still carries the old fIdTX as QR_TXID, so this targets the charge the title
            // held; the boolean result is ignored.
            PixRemoverCobV(configuracao, dados);
        } catch (const std::exception&) {
            // The old charge may already be gone or unreachable; a new one is made regardless.
        }
    }
    // Cleared even when the removal failed, so a creation that throws leaves the title without a
    // transaction id.
    fEmissaoQrCode.fIdTX.clear();
    fQrCodePIX.assign(PixCriarCobV(configuracao, dados));
    return fQrCodePIX;
}

const TQrCodePIX& TgbTitulo::GerarCobrancaImediataPix()
{
    if (!geraPix()) {
        fQrCodePIX.clear();
        return fQrCodePIX;
    }
    const TConfiguracaoPix configuracao = configuracaoPix();
    const TCobranca dados = cobranca();
    // The ids stay until assign replaces all four fields, so a PixCriarCob that throws leaves the
    // old ids with an empty payload.
    fQrCodePIX.fQrCode.clear();
    fEmissaoQrCode.fIdTX.clear();
    fQrCodePIX.assign(PixCriarCob(configuracao, dados));
    return fQrCodePIX;
}

const TQrCodePIX& TgbTitulo::GerarLocationPix()
{
    if (!geraPix()) {
        fQrCodePIX.clear();
        return fQrCodePIX;
    }
    const TConfiguracaoPix configuracao = configuracaoPix();
    const TCobranca dados = cobranca();
    // Seeded from the title so the id survives a rebuilt answer whose IdTX is blank or only
    // spaces.
    fQrCodePIX.fIdTX = fEmissaoQrCode.fIdTX;
    // An id of only spaces counts as none and leads to a new location.
    if (!fEmissaoQrCode.fidLocation.trimmed().isEmpty()) {
        const TDadosQrCode montado = PixMontarQrLoc(configuracao, dados);
        fQrCodePIX.fQrCode = montado.QrCode;
        fQrCodePIX.fidLocation = montado.idLocation;
        fQrCodePIX.fLocation = montado.Location;
        if (!montado.IdTX.trimmed().isEmpty()) {
            fQrCodePIX.fIdTX = montado.IdTX;
        }
    } else {
        fEmissaoQrCode.fIdTX.clear();
        fQrCodePIX.assign(PixCriarLoc(configuracao, dados));
    }
    return fQrCodePIX;
}

TDadosQrCode TgbTitulo::consultarLocation(const TConfiguracaoPix& configuracao, const TCobranca& dados)
{
    // Cleared even when the id is rejected below; the other three result fields then stay as they
    // were.
    fQrCodePIX.fQrCode.clear();
    bool numero = false;
    const qlonglong id = fEmissaoQrCode.fidLocation.trimmed().toLongLong(&numero);
    // Examples: "abc" or "0" returns an empty answer without touching fIdTX or calling the PSP; "
    // 25 " reads as 25 and goes on.
    if (!numero || id <= 0) {
        return {};
    }
    fEmissaoQrCode.fIdTX.clear();
    const TDadosQrCode resposta = PixConsultarLoc(configuracao, dados);
    // Replaces all four result fields, fIdTX included, with the location's answer, which may be
    // empty.
    fQrCodePIX.assign(resposta);
    return resposta;
}

const TQrCodePIX& TgbTitulo::ConsultarLocation() noexcept
{
    if (!geraPix()) {
        // Unlike the producing operations, the result is not cleared here.
        return fQrCodePIX;
    }
    try {
        consultarLocation(configuracaoPix(), cobranca());
    } catch (const std::exception&) {
        // A query never fails its caller; the title keeps what it has.
    }
    return fQrCodePIX;
}

std::unique_ptr<TConsultaImediata> TgbTitulo::ConsultarCobrancaImediataTXId() noexcept
{
    auto consulta = std::make_unique<TConsultaImediata>();
    if (!geraPix()) {
        return consulta;
    }
    try {
        const TConfiguracaoPix configuracao = configuracaoPix();
        const TCobranca dados = cobranca();
        const TDadosQrCode location = consultarLocation(configuracao, dados);
        // Copied after the location query, so it shows that answer or, for a rejected id, the
        // earlier ids with an empty payload.
        consulta->fQrCodePIX = fQrCodePIX;
        consulta->fConsultaJson = location.IdTX;
        if (!fQrCodePIX.fIdTX.isEmpty()) {
            fEmissaoQrCode.fIdTX = fQrCodePIX.fIdTX;
            TDadosPagamento pagamento;
            zarno::pix::CobCompleta cobCompleta;
            // The charge to read is the one the location names now, not the id the title held
            // before the query: a title whose location got its charge elsewhere has none.
            TCobranca cobrancaDaLocation = dados;
            cobrancaDaLocation.QR_TXID = fEmissaoQrCode.fIdTX;
            // The boolean result is not checked; pagamento and cobCompleta are taken as the
            // routine left them.
            PixConsultarCob(configuracao, cobrancaDaLocation, pagamento, cobCompleta);
            consulta->fRetornoJson = QString::fromUtf8(cobCompleta.toJsonText());
            consulta->fDadosPagamento.assign(pagamento);
            consulta->fCobCompleta = cobCompleta;
        }
    } catch (const std::exception&) {
        // A query never fails its caller; the answer holds what was produced so far.
    }
    return consulta;
}

} // namespace zarno::payment
