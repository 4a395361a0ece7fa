#pragma once
// Frozen copy of the dialect's SQL functions as they were before they were rewritten for speed,
// kept unchanged so that the rewrite can be held to the same output on awkward inputs. Registered
// with the prefix "ref_" instead of "ora_". Do not edit: it is the yardstick, not the code.
//
// The SQL functions the Oracle translations call, registered on a SQLite connection. Their names
// start with "ora_" so they never meet a routine of the host database ("SCHEMA.PACKAGE.NAME").
// They keep Oracle's rules: an empty result is NULL, numbers turn into text as Oracle writes
// them, dates are day counts formatted with the session's NLS_DATE_FORMAT.
//
// Session settings: `SELECT ora_set_nls('NLS_DATE_FORMAT', 'DD/MM/YYYY')` changes the date format
// of the connection (the default is 'DD/MM/YYYY', the format the host's sessions set). Errors read
// like Oracle's ("ORA-01722: invalid number").

struct sqlite3;

namespace zarno::db::oracle::reference {

class ReferenceFunctions
{
public:
    // Returns false when SQLite refused a registration (the connection is then unusable for Oracle).
    static bool install(sqlite3* db);
};

} // namespace zarno::db::oracle::reference
