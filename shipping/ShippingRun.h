#pragma once
// ShippingRun: one report run of the Shipping Report window, what B_Visualiza and B_Imprime do
// (through the base window's guard). `sender` is the button that was clicked.

class QObject;

namespace zarno::shipping {

class TF_RExpedicao;

class ShippingRun
{
public:
    static void run(TF_RExpedicao& window, QObject* sender);
};

} // namespace zarno::shipping
