#pragma once
// libexpedicao.so as a host holds it: opened with dlopen, its three exports resolved, closed with
// dlclose. One instance per load; the destructor unloads a module still loaded (without LibExit).

#include "host/ExpedicaoExports.h"

#include <QString>

namespace zarno::test {

class LoadedModule
{
public:
    static QString libraryPath();

    LoadedModule(); // loads; a failure is reported by isLoaded() and error()
    ~LoadedModule();
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    bool isLoaded() const { return m_dbSync && m_openWindow && m_libExit; }
    const QString& error() const { return m_error; }

    void DBSync(db::DbHandle handle) const { m_dbSync(nullptr, handle, nullptr); }
    void Ex_F_RExpedicao(bool modal) const { m_openWindow(nullptr, modal ? 1 : 0); }
    void LibExit() const { m_libExit(); }
    // dlclose; true when the loader accepted it.
    bool unload();

private:
    void* m_library = nullptr;
    DBSyncFunction m_dbSync = nullptr;
    Ex_F_RExpedicaoFunction m_openWindow = nullptr;
    LibExitFunction m_libExit = nullptr;
    QString m_error;
};

} // namespace zarno::test
