#pragma once
// The notes of every order of a load list, in order number order: one line
// "(Pedido: N) note" per order, each ended by a carriage return and line feed; an order without a
// note still gives its line. Runs on "Data_Base" with a temporary query, released on every path;
// database errors reach the caller.

#include <QString>

namespace zarno::shipping {

QString ObservacoesRomaneio(double romaneio);

} // namespace zarno::shipping
