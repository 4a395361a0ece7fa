#pragma once
// Parses an Oracle statement text into statements: one for a plain SELECT, DELETE, INSERT,
// UPDATE or SET ROLE; one per statement of an anonymous block BEGIN ... END; (procedure calls,
// DELETE, INSERT, UPDATE and NULL).
//
// Throws DatabaseError(Category::Translation) naming the construct or the token it cannot read:
// SQL outside what the module sends (CONNECT BY, WITH, FOR UPDATE, NATURAL joins, PL/SQL beyond
// plain calls and DML, ...) fails here rather than being sent in another form.

#include "OracleAst.h"
#include "OracleLexer.h"

#include <string>
#include <vector>

namespace zarno::db::oracle {

class OracleParser
{
public:
    static std::vector<Statement> parse(const std::string& sql);
};

} // namespace zarno::db::oracle
