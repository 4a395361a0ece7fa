/*
 * Turns Oracle SQL text into SQLite statements, plus type hints for the result columns of the last
 * statement. run() parses the text and statement() dispatches each statement; SELECTs pass through
 * query() for set operators, block() for FROM, WHERE, GROUP BY, ORDER BY and ROWNUM, and expr()
 * down to columns, literals and functions. Each block builds a Scope of its FROM sources whose
 * parent is the enclosing block, so a name resolves in the innermost block that holds it, with
 * column lists and types read from the catalog when a connection is available. Two pieces of
 * shared state follow the block being printed, the ROWNUM rewrite (RownumFilter) and whether (+)
 * may appear (MarksAllowed); each is saved on entry and restored on exit, so nested subqueries get
 * their own. Constructs Oracle itself refuses raise its error code, and constructs not translated
 * raise a Translation error.
 */
#include "OracleTranslator.h"

#include "OracleBuiltins.h"
#include "OracleCatalog.h"
#include "OracleParser.h"
#include "OuterJoinPlanner.h"
#include "TypedSql.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>

namespace zarno::db::oracle {

namespace {

// One result column of a translated block. Set operators use it to check column counts and type
// groups, ORDER BY uses it to match output names, and run() turns the last statement's columns
// into driver hints.
struct OutColumn
{
    std::string name;
    SqlType type = SqlType::Unknown;
    bool plain = false; // a column as stored: the driver reads its declared type
};

// Compares byte by byte, ignoring letter case. Each char goes through unsigned char so toupper
// stays defined for bytes above 127. Strings of different lengths are unequal without a scan.
bool equalsNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

// A plain stored column yields Unknown so the driver uses the declared type, except a Date, which
// is always hinted DateTime. A computed Number becomes Float and a computed Integer becomes
// Integer; for example a stored NUMBER column gives Unknown, while SUM of it gives Float.
FieldType hintOf(const OutColumn& c)
{
    if (c.plain && c.type != SqlType::Date)
        return FieldType::Unknown;
    switch (c.type) {
    case SqlType::Date:
        return FieldType::DateTime;
    case SqlType::Number:
        return FieldType::Float;
    case SqlType::Integer:
        return FieldType::Integer;
    case SqlType::Text:
        return FieldType::Text;
    default:
        return FieldType::Unknown;
    }
}

// One FROM item of a block: a catalog table, DUAL, or an inline view translated to SQL when the
// item is built.
struct Source
{
    std::string alias;     // Oracle name used as qualifier
    std::string sqlAlias;  // name printed as qualifier (an inline view without alias gets one)
    std::string tableName; // "SCHEMA.TABLE"; empty for an inline view
    // True only when the query named an alias. A table reached through an alias cannot then be
    // named as SCHEMA.TABLE in a qualifier (see resolveIn and selectItem).
    bool explicitAlias = false;
    std::string sql; // the FROM item as printed
    // Catalog spellings and types for tables, or the output columns of an inline view.
    std::vector<CatalogColumn> columns;
    // False for a table when no catalog connection is available. Bare column names then never
    // resolve to it, and qualified ones resolve with the name as written and type Unknown.
    bool columnsKnown = false;
};

// The FROM items of one query block. parent points at the enclosing block's scope, so correlated
// names resolve outward; it is null at the top level.
struct Scope
{
    std::vector<Source> sources;
    const Scope* parent = nullptr;
};

// Where a column name was found: the scope pointer tells which block, source indexes that scope's
// sources, and column is spelled as the catalog spells it when the columns are known.
struct Resolved
{
    const Scope* scope = nullptr;
    std::size_t source = 0;
    std::string column;
    SqlType type = SqlType::Unknown;
};

// Translates one SQL text. It keeps a reference to that text (m_sql), so the text must outlive the
// object; translate() builds it as a temporary and uses it only within that call.
class Translator
{
public:
    // Bind names are stored upper case. Only date types and text are recorded; any other bound
    // type stays out of the map, so bindType() returns Unknown for it. For example, ("from_dt",
    // DateTime) gives m_bindTypes["FROM_DT"] = Date.
    Translator(const std::string& sql, sqlite3* db, const BindTypes& binds) : m_sql(sql), m_catalog(db)
    {
        for (const auto& [name, type] : binds) {
            std::string upper = name;
            for (char& c : upper)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (type == FieldType::Date || type == FieldType::DateTime)
                m_bindTypes[upper] = SqlType::Date;
            else if (type == FieldType::Text)
                m_bindTypes[upper] = SqlType::Text;
        }
    }

    // Statements translate in order. The NULL statement yields empty text and is dropped.
    // lastColumns is cleared before each statement, so the hints describe only the last one; a
    // last DML statement leaves them empty, and so does INSERT ... SELECT, whose query columns are
    // discarded.
    Translation run()
    {
        Translation out;
        const auto statements = OracleParser::parse(m_sql);
        std::vector<OutColumn> lastColumns;
        for (const Statement& s : statements) {
            lastColumns.clear();
            std::string text = statement(s, lastColumns);
            if (!text.empty())
                out.statements.push_back(std::move(text));
        }
        // A block made only of NULL statements still yields one statement, a SELECT that returns
        // no rows.
        if (out.statements.empty())
            out.statements.push_back("SELECT NULL WHERE 0");
        for (const OutColumn& c : lastColumns)
            out.columns.push_back(ColumnHint{hintOf(c)});
        return out;
    }

private:
    // Reports a construct this code does not translate (Translation category), quoting the whole
    // SQL text.
    [[noreturn]] void unsupported(const std::string& what) const
    {
        throw DatabaseError(DatabaseError::Category::Translation,
                            "the Oracle construct " + what + " is not supported by the SQLite stand-in",
                            m_sql);
    }
    // Reports an error Oracle itself would raise, in the Database category, keeping the Oracle
    // error text as given.
    [[noreturn]] void oracleError(const std::string& message) const
    {
        throw DatabaseError(DatabaseError::Category::Database, message, m_sql);
    }

    // ---- statements
    std::string statement(const Statement& s, std::vector<OutColumn>& columns)
    {
        // A CALL is printed as a SELECT of the routine with no scope, so its arguments cannot name
        // table columns. SET ROLE and ALTER SESSION also become SELECTs of functions. The NULL
        // statement gives empty text, which run() drops.
        switch (s.kind) {
        case Statement::Kind::Select:
            return query(*s.query, nullptr, columns);
        case Statement::Kind::Delete:
            return deleteStatement(s);
        case Statement::Kind::Insert:
            return insertStatement(s);
        case Statement::Kind::Update:
            return updateStatement(s);
        case Statement::Kind::Call:
            return "SELECT " + routineCall(*s.call, nullptr);
        case Statement::Kind::SetRole:
            return "SELECT " + quoteName("SYS.SET_ROLE") + "(" + quoteText(s.role.oracle()) + ", " +
                   quoteText(s.password) + ")";
        case Statement::Kind::AlterSession:
            return "SELECT ora_set_nls(" + quoteText(s.setting) + ", " + quoteText(s.settingValue) + ")";
        case Statement::Kind::Null:
            return {};
        }
        // Reached only for a kind the switch does not list; the empty text is then dropped by
        // run().
        return {};
    }

    // Builds a one-source scope for the DML target through tableSource. An unknown target
    // therefore raises ORA-00942 when a catalog is available, and its columns resolve like those
    // of a FROM item.
    Scope targetScope(const Statement& s)
    {
        Scope scope;
        TableRef ref;
        ref.table = s.table;
        ref.alias = s.alias;
        scope.sources.push_back(tableSource(ref, nullptr));
        return scope;
    }

    // The target printed as "SCHEMA.TABLE" AS alias, so WHERE terms can qualify columns with the
    // Oracle alias or table name.
    std::string targetSql(const Source& target) const
    {
        return quoteName(target.tableName) + " AS " + quoteName(target.sqlAlias);
    }

    // WHERE resolves only against the target; nothing outside this statement sets the (+)
    // permission, so a marked column raises ORA-30563.
    std::string deleteStatement(const Statement& s)
    {
        Scope scope = targetScope(s);
        std::string out = "DELETE FROM " + targetSql(scope.sources[0]);
        if (s.where)
            out += " WHERE " + expr(*s.where, scope).text;
        return out;
    }

    // Each SET column pairs with the value at the same index. When the catalog knows the column,
    // the value is converted to its type and the name printed in the catalog's spelling; otherwise
    // the name is printed as parsed. The lookup uses findColumn's default, so even a quoted name
    // matches in any letter case.
    std::string updateStatement(const Statement& s)
    {
        Scope scope = targetScope(s);
        const Source& target = scope.sources[0];
        std::string out = "UPDATE " + targetSql(target) + " SET ";
        for (std::size_t i = 0; i < s.columns.size(); ++i) {
            const auto column = findColumn(target, s.columns[i].oracle());
            TypedSql value = expr(*s.values[i], scope);
            if (column)
                value = convertTo(value, column->type);
            out += (i ? ", " : "") + quoteName(column ? column->name : s.columns[i].oracle()) + " = " +
                   value.text;
        }
        if (s.where)
            out += " WHERE " + expr(*s.where, scope).text;
        return out;
    }

    // Without a column list, the catalog's full column list in order is the target. Listed names
    // the catalog does not know get type Unknown, and their values are not converted. The table is
    // printed without an alias here.
    std::string insertStatement(const Statement& s)
    {
        Scope scope = targetScope(s);
        const Source& target = scope.sources[0];
        std::vector<CatalogColumn> columns;
        if (s.columns.empty()) {
            if (!target.columnsKnown)
                unsupported("INSERT without a column list into a table whose columns are unknown");
            columns = target.columns;
        } else {
            for (const Name& n : s.columns) {
                const auto c = findColumn(target, n.oracle());
                columns.push_back(c ? *c : CatalogColumn{n.oracle(), SqlType::Unknown});
            }
        }
        std::string out = "INSERT INTO " + quoteName(target.tableName) + " (";
        for (std::size_t i = 0; i < columns.size(); ++i)
            out += (i ? ", " : "") + quoteName(columns[i].name);
        out += ") ";
        // For INSERT ... SELECT no column count is checked here; the query's output columns are
        // only collected and dropped.
        if (s.query) {
            std::vector<OutColumn> ignored;
            return out + query(*s.query, nullptr, ignored);
        }
        // A VALUES list must match the columns one to one. For example, three columns with two
        // values raise ORA-00947, and three columns with four values raise ORA-00913.
        if (s.values.size() != columns.size())
            oracleError(s.values.size() < columns.size() ? "ORA-00947: not enough values"
                                                         : "ORA-00913: too many values");
        // Values are translated in an empty scope, so a name in VALUES never resolves to a column
        // of the target table.
        Scope empty;
        out += "VALUES (";
        for (std::size_t i = 0; i < s.values.size(); ++i)
            out += (i ? ", " : "") + convertTo(expr(*s.values[i], empty), columns[i].type).text;
        return out + ")";
    }

    // ---- queries
    std::string query(const Query& q, const Scope* parent, std::vector<OutColumn>& columns)
    {
        if (q.blocks.size() == 1)
            return block(q.blocks[0], parent, &q.orderBy, columns);
        std::string out;
        for (std::size_t i = 0; i < q.blocks.size(); ++i) {
            std::vector<OutColumn> blockColumns;
            if (i > 0) {
                const std::string& op = q.setOperators[i - 1];
                // Oracle's MINUS is SQLite's EXCEPT; UNION, UNION ALL and INTERSECT are printed as
                // parsed.
                out += " " + std::string(op == "MINUS" ? "EXCEPT" : op) + " ";
            }
            out += block(q.blocks[i], parent, nullptr, blockColumns);
            if (i == 0) {
                // The first block fixes the output names; later blocks must match its column
                // count.
                columns = blockColumns;
                continue;
            }
            if (blockColumns.size() != columns.size())
                oracleError("ORA-01789: query block has incorrect number of result columns");
            // Columns compare by type group. A first-block column of no group (NULL or a bind
            // variable) takes the first later type that has one. For example, SELECT NULL ...
            // UNION SELECT 1 ... ends with an Integer column 0.
            for (std::size_t c = 0; c < columns.size(); ++c) {
                const char* first = typeGroup(columns[c].type);
                const char* here = typeGroup(blockColumns[c].type);
                if (first && here && std::string(first) != here)
                    oracleError("ORA-01790: expression must have same datatype as corresponding expression");
                if (!first)
                    columns[c].type = blockColumns[c].type;
            }
        }
        // The ORDER BY of a compound query uses an empty scope: a bare name equal to an output
        // column prints as that name, and anything else is translated with no FROM sources to
        // resolve against.
        if (!q.orderBy.empty()) {
            Scope names;
            out += " ORDER BY " + orderItems(q.orderBy, names, &columns);
        }
        return out;
    }

    // Builds one FROM item. An inline view is translated first, with the enclosing block as its
    // parent rather than this block, so sibling FROM items are not visible inside it. Its output
    // columns become its known columns.
    Source tableSource(const TableRef& ref, const Scope* parent)
    {
        Source s;
        if (ref.subquery) {
            std::vector<OutColumn> columns;
            const std::string sql = query(*ref.subquery, parent, columns);
            s.alias = ref.alias ? ref.alias->oracle() : std::string();
            // Unaliased inline views get generated qualifiers from one counter across the whole
            // translation, so the second such view anywhere is "from$2" and no two collide.
            s.sqlAlias = ref.alias ? s.alias : "from$" + std::to_string(++m_inlineViews);
            s.explicitAlias = ref.alias.has_value();
            for (const OutColumn& c : columns)
                s.columns.push_back({c.name, c.type});
            s.columnsKnown = true;
            s.sql = "(" + sql + ") AS " + quoteName(s.sqlAlias);
            return s;
        }
        // Only TABLE and SCHEMA.TABLE are accepted; a one-part name gets the default schema ZARNO.
        if (ref.table.size() > 2)
            unsupported("table name with more than two parts");
        const std::string table = ref.table.back().oracle();
        const std::string schema = ref.table.size() == 2 ? ref.table[0].oracle() : std::string("ZARNO");
        s.alias = ref.alias ? ref.alias->oracle() : table;
        s.sqlAlias = s.alias;
        s.explicitAlias = ref.alias.has_value();
        // DUAL counts as the dummy table only when bare or under SYS or PUBLIC; DUAL under any
        // other schema goes through the catalog like any table.
        if (table == "DUAL" && (ref.table.size() == 1 || schema == "SYS" || schema == "PUBLIC")) {
            s.tableName = "DUAL";
            s.columns = {{"DUMMY", SqlType::Text}};
            s.columnsKnown = true;
            // The LIMIT keeps SQLite from pushing the outer WHERE down into this subquery: it
            // would chain every term one level deeper, past its depth limit for a long list.
            s.sql = "(SELECT 'X' AS \"DUMMY\" LIMIT 1) AS " + quoteName(s.alias);
            return s;
        }
        s.tableName = schema + "." + table;
        // With a catalog, an unknown table raises ORA-00942. When any part of the name was quoted,
        // the catalog must also hold the name in that exact letter case. Without a catalog the
        // table is printed unchecked and its columns stay unknown.
        if (m_catalog.available()) {
            const auto& columns = m_catalog.columns(s.tableName);
            const bool quoted = ref.table.back().quoted || (ref.table.size() == 2 && ref.table[0].quoted);
            if (!columns || (quoted && !m_catalog.hasExactName(s.tableName)))
                oracleError("ORA-00942: table or view does not exist");
            s.columns = *columns;
            s.columnsKnown = true;
        }
        s.sql = quoteName(s.tableName) + " AS " + quoteName(s.alias);
        return s;
    }

    // A quoted name matches only in its exact letter case, as in Oracle; an unquoted one (already
    // upper case) also matches a column the stand-in's schema declares in another case.
    std::optional<CatalogColumn> findColumn(const Source& s, const std::string& name,
                                            bool quoted = false) const
    {
        // The exact-case pass runs first, so an exact match wins over a case-insensitive one: with
        // columns "Name" and "NAME", a lookup of "NAME" returns "NAME".
        for (const CatalogColumn& c : s.columns)
            if (c.name == name)
                return c;
        if (quoted)
            return std::nullopt;
        for (const CatalogColumn& c : s.columns)
            if (equalsNoCase(c.name, name))
                return c;
        return std::nullopt;
    }

    // Walks an expression of this block (not into subqueries) and reports each column reference.
    template <typename F> static void visitColumns(const Expr& e, F&& f, bool underOr = false)
    {
        // Subqueries are not entered because only args are walked, never e.query.
        if (e.kind == Expr::Kind::Column)
            f(e, underOr);
        // OR operands and IN-list items pass underOr down to every column beneath them, however
        // deep, so tablesOf can refuse (+) there.
        const bool orHere =
            underOr || (e.kind == Expr::Kind::Binary && e.text == "OR") || e.kind == Expr::Kind::InList;
        for (const auto& a : e.args)
            if (a)
                visitColumns(*a, f, orHere);
    }

    // Which FROM items of this block a WHERE term marks with (+) and reads.
    TermTables tablesOf(const Expr& term, const Scope& scope) const
    {
        TermTables tables;
        // Each column resolves outward from this block. A (+) mark under OR or IN raises
        // ORA-01719. Only columns of this block are recorded as marked or referenced; any column
        // of an enclosing block sets outerReference instead.
        visitColumns(term, [&](const Expr& c, bool underOr) {
            const auto r = resolve(c.parts, scope);
            const bool local = r && r->scope == &scope;
            if (c.outerMark) {
                if (underOr)
                    oracleError("ORA-01719: outer join operator (+) not allowed in operand of OR or IN");
                if (local)
                    tables.marked.insert(r->source);
            }
            if (local)
                tables.referenced.insert(r->source);
            else if (r)
                tables.outerReference = true;
        });
        return tables;
    }

    // Old-style (+) joins are planned from the WHERE clause. ansi is true when any FROM item uses
    // a join keyword. The planner gets the number of sources, a callback giving each term's
    // tables, and the SQL text for its errors.
    OuterJoinPlan planJoins(const SelectBlock& b, const Scope& scope) const
    {
        const bool ansi = std::any_of(b.from.begin(), b.from.end(),
                                      [](const TableRef& r) { return r.join != TableRef::Join::Comma; });
        return OuterJoinPlanner::plan(
            b.where.get(), scope.sources.size(), ansi,
            [&](const Expr& term) { return tablesOf(term, scope); }, m_sql);
    }

    // The order of steps matters. Sources are built first. (+) is then refused for the rest of the
    // block, until WHERE or the planned ON terms turn it on. GROUP BY items are checked before
    // anything is printed. RownumFilter is installed before items and WHERE are translated, so
    // binary() can replace the ROWNUM term.
    std::string block(const SelectBlock& b, const Scope* parent, const std::vector<OrderItem>* orderBy,
                      std::vector<OutColumn>& columns)
    {
        Scope scope;
        scope.parent = parent;
        for (const TableRef& ref : b.from)
            scope.sources.push_back(tableSource(ref, parent));
        MarksAllowed noMarks(*this, false);
        requireGroupedItems(b, scope);
        RownumFilter rownum(*this, b);

        std::string items;
        for (const SelectItem& item : b.items)
            selectItem(item, scope, items, columns);

        std::string from;
        std::string where;
        const OuterJoinPlan plan = planJoins(b, scope);
        // For a planned join, sources print in the plan's order. Unmarked ones are comma-joined,
        // and each outer one becomes a LEFT JOIN whose ON holds the terms the plan assigned to it.
        // The remaining terms form WHERE.
        if (plan.any) {
            MarksAllowed marks(*this, true);
            for (std::size_t k = 0; k < plan.order.size(); ++k) {
                const std::size_t i = plan.order[k];
                if (!plan.outer[i]) {
                    from += (k ? ", " : "") + scope.sources[i].sql;
                    continue;
                }
                from += " LEFT JOIN " + scope.sources[i].sql + " ON " +
                        conditionList(plan.on[i], scope);
            }
            where = conditionList(plan.where, scope);
        } else {
            // Without a plan, the joins are printed as parsed. ON conditions are translated while
            // noMarks is still active, so a (+) inside ON raises ORA-30563.
            for (std::size_t i = 0; i < b.from.size(); ++i) {
                const TableRef& ref = b.from[i];
                switch (ref.join) {
                case TableRef::Join::Comma:
                    from += (i ? ", " : "");
                    break;
                case TableRef::Join::Inner:
                    from += " JOIN ";
                    break;
                case TableRef::Join::Left:
                    from += " LEFT JOIN ";
                    break;
                case TableRef::Join::Right:
                    from += " RIGHT JOIN ";
                    break;
                case TableRef::Join::Full:
                    from += " FULL JOIN ";
                    break;
                case TableRef::Join::Cross:
                    from += " CROSS JOIN ";
                    break;
                }
                from += scope.sources[i].sql;
                if (ref.on)
                    from += " ON " + expr(*ref.on, scope).text;
            }
            // WHERE alone gets the (+) permission here; with no (+) marks the plan is empty, so
            // any marks accepted here were already seen by the planner.
            if (b.where) {
                MarksAllowed marks(*this, true);
                where = expr(*b.where, scope).text;
            }
        }

        std::string out = std::string("SELECT ") + (b.distinct ? "DISTINCT " : "") + items + " FROM " + from;
        if (!where.empty())
            out += " WHERE " + where;
        if (!b.groupBy.empty()) {
            out += " GROUP BY ";
            // GROUP BY keys get the same 15-digit rounding as select items, so a computed numeric
            // key and the select item repeating it print identical SQL.
            for (std::size_t i = 0; i < b.groupBy.size(); ++i)
                out += (i ? ", " : "") + decimalNoiseRemoved(*b.groupBy[i], expr(*b.groupBy[i], scope)).text;
        }
        // HAVING is translated without the (+) permission, so a marked column there raises
        // ORA-30563.
        if (b.having)
            out += " HAVING " + expr(*b.having, scope).text;
        // A single block's ORDER BY matches output names first and then the block's own sources.
        if (orderBy && !orderBy->empty())
            out += " ORDER BY " + orderItems(*orderBy, scope, &columns);
        if (!m_rownumLimit.empty()) {
            // ROWNUM counts the rows WHERE keeps, before grouping, aggregates and sorting: a
            // LIMIT can stand for it only where none of these follow in the same block.
            if (b.distinct || !b.groupBy.empty() || b.having || (orderBy && !orderBy->empty()) ||
                std::any_of(b.items.begin(), b.items.end(),
                            [](const SelectItem& i) { return i.expr && hasAggregate(*i.expr); }))
                unsupported("ROWNUM in a query block with DISTINCT, GROUP BY, an aggregate or ORDER BY "
                            "(filter in an inner query, sort in the outer one)");
            // For example, "ROWNUM < 5" gives LIMIT (5) - 1, "ROWNUM <= :n" gives LIMIT :n, and
            // "ROWNUM = 1" gives LIMIT 1.
            out += " LIMIT " + m_rownumLimit;
        }
        return out;
    }

    // Only an unquoted one-part name counts; a quoted "ROWNUM" or a qualified name is treated as
    // an ordinary column.
    static bool isRownum(const Expr& e)
    {
        return e.kind == Expr::Kind::Column && e.parts.size() == 1 && !e.parts[0].quoted &&
               e.parts[0].oracle() == "ROWNUM";
    }

    // Any function with OVER counts, and so does one of the five aggregate names anywhere in the
    // arguments; ROUND(SUM(x)) is true. Subqueries are not searched, since only args are walked.
    static bool hasAggregate(const Expr& e)
    {
        if (e.kind == Expr::Kind::Function && e.parts.size() == 1 && !e.parts[0].quoted) {
            const std::string n = e.parts[0].oracle();
            if (e.over || n == "COUNT" || n == "SUM" || n == "AVG" || n == "MIN" || n == "MAX")
                return true;
        }
        return std::any_of(e.args.begin(), e.args.end(), [](const auto& a) { return a && hasAggregate(*a); });
    }

    // "ROWNUM <= n", "ROWNUM < n" and "ROWNUM = n" (also written the other way round) as a
    // top-level term of WHERE: the term becomes a test of the first row (so "ROWNUM < 1" and
    // "ROWNUM = 2" keep nothing, as in Oracle) and the block gets a LIMIT.
    class RownumFilter
    {
    public:
        // The enclosing block's terms and limit are moved aside, so a subquery in this block's
        // WHERE or select items gets its own. The destructor moves them back, also when an
        // exception leaves the block. The clears follow because a moved-from map or string has
        // unspecified contents.
        RownumFilter(Translator& t, const SelectBlock& b)
            : m_t(t), m_savedTerms(std::move(t.m_rownumTerms)), m_savedLimit(std::move(t.m_rownumLimit))
        {
            t.m_rownumTerms.clear();
            t.m_rownumLimit.clear();
            if (b.where)
                collect(*b.where);
        }
        ~RownumFilter()
        {
            m_t.m_rownumTerms = std::move(m_savedTerms);
            m_t.m_rownumLimit = std::move(m_savedLimit);
        }
        RownumFilter(const RownumFilter&) = delete;
        RownumFilter& operator=(const RownumFilter&) = delete;

    private:
        void collect(const Expr& where)
        {
            // A chain of AND is one node (however long); a parenthesised one inside it is a term.
            if (where.kind == Expr::Kind::Binary && where.text == "AND" && !where.parenthesized) {
                for (const auto& term : where.args)
                    collectTerm(*term);
            } else {
                collectTerm(where);
            }
        }

        // Only a two-operand comparison whose other side is a numeric literal or a bind variable
        // qualifies. With ROWNUM on the right the operator is mirrored: "5 >= ROWNUM" reads as
        // "ROWNUM <= 5". "5 <= ROWNUM" mirrors to an empty operator and is not collected. Other
        // operators are skipped.
        void collectTerm(const Expr& e)
        {
            if (e.kind != Expr::Kind::Binary || e.args.size() != 2)
                return;
            std::string op = e.text;
            const Expr* bound = nullptr;
            if (isRownum(*e.args[0])) {
                bound = e.args[1].get();
            } else if (isRownum(*e.args[1])) {
                bound = e.args[0].get();
                op = op == ">=" ? "<=" : op == ">" ? "<" : op == "=" ? "=" : std::string();
            }
            const bool constant =
                bound &&
                (bound->kind == Expr::Kind::Param ||
                 (bound->kind == Expr::Kind::Literal && bound->literalKind == Expr::LiteralKind::Number));
            if (!constant || (op != "<=" && op != "<" && op != "="))
                return;
            // Only one ROWNUM term per block can be turned into a LIMIT; a second qualifying term
            // is refused.
            if (!m_t.m_rownumLimit.empty())
                m_t.unsupported("more than one ROWNUM condition in a query block");
            const std::string n = bound->text;
            // The term is keyed by its node address, and binary() prints this text in place of the
            // comparison. "(1 op n)" tests the first row: "ROWNUM = 2" becomes "(1 = 2)", which is
            // false, so no row passes, while "ROWNUM <= 3" becomes "(1 <= 3)" and the LIMIT does
            // the work.
            m_t.m_rownumTerms[&e] = "(1 " + op + " " + n + ")";
            m_t.m_rownumLimit = op == "<=" ? n : op == "<" ? "(" + n + ") - 1" : "1";
        }

        Translator& m_t;
        std::map<const Expr*, std::string> m_savedTerms;
        std::string m_savedLimit;
    };

    // With GROUP BY, every select item is built from GROUP BY expressions, aggregates, constants
    // and bind variables (ORA-00979 otherwise). Expressions match by their text (letter case
    // and blanks aside) or, for columns, by the column they name; analytic functions and
    // subqueries are left to the database.
    void requireGroupedItems(const SelectBlock& b, const Scope& scope) const
    {
        if (b.groupBy.empty())
            return;
        // Keys are compared as normalized text, so "a+b" and "(A + B)" match.
        std::vector<std::string> keys;
        for (const auto& g : b.groupBy)
            keys.push_back(normalizedText(*g));
        // Star items are skipped here; they are checked only as SQLite checks them.
        for (const SelectItem& item : b.items)
            if (!item.star)
                requireGrouped(*item.expr, b, scope, keys);
    }

    // A whole-expression match against a key ends the check; otherwise the arguments are checked
    // one by one. For example, with GROUP BY a + b, the item (a + b) * 2 normalizes to "(A+B)*2",
    // which is no key; it is a Binary, so its first operand normalizes to "A+B" and matches, and 2
    // is a literal.
    void requireGrouped(const Expr& e, const SelectBlock& b, const Scope& scope,
                        const std::vector<std::string>& keys) const
    {
        if (std::find(keys.begin(), keys.end(), normalizedText(e)) != keys.end())
            return;
        switch (e.kind) {
        case Expr::Kind::Literal:
        case Expr::Kind::Param:
        case Expr::Kind::Subquery:
        case Expr::Kind::Exists:
        case Expr::Kind::InQuery:
            return;
        // Grouped columns match by resolved identity: same scope, source and catalog column, so
        // "t.x" in the select list matches "x" in GROUP BY. Names that resolve nowhere or in an
        // outer block pass.
        case Expr::Kind::Column: {
            const auto r = resolve(e.parts, scope);
            if (!r || r->scope != &scope)
                return; // a pseudo-column, a routine, or a column of an outer query: one value here
            for (const auto& g : b.groupBy) {
                if (g->kind != Expr::Kind::Column)
                    continue;
                const auto k = resolve(g->parts, scope);
                if (k && k->scope == r->scope && k->source == r->source && k->column == r->column)
                    return;
            }
            oracleError("ORA-00979: not a GROUP BY expression");
        }
        // Aggregates and analytic functions end the check, with no look inside them. Any other
        // function, including a quoted or dotted routine name, falls through to checking its
        // arguments, so UPPER(name) needs name grouped.
        case Expr::Kind::Function: {
            const bool builtin = e.parts.size() == 1 && !e.parts[0].quoted;
            const std::string name = builtin ? e.parts[0].oracle() : std::string();
            if (e.over || name == "COUNT" || name == "SUM" || name == "AVG" || name == "MIN" || name == "MAX")
                return;
            break;
        }
        default:
            break;
        }
        for (const auto& a : e.args)
            if (a)
                requireGrouped(*a, b, scope, keys);
    }

    // The text of an expression as written, upper case outside quotes, without blanks and
    // without parentheses around the whole.
    std::string normalizedText(const Expr& e) const
    {
        std::string text = derivedName(e);
        // Strips outer parentheses only while they enclose the whole text. "((A+B))" becomes
        // "A+B", but "(A)+(B)" stays, since the depth returns to zero before the last character.
        while (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
            int depth = 0;
            bool enclosing = true;
            for (std::size_t i = 0; i + 1 < text.size(); ++i) {
                depth += text[i] == '(' ? 1 : text[i] == ')' ? -1 : 0;
                if (depth == 0) {
                    enclosing = false;
                    break;
                }
            }
            if (!enclosing)
                break;
            text = text.substr(1, text.size() - 2);
        }
        return text;
    }

    // Oracle sorts NULL as the largest value: last ascending, first descending.
    std::string orderItems(const std::vector<OrderItem>& items, const Scope& scope,
                           const std::vector<OutColumn>* columns)
    {
        std::string out;
        for (std::size_t i = 0; i < items.size(); ++i) {
            const OrderItem& item = items[i];
            std::string text;
            const Expr& e = *item.expr;
            // A bare name equal to an output column's name prints as that output name, so ORDER BY
            // can use a select alias. Every other item is translated in the given scope. For OVER
            // ordering columns is null, and names resolve only as columns.
            if (e.kind == Expr::Kind::Column && e.parts.size() == 1 && columns &&
                std::any_of(columns->begin(), columns->end(),
                            [&](const OutColumn& c) { return c.name == e.parts[0].oracle(); }))
                text = quoteName(e.parts[0].oracle());
            else
                text = expr(e, scope).text;
            // Without an explicit NULLS clause, NULLs follow the direction: ascending gives NULLS
            // LAST and DESC gives NULLS FIRST. An explicit NULLS FIRST or LAST wins.
            const bool nullsFirst = item.nullsFirst.value_or(item.descending);
            out += (i ? ", " : "") + text + (item.descending ? " DESC" : "") +
                   (nullsFirst ? " NULLS FIRST" : " NULLS LAST");
        }
        return out;
    }

    void starColumns(const Source& s, std::string& items, std::vector<OutColumn>& columns) const
    {
        // Expanding * needs the column list, so a catalog table without a connection is refused
        // here.
        if (!s.columnsKnown)
            unsupported("* over " + (s.tableName.empty() ? s.alias : s.tableName) +
                        " without the table's columns (no connection to read them from)");
        for (const CatalogColumn& c : s.columns) {
            // Each column is qualified by the source's printed qualifier and aliased to its bare
            // name, so SQL stays unambiguous when two sources share a column name while the output
            // keeps Oracle's names.
            items += (items.empty() ? "" : ", ") + quoteName(s.sqlAlias) + "." + quoteName(c.name) + " AS " +
                     quoteName(c.name);
            columns.push_back({c.name, c.type, true});
        }
    }

    void selectItem(const SelectItem& item, const Scope& scope, std::string& items,
                    std::vector<OutColumn>& columns)
    {
        // A bare * expands every FROM item in FROM order.
        if (item.star && item.starQualifier.empty()) {
            for (const Source& s : scope.sources)
                starColumns(s, items, columns);
            return;
        }
        if (item.star) {
            const Source* found = nullptr;
            // A one-part qualifier matches an alias or an unaliased table's name. A two-part one
            // matches SCHEMA.TABLE only for a source without an explicit alias. If several sources
            // match, the last one found is used.
            for (const Source& s : scope.sources) {
                if (item.starQualifier.size() == 1 && s.alias == item.starQualifier[0].oracle())
                    found = &s;
                else if (item.starQualifier.size() == 2 && !s.explicitAlias &&
                         s.tableName == item.starQualifier[0].oracle() + "." + item.starQualifier[1].oracle())
                    found = &s;
            }
            if (!found)
                oracleError("ORA-00904: invalid identifier");
            starColumns(*found, items, columns);
            return;
        }
        const Expr& e = *item.expr;
        const TypedSql sql = decimalNoiseRemoved(e, expr(e, scope));
        OutColumn c;
        c.type = sql.type;
        // The output name is the alias if given, else a resolved column's (or ROWID's) last part,
        // else the expression's text as Oracle derives it. For example, unaliased "e.salary * 12"
        // is named "E.SALARY*12".
        if (item.alias) {
            c.name = item.alias->oracle();
        } else if (e.kind == Expr::Kind::Column && (resolve(e.parts, scope) || isRowid(e))) {
            c.name = e.parts.back().oracle();
        } else {
            c.name = derivedName(e);
        }
        // A stored column: the driver reads its declared type. Columns of inline views carry the
        // type inferred here, since SQLite declares none for computed ones.
        if (e.kind == Expr::Kind::Column) {
            const auto r = resolve(e.parts, scope);
            // Only a column of a catalog table or DUAL is plain; a column of an inline view has an
            // empty tableName and keeps its inferred type as the hint.
            c.plain = r && !r->scope->sources[r->source].tableName.empty();
        }
        items += (items.empty() ? "" : ", ") + sql.text + " AS " + quoteName(c.name);
        columns.push_back(c);
    }

    // Oracle names an unnamed expression after its text: unquoted parts upper case, no blanks.
    std::string derivedName(const Expr& e) const
    {
        // begin and end are offsets of the expression in the original SQL text. Quoted parts are
        // copied unchanged, blanks and case included: "nvl(x, 'a b')" becomes "NVL(X,'a b')".
        const std::string text = m_sql.substr(e.begin, e.end - e.begin);
        std::string out;
        char quote = 0;
        for (char c : text) {
            if (quote) {
                out += c;
                if (c == quote)
                    quote = 0;
            } else if (c == '\'' || c == '"') {
                quote = c;
                out += c;
            } else if (!std::isspace(static_cast<unsigned char>(c))) {
                out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            }
        }
        return out;
    }

    // ---- names
    std::optional<Resolved> resolve(const std::vector<Name>& parts, const Scope& scope) const
    {
        // The innermost scope is searched first, so a name in this block shadows one in an
        // enclosing block. An ambiguity or an unknown qualified column throws at once and does not
        // fall back outward.
        for (const Scope* s = &scope; s; s = s->parent) {
            if (auto r = resolveIn(parts, *s))
                return r;
        }
        return std::nullopt;
    }

    std::optional<Resolved> resolveIn(const std::vector<Name>& parts, const Scope& scope) const
    {
        // ROWID never resolves as a stored column; column() handles it through rowid() before
        // calling resolve.
        if (!parts.back().quoted && parts.back().oracle() == "ROWID")
            return std::nullopt; // a pseudo-column, not a stored one: see rowid()
        const std::string column = parts.back().oracle();
        const bool quoted = parts.back().quoted;
        // A source with known columns must hold the name, or ORA-00904 names alias.column. With
        // unknown columns the name is taken as written, with type Unknown.
        auto resolvedAt = [&](std::size_t i) -> std::optional<Resolved> {
            const Source& s = scope.sources[i];
            Resolved r{&scope, i, column, SqlType::Unknown};
            if (s.columnsKnown) {
                const auto c = findColumn(s, column, quoted);
                if (!c)
                    oracleError("ORA-00904: " + quoteName(s.alias) + "." + quoteName(column) +
                                ": invalid identifier");
                r.column = c->name;
                r.type = c->type;
            }
            return r;
        };
        // A bare name is looked up only in sources whose columns are known. A second hit raises
        // ORA-00918; no hit returns nullopt, so resolve() tries the enclosing block.
        if (parts.size() == 1) {
            std::optional<std::size_t> hit;
            for (std::size_t i = 0; i < scope.sources.size(); ++i) {
                if (scope.sources[i].columnsKnown && findColumn(scope.sources[i], column, quoted)) {
                    if (hit)
                        oracleError("ORA-00918: column ambiguously defined");
                    hit = i;
                }
            }
            if (hit)
                return resolvedAt(*hit);
            return std::nullopt;
        }
        // A qualifier is compared with the aliases; for an unaliased table the alias is the table
        // name. Two sources with the same alias make a qualified name ambiguous (ORA-00918).
        if (parts.size() == 2) {
            const std::string qualifier = parts[0].oracle();
            std::optional<std::size_t> hit;
            for (std::size_t i = 0; i < scope.sources.size(); ++i) {
                if (scope.sources[i].alias == qualifier) {
                    if (hit)
                        oracleError("ORA-00918: column ambiguously defined");
                    hit = i;
                }
            }
            if (hit)
                return resolvedAt(*hit);
            return std::nullopt;
        }
        // SCHEMA.TABLE.COLUMN matches only a source without an explicit alias; the first such
        // source wins.
        if (parts.size() == 3) {
            const std::string table = parts[0].oracle() + "." + parts[1].oracle();
            for (std::size_t i = 0; i < scope.sources.size(); ++i)
                if (!scope.sources[i].explicitAlias && scope.sources[i].tableName == table)
                    return resolvedAt(i);
        }
        return std::nullopt;
    }

    // A one-part name gets the ZARNO schema; the parts are then joined and quoted as one name.
    // ["F"] becomes "ZARNO.F" and ["PKG", "F"] becomes "PKG.F".
    std::string routineName(const std::vector<Name>& parts) const
    {
        std::string name = parts.size() == 1 ? "ZARNO" : "";
        for (const Name& p : parts)
            name += (name.empty() ? "" : ".") + p.oracle();
        return quoteName(name);
    }

    // Arguments are translated in the given scope, or in an empty one for a CALL statement. They
    // are passed as translated, with no type conversion.
    std::string routineCall(const Expr& e, const Scope* scope)
    {
        Scope empty;
        const Scope& s = scope ? *scope : empty;
        std::string out = routineName(e.parts) + "(";
        for (std::size_t i = 0; i < e.args.size(); ++i)
            out += (i ? ", " : "") + expr(*e.args[i], s).text;
        return out + ")";
    }

    // Every source of the block and of the blocks around it has a known column list: a name
    // none of them holds is no column at all.
    static bool allColumnsKnown(const Scope& scope)
    {
        for (const Scope* s = &scope; s; s = s->parent)
            for (const Source& source : s->sources)
                if (!source.columnsKnown)
                    return false;
        return true;
    }

    // ROWID bare or with one qualifier, unquoted; a quoted "ROWID" is an ordinary column.
    static bool isRowid(const Expr& e)
    {
        return !e.parts.empty() && e.parts.size() <= 2 && !e.parts.back().quoted &&
               e.parts.back().oracle() == "ROWID";
    }

    // ROWID, bare or qualified by a table's alias, is SQLite's own row id of that table, as text.
    std::optional<TypedSql> rowid(const Expr& e, const Scope& scope)
    {
        if (!isRowid(e))
            return std::nullopt;
        // The innermost scope with a matching source wins. A bare ROWID over two or more sources
        // of one block raises ORA-00918. If no scope matches, nullopt sends column() on to its
        // other cases.
        for (const Scope* s = &scope; s; s = s->parent) {
            std::vector<const Source*> candidates;
            for (const Source& source : s->sources)
                if (e.parts.size() == 1 || source.alias == e.parts[0].oracle())
                    candidates.push_back(&source);
            if (candidates.empty())
                continue;
            if (candidates.size() > 1)
                oracleError("ORA-00918: column ambiguously defined");
            if (candidates[0]->tableName.empty())
                unsupported("ROWID of an inline view");
            return TypedSql{"CAST(" + quoteName(candidates[0]->sqlAlias) + ".rowid AS TEXT)", SqlType::Text};
        }
        return std::nullopt;
    }

    // The order matters. The (+) check comes first. ROWID comes before resolve, which refuses it.
    // A ROWNUM that reached this point was not turned into a LIMIT. Catalog columns are tried
    // before the pseudo-columns, so a table column named USER or SYSDATE takes precedence over
    // them.
    TypedSql column(const Expr& e, const Scope& scope)
    {
        if (e.outerMark && !m_marksAllowed)
            oracleError("ORA-30563: outer join operator (+) is not allowed here");
        if (auto r = rowid(e, scope))
            return *r;
        if (isRownum(e))
            unsupported("ROWNUM other than in \"WHERE ROWNUM <= n\", \"ROWNUM < n\" or \"ROWNUM = 1\"");
        if (auto r = resolve(e.parts, scope)) {
            const Source& s = r->scope->sources[r->source];
            return {quoteName(s.sqlAlias) + "." + quoteName(r->column), r->type};
        }
        if (e.parts.size() == 1 && !e.parts[0].quoted) {
            const std::string name = e.parts[0].oracle();
            if (name == "USER")
                return {quoteName("SYS.USER") + "()", SqlType::Text};
            if (name == "SYSDATE")
                // A subquery without correlation runs once: one clock value for the whole statement.
                return {"(SELECT " + quoteName("SYS.SYSDATE") + "())", SqlType::Date};
            if (name == "SYSTIMESTAMP" || name == "CURRENT_TIMESTAMP" || name == "UID")
                unsupported("pseudo-column " + name);
        }
        // A quoted bare name that matches nothing is an error only when every source up the scope
        // chain has known columns; otherwise it could belong to a table whose columns are unknown.
        if (e.parts.size() == 1 && e.parts[0].quoted && allColumnsKnown(scope))
            oracleError("ORA-00904: " + quoteName(e.parts[0].oracle()) + ": invalid identifier");
        // An unresolved unquoted bare name is printed quoted and left for SQLite to resolve.
        if (e.parts.size() == 1)
            return {quoteName(e.parts[0].oracle()), SqlType::Unknown};
        // A dotted name that is no column: a routine called without parentheses.
        return {routineName(e.parts) + "()", SqlType::Unknown};
    }

    // ---- expressions
    TypedSql expr(const Expr& e, const Scope& scope)
    {
        switch (e.kind) {
        case Expr::Kind::Literal:
            return literal(e);
        case Expr::Kind::Column:
            return column(e, scope);
        case Expr::Kind::Param:
            // The bind variable is printed as written; its type comes from the types given to the
            // constructor.
            return {e.text, bindType(e.text)};
        case Expr::Kind::Unary: {
            TypedSql a = expr(*e.args[0], scope);
            // NOT yields a condition of Unknown type. A sign applied to text converts the operand
            // to a number first, so -'5' negates a number.
            if (e.text == "NOT")
                return {"(NOT " + a.text + ")", SqlType::Unknown};
            if (a.type == SqlType::Text)
                a = convertTo(a, SqlType::Number);
            return {"(" + e.text + a.text + ")", a.type};
        }
        case Expr::Kind::Binary:
            return binary(e, scope);
        case Expr::Kind::Function:
            return function(e, scope);
        case Expr::Kind::Case:
            return caseExpr(e, scope);
        // The subquery gets this scope as parent, so it can correlate with the current block.
        case Expr::Kind::Subquery: {
            std::vector<OutColumn> columns;
            const std::string sql = query(*e.query, &scope, columns);
            // The only result column a scalar subquery may have; it must have exactly one.
            if (columns.size() != 1)
                oracleError("ORA-00913: too many values");
            // SQLite would take the first row; Oracle refuses a second one.
            return {"(SELECT CASE WHEN COUNT(*) > 1 THEN ora_error(" +
                        quoteText("ORA-01427: single-row subquery returns more than one row") +
                        ") ELSE MAX(" + quoteName(columns[0].name) + ") END FROM (SELECT * FROM (" + sql +
                        ") LIMIT 2))",
                    columns[0].type};
        }
        // EXISTS ignores the subquery's columns; only whether rows come back matters.
        case Expr::Kind::Exists: {
            std::vector<OutColumn> columns;
            return {"EXISTS (" + query(*e.query, &scope, columns) + ")", SqlType::Unknown};
        }
        // Each list item is harmonized with the left operand in turn; harmonize takes both by
        // reference, so the left operand may carry earlier adjustments into later items.
        case Expr::Kind::InList: {
            TypedSql left = expr(*e.args[0], scope);
            std::vector<TypedSql> items;
            for (std::size_t i = 1; i < e.args.size(); ++i) {
                TypedSql item = expr(*e.args[i], scope);
                harmonize(left, item);
                items.push_back(item);
            }
            std::string out = "(" + left.text + (e.negated ? " NOT IN (" : " IN (");
            for (std::size_t i = 0; i < items.size(); ++i)
                out += (i ? ", " : "") + items[i].text;
            return {out + "))", SqlType::Unknown};
        }
        // The subquery is printed unchanged inside IN; its columns are not compared with the left
        // operand.
        case Expr::Kind::InQuery: {
            const TypedSql left = expr(*e.args[0], scope);
            std::vector<OutColumn> columns;
            const std::string sql = query(*e.query, &scope, columns);
            return {"(" + left.text + (e.negated ? " NOT IN (" : " IN (") + sql + "))", SqlType::Unknown};
        }
        // Both bounds are harmonized against the value, then each side that is a computed number
        // is rounded to 15 digits, as in comparisons.
        case Expr::Kind::Between: {
            TypedSql v = expr(*e.args[0], scope);
            TypedSql low = expr(*e.args[1], scope);
            TypedSql high = expr(*e.args[2], scope);
            harmonize(v, low);
            harmonize(v, high);
            v = decimalNoiseRemoved(*e.args[0], v);
            low = decimalNoiseRemoved(*e.args[1], low);
            high = decimalNoiseRemoved(*e.args[2], high);
            return {"(" + v.text + (e.negated ? " NOT BETWEEN " : " BETWEEN ") + low.text + " AND " +
                        high.text + ")",
                    SqlType::Unknown};
        }
        // The value is passed as a text argument to ora_like, followed by the pattern and the
        // ESCAPE character if present. NOT LIKE wraps the call in NOT.
        case Expr::Kind::Like: {
            std::string out = "ora_like(" + asTextArgument(expr(*e.args[0], scope)).text + ", " +
                              expr(*e.args[1], scope).text;
            if (e.args.size() > 2)
                out += ", " + expr(*e.args[2], scope).text;
            out += ")";
            return {e.negated ? "(NOT " + out + ")" : out, SqlType::Unknown};
        }
        case Expr::Kind::IsNull:
            return {"(" + expr(*e.args[0], scope).text + (e.negated ? " IS NOT NULL)" : " IS NULL)"),
                    SqlType::Unknown};
        }
        return {};
    }

    TypedSql literal(const Expr& e) const
    {
        switch (e.literalKind) {
        case Expr::LiteralKind::Number: {
            // A numeral with no point or exponent is Integer: "10" is Integer, while "1.5" and
            // "1e3" are Number.
            const bool integral = e.text.find_first_of(".eE") == std::string::npos;
            return {e.text, integral ? SqlType::Integer : SqlType::Number};
        }
        case Expr::LiteralKind::String:
            if (e.text.empty())
                return {"NULL", SqlType::Null}; // Oracle has no empty string
            return {quoteText(e.text), SqlType::Text};
        case Expr::LiteralKind::Null:
            return {"NULL", SqlType::Null};
        }
        return {};
    }

    // Joins the terms the join planner returns with AND. A short list stays flat and a long one is
    // balanced (see chained).
    std::string conditionList(const std::vector<const Expr*>& terms, const Scope& scope)
    {
        std::vector<std::string> operands;
        operands.reserve(terms.size());
        for (const Expr* term : terms)
            operands.push_back(expr(*term, scope).text);
        return chained(std::move(operands), "AND", false);
    }

    // SQLite nests "a AND b AND c ..." one level per operand and refuses a tree deeper than 1,000
    // levels. Short chains keep their usual form (each pair enclosed, or plain when `enclosed` is
    // false); long ones are written as balanced pairs, a few levels deep for any length.
    static std::string chained(std::vector<std::string> operands, const std::string& op, bool enclosed)
    {
        // For example, 100 operands pair up as 50, 25, 13, 7, 4, 2 and 1, so the tree is seven
        // levels deep; an odd operand out is carried up unpaired. A short chain of a, b and c with
        // enclosed true prints "((a AND b) AND c)".
        constexpr std::size_t kShortChain = 64;
        const std::string glue = " " + op + " ";
        if (operands.empty())
            return {};
        if (operands.size() <= kShortChain) {
            std::string out = std::move(operands[0]);
            for (std::size_t i = 1; i < operands.size(); ++i)
                out = enclosed ? "(" + out + glue + operands[i] + ")" : out + glue + operands[i];
            return out;
        }
        while (operands.size() > 1) {
            std::vector<std::string> paired;
            paired.reserve(operands.size() / 2 + 1);
            for (std::size_t i = 0; i < operands.size(); i += 2)
                paired.push_back(i + 1 < operands.size() ? "(" + operands[i] + glue + operands[i + 1] + ")"
                                                         : std::move(operands[i]));
            operands = std::move(paired);
        }
        return std::move(operands[0]);
    }

    void concatOperands(const Expr& e, const Scope& scope, std::vector<std::string>& out)
    {
        // Only an unparenthesised || chain is flattened. A parenthesised one becomes its own
        // nested ora_concat through expr(). Every operand is passed as a text argument.
        if (e.kind == Expr::Kind::Binary && e.text == "||" && !e.parenthesized) {
            concatOperands(*e.args[0], scope, out);
            concatOperands(*e.args[1], scope, out);
            return;
        }
        out.push_back(asTextArgument(expr(e, scope)).text);
    }

    TypedSql binary(const Expr& e, const Scope& scope)
    {
        // A ROWNUM term that RownumFilter collected prints as its precomputed first-row test.
        if (const auto it = m_rownumTerms.find(&e); it != m_rownumTerms.end())
            return {it->second, SqlType::Unknown};
        const std::string& op = e.text;
        if (op == "||") {
            std::vector<std::string> operands;
            concatOperands(*e.args[0], scope, operands);
            concatOperands(*e.args[1], scope, operands);
            std::string out = "ora_concat(";
            for (std::size_t i = 0; i < operands.size(); ++i)
                out += (i ? ", " : "") + operands[i];
            return {out + ")", SqlType::Text};
        }
        // AND and OR arrive as one node with any number of operands and print enclosed, balanced
        // for long chains.
        if (op == "AND" || op == "OR") {
            std::vector<std::string> operands;
            operands.reserve(e.args.size());
            for (const auto& operand : e.args)
                operands.push_back(expr(*operand, scope).text);
            return {chained(std::move(operands), op, true), SqlType::Unknown};
        }
        TypedSql a = expr(*e.args[0], scope);
        TypedSql b = expr(*e.args[1], scope);
        if (op == "=" || op == "<>" || op == "<" || op == ">" || op == "<=" || op == ">=") {
            // Only two non-empty text literals are trimmed; a column or a bind variable compared
            // with a literal keeps its blanks.
            if (isTextLiteral(*e.args[0]) && isTextLiteral(*e.args[1])) {
                // Two text literals compare with blanks padded: 'a' = 'a  '.
                a.text = quoteText(withoutTrailingBlanks(e.args[0]->text));
                b.text = quoteText(withoutTrailingBlanks(e.args[1]->text));
            }
            // Harmonizing comes before the 15-digit rounding, so the rounding applies to the
            // operands' harmonized types.
            harmonize(a, b);
            a = decimalNoiseRemoved(*e.args[0], a);
            b = decimalNoiseRemoved(*e.args[1], b);
            return {"(" + a.text + " " + op + " " + b.text + ")", SqlType::Unknown};
        }
        // Arithmetic: text operands are numbers to Oracle.
        if (a.type == SqlType::Text)
            a = convertTo(a, SqlType::Number);
        if (b.type == SqlType::Text)
            b = convertTo(b, SqlType::Number);
        if (op == "+" || op == "-") {
            // DATE minus DATE is a number (a day count in Oracle). DATE plus or minus a number
            // stays a DATE and goes through ora_whole_seconds. A DATE on both sides of + takes the
            // second branch.
            const bool dateA = a.type == SqlType::Date, dateB = b.type == SqlType::Date;
            if (dateA && dateB && op == "-")
                return {"(" + a.text + " - " + b.text + ")", SqlType::Number};
            if (dateA || dateB)
                return {"ora_whole_seconds(" + a.text + " " + op + " " + b.text + ")", SqlType::Date};
            // The result is Integer only when both sides are Integer: 2 + 3 is Integer, while 2 +
            // 1.5, or anything with an Unknown bind variable, is Number.
            const SqlType t =
                a.type == SqlType::Integer && b.type == SqlType::Integer ? SqlType::Integer : SqlType::Number;
            return {"(" + a.text + " " + op + " " + b.text + ")", t};
        }
        if (op == "*") {
            const SqlType t =
                a.type == SqlType::Integer && b.type == SqlType::Integer ? SqlType::Integer : SqlType::Number;
            return {"(" + a.text + " * " + b.text + ")", t};
        }
        if (op == "/") // SQLite divides integers as integers and by zero into NULL; Oracle does neither
            return {"(" + a.text + " * 1.0 / ora_nonzero(" + b.text + "))", SqlType::Number};
        // Any other binary operator reaching this point is refused.
        unsupported("operator " + op);
    }

    // A number computed here (not a stored column, a literal or a bind variable) rounded to 15
    // significant digits: SQLite computes in binary, Oracle in decimal.
    static TypedSql decimalNoiseRemoved(const Expr& e, const TypedSql& value)
    {
        const bool computed =
            e.kind != Expr::Kind::Column && e.kind != Expr::Kind::Literal && e.kind != Expr::Kind::Param;
        // Only a Number type is wrapped: a computed Integer, a stored column and a literal print
        // unchanged. SUM(price) * 1.1 becomes ora_number15(...).
        if (value.type != SqlType::Number || !computed)
            return value;
        return {"ora_number15(" + value.text + ")", SqlType::Number};
    }

    // Oracle's groups of data types: results of CASE and the columns of UNION must share one.
    static const char* typeGroup(SqlType type)
    {
        // Integer and Number share one group, so 1 and 1.5 may meet in UNION or CASE.
        switch (type) {
        case SqlType::Text:
            return "CHAR";
        case SqlType::Number:
        case SqlType::Integer:
            return "NUMBER";
        case SqlType::Date:
            return "DATE";
        default:
            return nullptr; // NULL, or known only when the statement runs (a bind variable)
        }
    }

    // CASE results of different type groups: ORA-00932 (NULL and bind variables go with any).
    void requireOneTypeGroup(const std::vector<SqlType>& types) const
    {
        // The first result with a group sets the expected group. For example, THEN 'a' ELSE 1
        // raises "expected CHAR got NUMBER"; NULL results are skipped.
        const char* expected = nullptr;
        for (SqlType t : types) {
            const char* group = typeGroup(t);
            if (!group)
                continue;
            if (!expected)
                expected = group;
            else if (std::string(group) != expected)
                oracleError(std::string("ORA-00932: inconsistent datatypes: expected ") + expected + " got " +
                            group);
        }
    }

    static bool isTextLiteral(const Expr& e)
    {
        // The empty literal is excluded because it translates to NULL.
        return e.kind == Expr::Kind::Literal && e.literalKind == Expr::LiteralKind::String && !e.text.empty();
    }

    static std::string withoutTrailingBlanks(std::string text)
    {
        // Only spaces are trimmed, not tabs or other blanks.
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        return text;
    }

    // args hold an optional operand, then WHEN/THEN pairs, then an optional ELSE. The first result
    // that is not NULL fixes the type, and every result is converted to it. CASE WHEN c THEN NULL
    // ELSE 5 END has type Integer; if all results are NULL the type is Unknown.
    TypedSql caseExpr(const Expr& e, const Scope& scope)
    {
        std::string out = "CASE";
        std::size_t i = 0;
        if (e.hasOperand)
            out += " " + expr(*e.args[i++], scope).text;
        const std::size_t whenEnd = e.args.size() - (e.hasElse ? 1 : 0);
        SqlType type = SqlType::Null;
        std::vector<std::pair<std::string, TypedSql>> branches;
        for (; i + 1 < whenEnd + 1 && i < whenEnd; i += 2) {
            const std::string when = expr(*e.args[i], scope).text;
            TypedSql then = expr(*e.args[i + 1], scope);
            if (type == SqlType::Null)
                type = then.type;
            branches.emplace_back(when, then);
        }
        std::optional<TypedSql> otherwise;
        if (e.hasElse) {
            otherwise = expr(*e.args.back(), scope);
            if (type == SqlType::Null)
                type = otherwise->type;
        }
        std::vector<SqlType> results;
        for (const auto& branch : branches)
            results.push_back(branch.second.type);
        if (otherwise)
            results.push_back(otherwise->type);
        requireOneTypeGroup(results);
        for (auto& [when, then] : branches)
            out += " WHEN " + when + " THEN " + asResultType(then, type).text;
        if (otherwise)
            out += " ELSE " + asResultType(*otherwise, type).text;
        return {out + " END", type == SqlType::Null ? SqlType::Unknown : type};
    }

    // The results of CASE and DECODE take the type of the first one.
    TypedSql function(const Expr& e, const Scope& scope)
    {
        // Only an unquoted one-part name can be a built-in; quoted or dotted names are always
        // routine calls.
        const bool builtin = e.parts.size() == 1 && !e.parts[0].quoted;
        const std::string name = builtin ? e.parts[0].oracle() : std::string();
        // The checks run in order: names on the refused list, CAST, unknown names as routines
        // (where OVER is refused), then OVER only on analytic built-ins. Arguments are translated
        // before the built-in table builds the result, with the OVER clause as text.
        if (builtin && OracleBuiltins::isUnsupported(name))
            unsupported("function " + name);
        if (builtin && name == "CAST")
            return cast(e, scope);
        if (!builtin || !OracleBuiltins::isKnown(name)) {
            if (e.over)
                unsupported("OVER () on the routine " + routineName(e.parts));
            return {routineCall(e, &scope), SqlType::Unknown};
        }
        if (e.over && !OracleBuiltins::isAnalytic(name))
            unsupported("OVER () on " + name);
        std::vector<TypedSql> args;
        for (const auto& a : e.args)
            args.push_back(expr(*a, scope));
        return OracleBuiltins::translate(name, e, std::move(args), window(e, scope), m_sql);
    }

    // CAST to NUMBER[(p[, s])] (rounded to the scale, none meaning any), VARCHAR2/CHAR/VARCHAR
    // (text as Oracle writes it) and DATE (text read with the session's date format).
    TypedSql cast(const Expr& e, const Scope& scope)
    {
        const TypedSql value = expr(*e.args[0], scope);
        const std::string& type = e.text;
        // NUMBER, INTEGER and INT refuse a DATE with ORA-00932; any value not already numeric goes
        // through ora_number.
        if (type == "NUMBER" || type == "INTEGER" || type == "INT") {
            if (value.type == SqlType::Date)
                oracleError("ORA-00932: inconsistent datatypes: expected NUMBER got DATE");
            const TypedSql number =
                isNumeric(value.type) ? value : TypedSql{"ora_number(" + value.text + ")", SqlType::Number};
            // args hold the value, then the precision and scale if given. INTEGER, INT and
            // NUMBER(p) round to 0 and become Integer. NUMBER(10, 2) becomes ora_round(..., 2) as
            // Number. A bare NUMBER is not rounded.
            std::string scale; // none: any scale
            if (type != "NUMBER" || e.args.size() == 2)
                scale = "0"; // INTEGER, NUMBER(p)
            else if (e.args.size() == 3)
                scale = e.args[2]->text; // NUMBER(p, s)
            if (scale.empty())
                return number;
            return {"ora_round(" + number.text + ", " + scale + ")",
                    scale == "0" ? SqlType::Integer : SqlType::Number};
        }
        // Text that is already of Text type is returned as produced by asTextArgument; any other
        // type is wrapped in ora_text.
        if (type == "VARCHAR2" || type == "VARCHAR" || type == "CHAR" || type == "NVARCHAR2") {
            const TypedSql text = asTextArgument(value);
            if (text.type == SqlType::Text)
                return text;
            return {"ora_text(" + text.text + ")", SqlType::Text};
        }
        // DATE refuses a number with ORA-00932, keeps a DATE unchanged and reads anything else
        // through ora_to_date.
        if (type == "DATE") {
            if (isNumeric(value.type))
                oracleError("ORA-00932: inconsistent datatypes: expected DATE got NUMBER");
            if (value.type == SqlType::Date)
                return value;
            return {"ora_to_date(" + value.text + ")", SqlType::Date};
        }
        // Any other target type is refused.
        unsupported("CAST to " + type);
    }

    // Returns empty text without OVER, or " OVER (...)" with PARTITION BY and ORDER BY translated
    // in the block's scope. OVER () with neither becomes " OVER ()".
    std::string window(const Expr& e, const Scope& scope)
    {
        if (!e.over)
            return {};
        std::string out = " OVER (";
        if (!e.over->partitionBy.empty()) {
            out += "PARTITION BY ";
            for (std::size_t i = 0; i < e.over->partitionBy.size(); ++i)
                out += (i ? ", " : "") + expr(*e.over->partitionBy[i], scope).text;
        }
        if (!e.over->orderBy.empty())
            out += std::string(e.over->partitionBy.empty() ? "" : " ") + "ORDER BY " +
                   orderItems(e.over->orderBy, scope, nullptr);
        return out + ")";
    }

    // (+) is allowed in the WHERE clause of the block being printed, nowhere else.
    class MarksAllowed
    {
    public:
        // The previous permission is saved and restored on destruction, so it also comes back
        // after an exception and nested blocks do not inherit the outer WHERE's permission.
        MarksAllowed(Translator& t, bool allowed) : m_t(t), m_saved(t.m_marksAllowed)
        {
            t.m_marksAllowed = allowed;
        }
        ~MarksAllowed() { m_t.m_marksAllowed = m_saved; }
        MarksAllowed(const MarksAllowed&) = delete;
        MarksAllowed& operator=(const MarksAllowed&) = delete;

    private:
        Translator& m_t;
        bool m_saved;
    };

    // The type of a bind variable ":NAME" as bound; Unknown when the caller did not say.
    SqlType bindType(const std::string& parameter) const
    {
        // A leading colon is dropped and the rest upper-cased, so ":from_dt" looks up "FROM_DT". A
        // name not bound with a recorded type gives Unknown.
        std::string name = parameter.substr(parameter.empty() || parameter[0] != ':' ? 0 : 1);
        for (char& c : name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const auto it = m_bindTypes.find(name);
        return it == m_bindTypes.end() ? SqlType::Unknown : it->second;
    }

    // A reference to the caller's SQL text. derivedName and the error messages read it, so it must
    // stay alive for the whole translation.
    const std::string& m_sql;
    std::map<std::string, SqlType> m_bindTypes;
    // Filled by RownumFilter for the current block and read by binary().
    std::map<const Expr*, std::string> m_rownumTerms; // of the block being printed
    // The LIMIT text for the current block; empty means no LIMIT is added.
    std::string m_rownumLimit;
    OracleCatalog m_catalog;
    // Numbers the generated qualifiers of unaliased inline views.
    int m_inlineViews = 0;
    // Starts false: (+) is refused unless a MarksAllowed(true) is active.
    bool m_marksAllowed = false;
};

} // namespace

// Each call builds a fresh Translator, so no state carries over between translations.
Translation OracleTranslator::translate(const std::string& sql, sqlite3* db, const BindTypes& binds)
{
    return Translator(sql, db, binds).run();
}

} // namespace zarno::db::oracle
