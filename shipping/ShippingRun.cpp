#include "ShippingRun.h"

#include "TF_RExpedicao.h"
#include "platform/ui/MessageBox.h"

namespace zarno::shipping {

void ShippingRun::run(TF_RExpedicao& window, QObject*)
{
    // The report run is not part of the module yet.
    ui::MessageBox::message(&window, QStringLiteral("A emissão do relatório ainda não está disponível."));
}

} // namespace zarno::shipping
