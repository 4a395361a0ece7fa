/*
 * Splits a WHERE clause into its top-level AND terms and sorts them in one pass. The tablesOf
 * callback says which FROM items each term marks with (+) and reads; an unmarked term stays a
 * filter, and a marked one goes to the ON list of the single item it marks. That pass also records
 * each outer item's parents, which a second pass uses to order the FROM items. The first term that
 * breaks an outer-join rule stops the plan with an Oracle error.
 */
#include "OuterJoinPlanner.h"

#include "../DatabaseError.h"

#include <algorithm>

namespace zarno::db::oracle {

namespace {

// Top-level AND terms, not normalised any further. A chain of AND is one node however long; only
// a parenthesised chain inside it adds a level.
void andTerms(const Expr& e, std::vector<const Expr*>& out)
{
    // A chain of ANDs is one Binary node whose args are all its operands, so only a parenthesised
    // inner chain makes this recurse further.
    if (e.kind == Expr::Kind::Binary && e.text == "AND") {
        for (const auto& term : e.args)
            andTerms(*term, out);
    } else {
        out.push_back(&e);
    }
}

[[noreturn]] void oracleError(const char* message, const std::string& statement)
{
    throw DatabaseError(DatabaseError::Category::Database, message, statement);
}

} // namespace

OuterJoinPlan OuterJoinPlanner::plan(const Expr* where, std::size_t n, bool ansiJoins,
                                     const std::function<TermTables(const Expr&)>& tablesOf,
                                     const std::string& statement)
{
    OuterJoinPlan plan;
    plan.on.resize(n);
    plan.outer.assign(n, false);
    std::vector<const Expr*> terms;
    if (where)
        andTerms(*where, terms);
    std::vector<std::set<std::size_t>> parents(n);
    for (const Expr* term : terms) {
        TermTables tables = tablesOf(*term);
        // This check runs before the count check, so a term with two marks among ANSI joins
        // reports ORA-25156, not ORA-01468.
        if (!tables.marked.empty() && ansiJoins)
            oracleError("ORA-25156: old style outer join (+) cannot be used with ANSI joins", statement);
        if (tables.marked.size() > 1)
            oracleError("ORA-01468: a predicate may reference only one outer-joined table", statement);
        if (tables.marked.empty()) {
            plan.where.push_back(term);
            continue;
        }
        const std::size_t joined = *tables.marked.begin();
        // The joined item must not become its own parent: placed[joined] would then stay false and
        // ready() could never pick it, ending in ORA-01416.
        tables.referenced.erase(joined);
        // A term such as b.x(+) = outer_col reads only B here and the outer query, so it stays a
        // filter and does not make B outer.
        if (tables.referenced.empty() && tables.outerReference) {
            plan.where.push_back(term);
            continue;
        }
        plan.any = true;
        plan.outer[joined] = true;
        plan.on[joined].push_back(term);
        // Example: a.id = b.id(+) with a at 0 and b at 1 gives marked {1} and referenced {1, 0}.
        // After the erase this is {0}, so parents[1] = {0} and b is placed after a.
        parents[joined].insert(tables.referenced.begin(), tables.referenced.end());
    }

    std::vector<bool> placed(n, false);
    for (std::size_t i = 0; i < n; ++i) {
        if (!plan.outer[i]) {
            plan.order.push_back(i);
            placed[i] = true;
        }
    }
    // Every item is outer, e.g. a.x(+) = b.x and b.y(+) = a.y, so nothing can come first.
    if (plan.order.empty() && n > 0)
        oracleError("ORA-01416: two tables cannot be outer-joined to each other", statement);
    // Each round places exactly one item or throws, so the loop ends after n - order.size()
    // rounds. If items remain but none is ready, their parents form a cycle.
    while (plan.order.size() < n) {
        const auto ready = [&](std::size_t i) {
            return !placed[i] && std::all_of(parents[i].begin(), parents[i].end(),
                                             [&](std::size_t p) { return placed[p]; });
        };
        std::size_t next = 0;
        // Scanning from index 0 places the earliest-listed ready item first.
        while (next < n && !ready(next))
            ++next;
        if (next == n)
            oracleError("ORA-01416: two tables cannot be outer-joined to each other", statement);
        plan.order.push_back(next);
        placed[next] = true;
    }
    return plan;
}

} // namespace zarno::db::oracle
