#pragma once
// The SQL functions the Oracle translations call, registered on a SQLite connection. Their names
// start with "ora_" so they never meet a routine of the host database ("SCHEMA.PACKAGE.NAME").
// They keep Oracle's rules: an empty result is NULL, numbers turn into text as Oracle writes
// them, dates are day counts formatted with the session's NLS_DATE_FORMAT.
//
// Session settings: `SELECT ora_set_nls('NLS_DATE_FORMAT', 'DD/MM/YYYY')` changes the date format
// of the connection (the default is 'DD/MM/YYYY', the format the host's sessions set), and
// ora_set_nls('NLS_NUMERIC_CHARACTERS', ',.') the characters of D and G in number formats. Errors
// read like Oracle's ("ORA-01722: invalid number").
//
// Per row they read text arguments in place and keep a TO_CHAR format, once read, as SQLite's
// auxiliary data of the constant argument for the rest of the statement.

struct sqlite3;

namespace zarno::db::oracle {

class OracleFunctions
{
public:
    // Returns false when SQLite refused a registration (the connection is then unusable for Oracle).
    static bool install(sqlite3* db);
};

} // namespace zarno::db::oracle
