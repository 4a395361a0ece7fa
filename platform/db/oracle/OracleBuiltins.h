#pragma once
// Oracle's built-in SQL functions as SQLite text: aggregates and analytic functions run natively,
// the rest as calls of the ora_ functions with the implicit conversions Oracle makes (DECODE as a
// CASE that matches NULL with NULL and compares in the first search value's type, NVL in the first
// argument's type, TO_CHAR of a date or a number by the argument's type or the format).
//
// Errors are DatabaseError: Category::Database for a wrong number of arguments (ORA-00938,
// ORA-00939), Category::Translation for a function the stand-in does not provide.

#include "OracleAst.h"
#include "TypedSql.h"

#include <string>
#include <vector>

namespace zarno::db::oracle {

class OracleBuiltins
{
public:
    static bool isKnown(const std::string& name);
    // Oracle functions the stand-in does not provide: refused rather than taken for a routine.
    static bool isUnsupported(const std::string& name);
    static bool isAnalytic(const std::string& name);

    // `call` is the parsed call (DISTINCT, COUNT(*), a literal format), `args` its arguments
    // translated, `window` the printed OVER clause or empty.
    static TypedSql translate(const std::string& name, const Expr& call, std::vector<TypedSql> args,
                              const std::string& window, const std::string& statement);
};

} // namespace zarno::db::oracle
