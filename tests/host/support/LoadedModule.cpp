/*
 * Loads libexpedicao.so in the constructor and resolves DBSync, Ex_F_RExpedicao and LibExit. A
 * failure leaves a reason in m_error. unload() closes the library and clears every pointer, so
 * isLoaded() turns false. The destructor calls unload().
 */
#include "LoadedModule.h"

#include <dlfcn.h>

namespace zarno::test {

QString LoadedModule::libraryPath()
{
    return QStringLiteral(ZARNO_BINARY_DIR "/bin/libexpedicao.so");
}

LoadedModule::LoadedModule()
{
    m_library = dlopen(libraryPath().toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_library) {
        // dlerror() is read at once, because a later loader call would replace its message.
        m_error = QString::fromLocal8Bit(dlerror());
        return;
    }
    m_dbSync = reinterpret_cast<DBSyncFunction>(dlsym(m_library, "DBSync"));
    m_openWindow = reinterpret_cast<Ex_F_RExpedicaoFunction>(dlsym(m_library, "Ex_F_RExpedicao"));
    m_libExit = reinterpret_cast<LibExitFunction>(dlsym(m_library, "LibExit"));
    // A single unresolved export is enough to make isLoaded() false.
    if (!isLoaded())
        m_error = QStringLiteral("an export is missing");
}

LoadedModule::~LoadedModule()
{
    unload();
}

bool LoadedModule::unload()
{
    // With nothing loaded this reports success, so a second unload or the destructor after unload
    // is harmless.
    if (!m_library)
        return true;
    const bool closed = dlclose(m_library) == 0;
    m_library = nullptr;
    m_dbSync = nullptr;
    m_openWindow = nullptr;
    m_libExit = nullptr;
    return closed;
}

} // namespace zarno::test
