#pragma once
// Places the FROM items of a query block that uses old-style outer joins (+): each WHERE term
// whose marked columns all belong to one item B goes into B's ON clause and makes the term's other
// items B's parents; the items never marked come first in FROM order, then each B, earliest
// listed first, once all its parents are placed. Unmarked terms stay in WHERE (Oracle keeps them
// as filters, even on B). A term that correlates B only with the outer query is a plain predicate.
//
// Raises Oracle's errors (DatabaseError, Category::Database): ORA-01468 (two items marked in one
// term), ORA-01416 (items outer-joined to each other), ORA-25156 ((+) together with ANSI joins).

#include "OracleAst.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace zarno::db::oracle {

// What one WHERE term touches, as FROM item positions of its block.
struct TermTables
{
    std::set<std::size_t> marked;     // items with a (+) column in the term
    std::set<std::size_t> referenced; // every item of the block the term reads
    bool outerReference = false;      // the term also reads the outer query
};

struct OuterJoinPlan
{
    bool any = false;                         // false: no (+) at all, keep the FROM as written
    std::vector<std::size_t> order;           // FROM items in the order to emit them
    std::vector<bool> outer;                  // per item: LEFT JOINed
    std::vector<std::vector<const Expr*>> on; // per item: its ON terms
    std::vector<const Expr*> where;           // terms left in WHERE
};

class OuterJoinPlanner
{
public:
    static OuterJoinPlan plan(const Expr* where, std::size_t itemCount, bool ansiJoins,
                              const std::function<TermTables(const Expr&)>& tablesOf,
                              const std::string& statement);
};

} // namespace zarno::db::oracle
