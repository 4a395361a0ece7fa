#pragma once
// The PSP settings a PIX routine works with, copied by value from a title's PIX settings: the
// receiver, the environment (0 test, 1 production, 2 pre-production), the time-out in
// milliseconds, the bank of the PSP (only 341 is served) and the credentials.

#include <QString>
#include <cstdint>

namespace zarno::payment {

struct TConfiguracaoPix
{
    QString ChavePIX;
    QString RecebedorNome;
    QString RecebedorCEP;
    QString RecebedorCidade;
    QString RecebedorUF;
    std::int32_t Ambiente = 0;
    std::int32_t TimeOut = 0;
    double CodigoBanco = 0;
    QString ClientID;
    QString ClientSecret;
    QString ArqChavePrivada;
    QString ArqCertificado;
};

} // namespace zarno::payment
