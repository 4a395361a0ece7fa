#pragma once
// The host's packages, procedures and functions, and the server built-ins the Oracle dialect
// emits, as SQL functions named by their full upper-case Oracle name ("ZARNO.PKG_ZARNO.GET_EMPRESA",
// "SYS.SYSDATE"), registered on one connection for one session. Procedures are functions that
// return null. A wrong number of arguments, a failure of a routine, or a call after the session
// ended, sets the SQL error to an Oracle text; no exception leaves a routine.

#include <memory>
#include <string>
#include <vector>

struct sqlite3;

namespace zarno::standin {

class HostSession;

class HostRoutines
{
public:
    // Registers every routine on `db`, bound to `session` (held weakly: a call after the session
    // ended fails with ORA-03114).
    static void install(sqlite3* db, const std::shared_ptr<HostSession>& session);

    // The registered names, upper case.
    static std::vector<std::string> names();
};

} // namespace zarno::standin
