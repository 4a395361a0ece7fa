#include "IdleSubsystems.h"

namespace zarno {

void registerIdleSubsystems()
{
    // The SOAP contract registration (contracts/) and the billing field map (payment/) are
    // called from here, in that order, when those libraries are linked into the module.
}

} // namespace zarno
