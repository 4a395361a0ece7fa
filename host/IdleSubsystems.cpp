#include "IdleSubsystems.h"

#include "contracts/ContractRegistration.h"
#include "payment/BillingFieldMap.h"

namespace zarno {

namespace {
// Releases the idle subsystems when the library goes (at process exit, as it is never unmapped).
// Made after the registries and lists it releases, so it is destroyed before them.
struct ReleaseAtUnload
{
    ~ReleaseAtUnload() { releaseIdleSubsystems(); }
};
} // namespace

void registerIdleSubsystems()
{
    contracts::registerAll();
    payment::BillingFieldMap::build();
    static ReleaseAtUnload releaseAtUnload;
}

void releaseIdleSubsystems() noexcept
{
    payment::BillingFieldMap::release();
    try {
        contracts::releaseAll();
    } catch (...) {
        // Unloading goes on whatever the registries say.
    }
}

} // namespace zarno
