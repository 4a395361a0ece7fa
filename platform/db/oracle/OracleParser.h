#pragma once
// Parses an Oracle statement text into statements: one for a plain SELECT, DELETE, INSERT,
// UPDATE or SET ROLE; one per statement of an anonymous block BEGIN ... END; (procedure calls,
// DELETE, INSERT, UPDATE and NULL).
//
// Throws DatabaseError(Category::Translation) naming the construct or the token it cannot read:
// SQL outside what the module sends (CONNECT BY, WITH, FOR UPDATE, NATURAL joins, PL/SQL beyond
// plain calls and DML, ...) fails here rather than being sent in another form.
//
// Nesting is limited: a statement whose expressions or subqueries nest deeper than
// kMaxExpressionDepth levels (parentheses, subqueries, NOT and signs, chains such as a + b + c
// each count) is refused with "ORA-03095: expression level is too deep, maximum 255"
// (DatabaseError, Category::Database), as Oracle refuses one, before it could exhaust the stack of
// the parser or of what walks the tree. AND and OR chains are one level whatever their length:
// a condition list of 100,000 terms parses to one node with 100,000 operands.

#include "OracleAst.h"
#include "OracleLexer.h"

#include <string>
#include <vector>

namespace zarno::db::oracle {

class OracleParser
{
public:
    static constexpr int kMaxExpressionDepth = 255;

    static std::vector<Statement> parse(const std::string& sql);
};

} // namespace zarno::db::oracle
