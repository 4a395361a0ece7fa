#pragma once
// The host stand-in: does what the host ERP does around the module, in its order, on the engine
// session it shares with the module (libzarnodb.so):
//   1. opens the stand-in database (generating the demo database when missing) as a named user;
//   2. makes --company the session's company and writes the hand-over rows into
//      zarno.zarno_session: LANGUAGE, DEFAULT COMPANY and the connection parameters (server and
//      user name; the password is not written to a table);
//   3. loads libexpedicao.so with dlopen and resolves its three exports;
//   4. inside its event loop, calls DBSync, checks that the module took the rows, and calls
//      Ex_F_RExpedicao modally (the call returns when the window is closed) or modelessly (the
//      loop runs until its windows are closed); in both modes --quit-after and SIGINT/SIGTERM
//      close the module's windows (a modal one included) and end the run normally;
//   5. calls LibExit, unloads the library and closes its connection.
// run() returns the process exit code and writes what went wrong to standard error: 0 done,
// 3 no display, 4 database, 5 module.

#include "HostOptions.h"
#include "host/ExpedicaoExports.h"

#include <QString>

namespace zarno::host {

class HostStandIn
{
public:
    enum ExitCode
    {
        Done = 0,
        Usage = 2,
        NoDisplay = 3,
        DatabaseFailure = 4,
        ModuleFailure = 5
    };

    explicit HostStandIn(HostOptions options);
    ~HostStandIn();

    int run();

private:
    void openConnection();
    void writeHandOverRows();
    int pendingHandOverRows();
    void loadModule();
    void driveModule();
    void scheduleScreenshot();
    static void closeModuleWindows();
    void unloadModule();

    HostOptions m_options;
    db::DbHandle m_handle = nullptr;
    void* m_library = nullptr;
    DBSyncFunction m_dbSync = nullptr;
    Ex_F_RExpedicaoFunction m_openWindow = nullptr;
    LibExitFunction m_libExit = nullptr;
};

} // namespace zarno::host
