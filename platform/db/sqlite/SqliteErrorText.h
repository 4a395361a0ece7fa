#pragma once
// Error texts of a SQLite connection that stands in for an Oracle server: SQLite's own messages
// turned into the Oracle messages a client of that server expects ("ORA-00942: ..."). Messages
// that already carry an Oracle code (raised by the server's routines) pass unchanged.

#include <string>

namespace zarno::db {

std::string oracleStyleMessage(int extendedCode, const std::string& message);

} // namespace zarno::db
