#pragma once
// The PSP environment a component talks to; the ordinals are the ones the title settings store
// (0 test, 1 production, 2 pre-production).

namespace zarno::pix {

enum class PixAmbiente
{
    Teste = 0,
    Producao = 1,
    PreProducao = 2
};

// Out-of-range ordinals fall back to the test environment, never to production.
inline PixAmbiente pixAmbienteFromOrdinal(int ordinal)
{
    switch (ordinal) {
    case 1:
        return PixAmbiente::Producao;
    case 2:
        return PixAmbiente::PreProducao;
    default:
        return PixAmbiente::Teste;
    }
}

} // namespace zarno::pix
