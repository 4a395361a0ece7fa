#pragma once
// The location-capable PIX component: the receiver (name, postcode, city, state), the PSP attached
// to it (owned), the environment, the time-out in milliseconds and the log.
//
// - setPSP() hands the PSP to the component; the component gives it the environment, the time-out
//   and the log for every call. Releasing the component releases the PSP.
// - registrarLog() passes a line to the log callback when NivelLog is at least the line's level.
// - gerarQRCodeDinamico() builds the dynamic BR Code of a location URL and optional transaction
//   id from the receiver's data; it fails with "Nome do Recebedor não informado" or "Cidade do
//   Recebedor não informada" when those are missing.

#include "PixAmbiente.h"
#include "TPixCDPSP.h"

#include <QString>
#include <functional>
#include <memory>

namespace zarno::pix {

class TPixCDLoc
{
public:
    using LogCallback = std::function<void(const QString& linha)>;

    TPixCDLoc() = default;
    ~TPixCDLoc();

    TPixCDLoc(const TPixCDLoc&) = delete;
    TPixCDLoc& operator=(const TPixCDLoc&) = delete;

    void setRecebedorNome(const QString& nome) { m_recebedorNome = nome; }
    const QString& RecebedorNome() const { return m_recebedorNome; }
    void setRecebedorCEP(const QString& cep) { m_recebedorCEP = cep; }
    const QString& RecebedorCEP() const { return m_recebedorCEP; }
    void setRecebedorCidade(const QString& cidade) { m_recebedorCidade = cidade; }
    const QString& RecebedorCidade() const { return m_recebedorCidade; }
    void setRecebedorUF(const QString& uf) { m_recebedorUF = uf; }
    const QString& RecebedorUF() const { return m_recebedorUF; }

    void setPSP(std::unique_ptr<TPixCDPSP> psp);
    TPixCDPSP* PSP() const { return m_psp.get(); }

    void setAmbiente(PixAmbiente ambiente) { m_ambiente = ambiente; }
    PixAmbiente Ambiente() const { return m_ambiente; }
    void setTimeOut(int milliseconds) { m_timeOut = milliseconds; }
    int TimeOut() const { return m_timeOut; }

    void setNivelLog(int nivel) { m_nivelLog = nivel; }
    int NivelLog() const { return m_nivelLog; }
    void setOnLog(LogCallback callback) { m_onLog = std::move(callback); }
    void registrarLog(const QString& linha, int nivelMinimo) const;

    QString gerarQRCodeDinamico(const QString& location, const QString& txId = QString()) const;

private:
    QString m_recebedorNome;
    QString m_recebedorCEP;
    QString m_recebedorCidade;
    QString m_recebedorUF;
    std::unique_ptr<TPixCDPSP> m_psp;
    PixAmbiente m_ambiente = PixAmbiente::Teste;
    int m_timeOut = 0;
    int m_nivelLog = 1;
    LogCallback m_onLog;
};

} // namespace zarno::pix
