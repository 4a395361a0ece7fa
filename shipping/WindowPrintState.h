#pragma once
// windowPrintState(): what the Shipping Report window shows now, as the print-time operations of
// ShippingLayouts read it: the company mode, the report type and break, the report-title box,
// the notes option and every criterion of CriteriaTable for the header's echo (box values and
// texts, their description labels, date boxes' texts with their ticks). The run constructs
//     ShippingLayouts layouts([&window] { return windowPrintState(window); }, services);
// and keeps it for the life of the window.

#include "shipping/layouts/ShippingLayouts.h"

namespace zarno::shipping {

class TF_RExpedicao;

ShippingLayouts::WindowState windowPrintState(const TF_RExpedicao& window);

} // namespace zarno::shipping
