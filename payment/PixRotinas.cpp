/*
 * Wraps the Pix component for charges and locations. Each public call builds a local TPixCDLoc,
 * configures it through configurar(), fills a request on one endpoint of its PSP, calls it and
 * copies the answer into TDadosQrCode or TDadosPagamento; a failed step gives an empty
 * TDadosQrCode or false. The log level and callback set by setPixLog() are shared state copied
 * into each component at configuration. A PSP is attached only for the bank code kBancoItau, and
 * every call that needs PSP() stops when none was attached.
 */
#include "PixRotinas.h"

#include "platform/pix/BrCodeBuilder.h"
#include "platform/pix/Currency.h"
#include "platform/pix/PixEndPointCob.h"
#include "platform/pix/PixEndPointCobV.h"
#include "platform/pix/PixError.h"
#include "platform/pix/TACBrPixEndPointLoc.h"
#include "platform/pix/TPixCDPSPItau.h"

#include <QUuid>
#include <memory>

namespace zarno::payment {

using zarno::pix::CobCompleta;
using zarno::pix::Currency;
using zarno::pix::TPixCDLoc;

namespace {

// Compared for equality with configuracao.CodigoBanco.
constexpr double kBancoItau = 341;
constexpr int kUltimaModalidadeDescontoDataFixa = 2;

// Read at each configuration, so setPixLog() affects only components configured after it.
struct LogConfig
{
    int nivel = 0;
    TPixCDLoc::LogCallback callback;
};

LogConfig& logConfig()
{
    static LogConfig config;
    return config;
}

// Answers whether a PSP was attached; receiver data, log, environment and timeout are set either
// way.
bool configurar(const TConfiguracaoPix& configuracao, TPixCDLoc& componente)
{
    componente.setRecebedorNome(configuracao.RecebedorNome);
    componente.setRecebedorCEP(configuracao.RecebedorCEP);
    componente.setRecebedorCidade(configuracao.RecebedorCidade);
    componente.setRecebedorUF(configuracao.RecebedorUF);
    componente.setNivelLog(logConfig().nivel);
    componente.setOnLog(logConfig().callback);

    bool anexado = false;
    // The one code that attaches a PSP; any other code returns false, and callers return before
    // reaching PSP().
    if (configuracao.CodigoBanco == kBancoItau) {
        auto psp = std::make_unique<zarno::pix::TPixCDPSPItau>();
        psp->setChavePIX(configuracao.ChavePIX);
        psp->setClientID(configuracao.ClientID);
        psp->setClientSecret(configuracao.ClientSecret);
        psp->setArqChavePrivada(configuracao.ArqChavePrivada);
        psp->setArqCertificado(configuracao.ArqCertificado);
        componente.setPSP(std::move(psp));
        anexado = true;
    }
    componente.setAmbiente(zarno::pix::pixAmbienteFromOrdinal(configuracao.Ambiente));
    componente.setTimeOut(configuracao.TimeOut);
    return anexado;
}

// A blank name (after trimming) leaves the debtor untouched; a name with a document that
// setDocumento answers as empty throws PixError, which reaches the public caller.
void preencherDevedor(zarno::pix::Devedor& devedor, const TCobranca& cobranca)
{
    const QString nome = cobranca.CompradorNome.trimmed();
    if (nome.isEmpty()) {
        return;
    }
    devedor.nome = nome;
    if (devedor.setDocumento(cobranca.CompradorDocumento).isEmpty()) {
        throw zarno::pix::PixError(
            QStringLiteral("Caso o Nome do Devedor seja Informado, é necessário informar CPF ou CNPJ"));
    }
}

// Prefers the copy-and-paste text from the PSP; when that is blank, builds a dynamic payload from
// the location URL. The location id becomes decimal text.
TDadosQrCode dadosDaCobranca(const TPixCDLoc& componente, const CobCompleta& cobranca, const QString& txId)
{
    TDadosQrCode dados;
    dados.QrCode = cobranca.pixCopiaECola.trimmed();
    if (dados.QrCode.isEmpty()) {
        dados.QrCode = componente.gerarQRCodeDinamico(cobranca.locationUrl());
    }
    dados.idLocation = QString::number(cobranca.loc.id);
    dados.Location = cobranca.locationUrl();
    dados.IdTX = txId;
    return dados;
}

// Modalities 1 to kUltimaModalidadeDescontoDataFixa get one fixed-date discount on the due date;
// any other modality puts the amount in valorPerc. Example: modality 2, 5.0 gives
// descontosDataFixa = [{Vencimento, 5.00}].
void preencherCobV(zarno::pix::CobVSolicitada& cobV, const QString& chave, const TCobranca& cobranca)
{
    cobV.clear();
    cobV.chave = chave;
    cobV.dataDeVencimento = cobranca.Vencimento;
    cobV.validadeAposVencimento = cobranca.DiasPagarAposVenc;
    preencherDevedor(cobV.devedor, cobranca);
    cobV.valorOriginal = Currency::fromDouble(cobranca.ValorOriginal);
    cobV.multa = {cobranca.MultaModaliade, Currency::fromDouble(cobranca.MultaValorPerc)};
    cobV.juros = {cobranca.JurosModaliade, Currency::fromDouble(cobranca.JurosValorPerc)};
    cobV.desconto.modalidade = cobranca.DescontoModaliade;
    const Currency desconto = Currency::fromDouble(cobranca.DescontoValorPerc);
    if (cobranca.DescontoModaliade >= 1 && cobranca.DescontoModaliade <= kUltimaModalidadeDescontoDataFixa) {
        cobV.desconto.descontosDataFixa.push_back({cobranca.Vencimento, desconto});
    } else {
        cobV.desconto.valorPerc = desconto;
    }
}

// AlterarValor true gives modalidadeAlteracao 1, false gives 0.
void preencherCob(zarno::pix::CobSolicitada& cob, const QString& chave, const TCobranca& cobranca)
{
    cob.clear();
    cob.chave = chave;
    cob.expiracao = cobranca.TempoExpiracao;
    cob.solicitacaoPagador.clear();
    preencherDevedor(cob.devedor, cobranca);
    cob.valorOriginal = Currency::fromDouble(cobranca.ValorOriginal);
    cob.modalidadeAlteracao = cobranca.AlterarValor ? 1 : 0;
}

} // namespace

// Id128 gives 32 hex digits without braces or hyphens; a null UUID gives an empty text.
QString novoTxId()
{
    const QUuid uuid = QUuid::createUuid();
    return uuid.isNull() ? QString() : uuid.toString(QUuid::Id128);
}

// Replaces level and callback together.
void setPixLog(int nivel, TPixCDLoc::LogCallback callback)
{
    logConfig() = {nivel, std::move(callback)};
}

bool PixConfigurar(const TConfiguracaoPix& configuracao, TPixCDLoc& componente)
{
    return configurar(configuracao, componente);
}

bool PixConfigurarLoc(const TConfiguracaoPix& configuracao, TPixCDLoc& componente)
{
    return configurar(configuracao, componente);
}

// No stored txid means no charge to remove, answered as success without contacting the PSP.
// Removal is a revision that only sets the removed status.
bool PixRemoverCobV(const TConfiguracaoPix& configuracao, const TCobranca& cobranca)
{
    if (cobranca.QR_TXID.isEmpty()) {
        return true;
    }
    TPixCDLoc componente;
    if (!PixConfigurar(configuracao, componente)) {
        return false;
    }
    auto& endPoint = componente.PSP()->epCobV();
    endPoint.cobVRevisada().clear();
    endPoint.cobVRevisada().status = zarno::pix::stcREMOVIDA_PELO_USUARIO_RECEBEDOR;
    return endPoint.revisarCobranca(cobranca.QR_TXID);
}

// Each call creates a new txid, so repeating it creates a new charge.
TDadosQrCode PixCriarCobV(const TConfiguracaoPix& configuracao, const TCobranca& cobranca)
{
    TPixCDLoc componente;
    if (!PixConfigurar(configuracao, componente)) {
        return {};
    }
    auto& endPoint = componente.PSP()->epCobV();
    preencherCobV(endPoint.cobVSolicitada(), componente.PSP()->ChavePIX(), cobranca);
    const QString txId = novoTxId();
    if (!endPoint.criarCobranca(txId)) {
        return {};
    }
    return dadosDaCobranca(componente, endPoint.cobVGerada(), txId);
}

// An existing active charge is reused by rebuilding its payload from the stored fields; when that
// leaves the text empty (location missing or payload failed), a new charge is created with a new
// txid.
TDadosQrCode PixCriarCob(const TConfiguracaoPix& configuracao, const TCobranca& cobranca)
{
    TPixCDLoc componente;
    if (!PixConfigurar(configuracao, componente)) {
        return {};
    }
    auto& endPoint = componente.PSP()->epCob();
    preencherCob(endPoint.cobSolicitada(), componente.PSP()->ChavePIX(), cobranca);

    TDadosQrCode dados;
    if (!cobranca.QR_TXID.isEmpty() && endPoint.consultarCobrancaImediata(cobranca.QR_TXID) &&
        endPoint.cobCompleta().status == zarno::pix::stcATIVA) {
        dados = PixRemontarQrCob(configuracao, cobranca, componente);
    }
    if (dados.QrCode.isEmpty()) {
        const QString txId = novoTxId();
        dados = endPoint.criarCobrancaImediata(txId)
                    ? dadosDaCobranca(componente, endPoint.cobCompleta(), txId)
                    : TDadosQrCode();
    }
    return dados;
}

// The configuration is not read. Both stored txid and location are required; otherwise the result
// stays empty.
TDadosQrCode PixRemontarQrCob(const TConfiguracaoPix&, const TCobranca& cobranca, const TPixCDLoc& componente)
{
    TDadosQrCode dados;
    if (cobranca.QR_TXID.isEmpty() || cobranca.QR_LOCATION.isEmpty()) {
        return dados;
    }
    dados.Location = cobranca.QR_LOCATION;
    dados.idLocation = cobranca.QR_IDLOCATION;
    dados.IdTX = cobranca.QR_TXID;
    try {
        dados.QrCode = componente.gerarQRCodeDinamico(cobranca.QR_LOCATION, cobranca.QR_TXID);
    } catch (const std::exception&) {
        // An unbuildable payload leaves the text empty; the caller then creates a new charge.
        dados.QrCode.clear();
    }
    return dados;
}

// An empty txid answers true and leaves both outputs as they were. Otherwise the outputs are reset
// and filled from the first payment only when the charge is concluded and lists one; DataHora is
// set only then. The result is the query's success.
bool PixConsultarCob(const TConfiguracaoPix& configuracao, const TCobranca& cobranca,
                     TDadosPagamento& dadosPagamento, CobCompleta& cobCompleta)
{
    if (cobranca.QR_TXID.isEmpty()) {
        return true;
    }
    TPixCDLoc componente;
    if (!PixConfigurar(configuracao, componente)) {
        // Nothing was asked of any PSP, so nothing can be reported as found.
        return false;
    }
    auto& endPoint = componente.PSP()->epCob();
    const bool sucesso = endPoint.consultarCobrancaImediata(cobranca.QR_TXID);
    cobCompleta = endPoint.cobCompleta();
    dadosPagamento.Valor = 0;
    dadosPagamento.endToEndId.clear();
    dadosPagamento.Status = cobCompleta.status;
    dadosPagamento.Retorno = cobCompleta.toJsonText();
    if (cobCompleta.status == zarno::pix::stcCONCLUIDA && !cobCompleta.pix.empty()) {
        const auto& pagamento = cobCompleta.pix.front();
        dadosPagamento.Valor = pagamento.valor.toDouble();
        dadosPagamento.endToEndId = pagamento.endToEndId;
        dadosPagamento.DataHora = pagamento.horario;
    }
    return sucesso;
}

TDadosQrCode PixConsultarLoc(const TConfiguracaoPix& configuracao, const TCobranca& cobranca)
{
    TPixCDLoc componente;
    if (!PixConfigurarLoc(configuracao, componente)) {
        return {};
    }
    auto& endPoint = componente.PSP()->epLoc();
    endPoint.locationSolicitada().clear();
    // Looks up by the stored location id; a failed query gives an empty result.
    if (!endPoint.ConsultarLocation(cobranca.QR_IDLOCATION)) {
        return {};
    }
    const auto& location = endPoint.locationCompleta();
    TDadosQrCode dados;
    dados.QrCode = componente.gerarQRCodeDinamico(location.location);
    dados.idLocation = QString::number(location.id);
    dados.Location = location.location;
    dados.IdTX = location.txid;
    return dados;
}

// The charge data is not read; the location gets a new txid.
TDadosQrCode PixCriarLoc(const TConfiguracaoPix& configuracao, const TCobranca&)
{
    TPixCDLoc componente;
    if (!PixConfigurarLoc(configuracao, componente)) {
        return {};
    }
    auto& endPoint = componente.PSP()->epLoc();
    endPoint.locationSolicitada().clear();
    if (!endPoint.CriarLocation(novoTxId())) {
        return {};
    }
    const auto& location = endPoint.locationCompleta();
    TDadosQrCode dados;
    dados.QrCode = endPoint.CopiaECola().trimmed();
    if (dados.QrCode.isEmpty()) {
        dados.QrCode = componente.gerarQRCodeDinamico(location.location);
    }
    dados.idLocation = QString::number(location.id);
    dados.Location = location.location;
    dados.IdTX = location.txid;
    return dados;
}

// Builds the payload locally from the configuration and stored fields, without contacting any PSP;
// the transaction id is set only when stored.
TDadosQrCode PixMontarQrLoc(const TConfiguracaoPix& configuracao, const TCobranca& cobranca)
{
    TDadosQrCode dados;
    if (cobranca.QR_IDLOCATION.isEmpty() || cobranca.QR_LOCATION.isEmpty()) {
        return dados;
    }
    dados.Location = cobranca.QR_LOCATION;
    dados.idLocation = cobranca.QR_IDLOCATION;
    dados.IdTX = cobranca.QR_TXID;
    zarno::pix::BrCodeBuilder builder;
    builder.setMerchantName(configuracao.RecebedorNome);
    builder.setMerchantCity(configuracao.RecebedorCidade);
    builder.setPostalCode(configuracao.RecebedorCEP);
    builder.setLocationUrl(dados.Location);
    if (!dados.IdTX.isEmpty()) {
        builder.setTransactionId(dados.IdTX);
    }
    dados.QrCode = builder.build();
    return dados;
}

} // namespace zarno::payment
