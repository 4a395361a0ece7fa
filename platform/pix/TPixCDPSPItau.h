#pragma once
// The Itaú PSP (bank 341): the PIX API of the base PSP at the addresses PspDirectory holds for bank
// 341 and the component's environment, authenticated with client id and secret over the client
// certificate and private key.

#include "TPixCDPSP.h"

namespace zarno::pix {

class TPixCDPSPItau : public TPixCDPSP
{
public:
    static constexpr int kCodigoBanco = 341;

    int codigoBanco() const override { return kCodigoBanco; }
};

} // namespace zarno::pix
