#pragma once
// Turns parsed Oracle statements into SQLite statements with Oracle's meaning:
// - tables SCHEMA.TABLE become the SQLite table "SCHEMA.TABLE"; an unqualified table belongs to
//   ZARNO, the schema the module's sessions log in to; DUAL (also SYS.DUAL) is a one-row source;
// - old-style outer joins (+) become LEFT JOINs, placed so that every ON clause sees its tables
//   (Oracle's errors ORA-01416, ORA-01468, ORA-01719 and ORA-25156 where Oracle raises them);
// - every select item gets the name Oracle reports; `*` and `t.*` are expanded;
// - '' is NULL, ||, DECODE, NVL and the character, number and date functions keep Oracle's rules
//   through the ora_ functions of OracleFunctions, with the implicit conversions Oracle makes
//   between text, numbers and dates;
// - routines are called by their full upper-case name ("ZARNO.PKG_ZARNO.GET_EMPRESA"()), USER and
//   SYSDATE by "SYS.USER"() and "SYS.SYSDATE"(); block statements become one statement each;
//   SET ROLE r IDENTIFIED BY p becomes SELECT "SYS.SET_ROLE"('R', 'p'); ALTER SESSION SET
//   NLS_DATE_FORMAT / NLS_NUMERIC_CHARACTERS becomes SELECT ora_set_nls(...);
// - computed numbers are rounded to 15 significant digits where they are compared, grouped, made
//   DISTINCT or returned (Oracle's NUMBER is decimal); '/' raises ORA-01476 for a zero divisor and
//   a scalar subquery ORA-01427 for a second row; two text literals compare blank-padded;
// - what Oracle refuses is refused: a select item not built from the GROUP BY expressions
//   (ORA-00979), UNION columns of different type groups (ORA-01790), CASE results of different
//   type groups (ORA-00932), quoted names in another letter case (ORA-00904, ORA-00942);
// - "WHERE ROWNUM <= n" (< n, = 1) becomes a LIMIT, counted before any sorting as in Oracle; CAST
//   to NUMBER, VARCHAR2 and DATE;
// - parameters bound as dates are DATE values, those bound as text are text (see BindTypes).
// Column lists and types of tables and views are read from the connection given (may be null:
// then `*` cannot be expanded and columns have no known type).
//
// Throws DatabaseError: Category::Translation for constructs it does not know, Category::Database
// for errors Oracle itself would raise (ORA-00942, ORA-00904, ORA-00918, the outer-join errors).

#include "../sqlite/SqlDialect.h"

#include <string>

struct sqlite3;

namespace zarno::db::oracle {

class OracleTranslator
{
public:
    static Translation translate(const std::string& sql, sqlite3* db, const BindTypes& binds = {});
};

} // namespace zarno::db::oracle
