#pragma once
// Where each PSP lives, per bank and environment: the OAuth2 token URL, the base URL of the PIX API
// and, optionally, the CA file that signs the PSP's server certificate (empty: the system store).
//
// The addresses are deployment settings, not constants of the code: the host (or a test) sets them
// before the first call. A PSP asked to talk to an environment without addresses fails with a
// PixError naming the bank and the environment. Access is serialised; the entries are copied out.

#include "PixAmbiente.h"

#include <QString>

namespace zarno::pix {

class PspDirectory
{
public:
    struct Endpoints
    {
        QString tokenUrl;
        QString baseUrl;
        QString caFile;

        bool isComplete() const { return !tokenUrl.isEmpty() && !baseUrl.isEmpty(); }
    };

    static void setEndpoints(int codigoBanco, PixAmbiente ambiente, const Endpoints& endpoints);
    static Endpoints endpoints(int codigoBanco, PixAmbiente ambiente);
    static void clear();
};

} // namespace zarno::pix
