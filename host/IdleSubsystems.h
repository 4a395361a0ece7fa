#pragma once
// The subsystems that are set up at every load and then stay idle: the SOAP contract modules
// register their interfaces and data types, and the billing field map is built. They run first,
// before the library's own start-up, and are released when the library is unloaded.

namespace zarno {

void registerIdleSubsystems();
void releaseIdleSubsystems() noexcept;

} // namespace zarno
