// Installs the host stand-in as the server behind every SQLite connection of the engine, when the
// engine library is loaded.

#include "HostServer.h"
#include "platform/db/sqlite/SqliteDriver.h"

namespace {

const bool kInstalled = [] {
    zarno::db::SqliteDriver::setServerObjects(std::make_shared<zarno::standin::HostServer>());
    return true;
}();

} // namespace
