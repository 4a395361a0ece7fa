#pragma once
// The module loaded with dlopen as a host loads it, on a stand-in database: the database and the
// settings file the module reads, the host's own connection, and the library's three exports.

#include "host/ExpedicaoExports.h"
#include "platform/db/EngineSession.h"
#include "tests/data/support/StandinDatabase.h"

#include <QString>
#include <memory>

class QWidget;

namespace zarno::test {

class LoadedModule
{
public:
    // The stand-in database and the settings file the module is pointed at.
    void createDatabase();
    // Opens the host's connection and loads the library; returns what failed, empty when all is well.
    QString openHostAndLoad();
    // LibExit, the library unloaded and the host's connection closed.
    void unload();

    // Runs a statement on the host's connection, through a component named `connectionName`.
    void hostExec(const QString& connectionName, const QString& sql) const;
    // The load list of company 1 with the most lot items: a report run on it has rows.
    QString busiestLoadList() const;
    // Types `text` into `box` as a user does: focus, select all, erase, type, Tab.
    static void typeInto(QWidget* box, const QString& text);

    std::unique_ptr<StandinDatabase> database;
    db::DbHandle host = nullptr;
    void* library = nullptr;
    DBSyncFunction dbSync = nullptr;
    Ex_F_RExpedicaoFunction openWindow = nullptr;
    LibExitFunction libExit = nullptr;
};

} // namespace zarno::test
