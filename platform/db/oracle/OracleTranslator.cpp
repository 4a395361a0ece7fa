#include "OracleTranslator.h"

#include "OracleFormat.h"
#include "OracleParser.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <set>

namespace zarno::db::oracle {

namespace {

enum class Type { Unknown, Null, Text, Number, Integer, Date };

bool isNumeric(Type t) { return t == Type::Number || t == Type::Integer; }

struct Sql
{
    std::string text;
    Type type = Type::Unknown;
};

struct Column
{
    std::string name;
    Type type = Type::Unknown;
};

struct OutColumn
{
    std::string name;
    Type type = Type::Unknown;
    bool plain = false; // a column as stored: the driver reads its declared type
};

std::string quoteName(const std::string& name)
{
    std::string out = "\"";
    for (char c : name) {
        out += c;
        if (c == '"')
            out += '"';
    }
    return out + "\"";
}

std::string quoteText(const std::string& text)
{
    std::string out = "'";
    for (char c : text) {
        out += c;
        if (c == '\'')
            out += '\'';
    }
    return out + "'";
}

bool equalsNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

Type typeOfDeclaration(std::string decl)
{
    for (char& c : decl)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (decl.find("DATE") != std::string::npos || decl.find("TIME") != std::string::npos)
        return Type::Date;
    if (decl.find("INT") != std::string::npos)
        return Type::Integer;
    if (decl.find("CHAR") != std::string::npos || decl.find("TEXT") != std::string::npos ||
        decl.find("CLOB") != std::string::npos)
        return Type::Text;
    if (decl.find("NUM") != std::string::npos || decl.find("REAL") != std::string::npos ||
        decl.find("FLOA") != std::string::npos || decl.find("DOUB") != std::string::npos ||
        decl.find("DEC") != std::string::npos)
        return Type::Number;
    return Type::Unknown;
}

FieldType hintOf(const OutColumn& c)
{
    if (c.plain && c.type != Type::Date)
        return FieldType::Unknown;
    switch (c.type) {
    case Type::Date:
        return FieldType::DateTime;
    case Type::Number:
        return FieldType::Float;
    case Type::Integer:
        return FieldType::Integer;
    case Type::Text:
        return FieldType::Text;
    default:
        return FieldType::Unknown;
    }
}

// Column lists of the connection's tables and views, read once per translation.
class Catalog
{
public:
    explicit Catalog(sqlite3* db) : m_db(db) {}

    bool available() const { return m_db != nullptr; }

    // nullopt: no such table (or no connection to ask).
    const std::optional<std::vector<Column>>& columns(const std::string& table)
    {
        auto it = m_cache.find(table);
        if (it != m_cache.end())
            return it->second;
        return m_cache.emplace(table, read(table)).first->second;
    }

private:
    std::optional<std::vector<Column>> read(const std::string& table) const
    {
        if (!m_db)
            return std::nullopt;
        sqlite3_stmt* stmt = nullptr;
        const std::string sql = "PRAGMA table_xinfo(" + quoteName(table) + ")";
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            return std::nullopt;
        std::vector<Column> columns;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            if (sqlite3_column_int(stmt, 6) != 0)
                continue;
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
            const auto* decl = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
            columns.push_back({name ? name : "", typeOfDeclaration(decl ? decl : "")});
        }
        sqlite3_finalize(stmt);
        if (columns.empty())
            return std::nullopt;
        return columns;
    }

    sqlite3* m_db;
    std::map<std::string, std::optional<std::vector<Column>>> m_cache;
};

struct Source
{
    std::string alias;     // Oracle name used as qualifier
    std::string sqlAlias;  // name printed as qualifier (an inline view without alias gets one)
    std::string tableName; // "SCHEMA.TABLE"; empty for an inline view
    bool explicitAlias = false;
    std::string sql; // the FROM item as printed
    std::vector<Column> columns;
    bool columnsKnown = false;
};

struct Scope
{
    std::vector<Source> sources;
    const Scope* parent = nullptr;
};

struct Resolved
{
    const Scope* scope = nullptr;
    std::size_t source = 0;
    std::string column;
    Type type = Type::Unknown;
};

const std::set<std::string>& unsupportedBuiltins()
{
    static const std::set<std::string> names = {
        "ADD_MONTHS", "ASCII",  "BITAND",   "CHR",         "CONCAT",      "CONVERT",     "CURRENT_DATE",
        "DUMP",       "INITCAP", "LAST_DAY", "LISTAGG",    "MONTHS_BETWEEN", "NEXT_DAY", "NLSSORT",
        "NULLIF",     "NUMTODSINTERVAL", "REGEXP_INSTR", "REGEXP_REPLACE", "REGEXP_SUBSTR", "SOUNDEX",
        "STDDEV",     "SYS_CONTEXT", "SYS_GUID", "TO_CLOB", "TO_TIMESTAMP", "TRANSLATE", "USERENV",
        "VARIANCE",   "WM_CONCAT", "XMLAGG", "FIRST_VALUE", "LAST_VALUE", "NTILE", "RATIO_TO_REPORT"};
    return names;
}

class Translator
{
public:
    Translator(const std::string& sql, sqlite3* db) : m_sql(sql), m_catalog(db) {}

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
        if (out.statements.empty())
            out.statements.push_back("SELECT NULL WHERE 0");
        for (const OutColumn& c : lastColumns)
            out.columns.push_back(ColumnHint{hintOf(c)});
        return out;
    }

private:
    [[noreturn]] void unsupported(const std::string& what) const
    {
        throw DatabaseError(DatabaseError::Category::Translation,
                            "the Oracle construct " + what + " is not supported by the SQLite stand-in", m_sql);
    }
    [[noreturn]] void oracleError(const std::string& message) const
    {
        throw DatabaseError(DatabaseError::Category::Database, message, m_sql);
    }

    // ---- statements
    std::string statement(const Statement& s, std::vector<OutColumn>& columns)
    {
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
        case Statement::Kind::Null:
            return {};
        }
        return {};
    }

    Scope targetScope(const Statement& s)
    {
        Scope scope;
        TableRef ref;
        ref.table = s.table;
        ref.alias = s.alias;
        scope.sources.push_back(tableSource(ref, nullptr));
        return scope;
    }

    std::string targetSql(const Source& target) const
    {
        return quoteName(target.tableName) + " AS " + quoteName(target.sqlAlias);
    }

    std::string deleteStatement(const Statement& s)
    {
        Scope scope = targetScope(s);
        std::string out = "DELETE FROM " + targetSql(scope.sources[0]);
        if (s.where)
            out += " WHERE " + expr(*s.where, scope).text;
        return out;
    }

    std::string updateStatement(const Statement& s)
    {
        Scope scope = targetScope(s);
        const Source& target = scope.sources[0];
        std::string out = "UPDATE " + targetSql(target) + " SET ";
        for (std::size_t i = 0; i < s.columns.size(); ++i) {
            const auto column = findColumn(target, s.columns[i].oracle());
            Sql value = expr(*s.values[i], scope);
            if (column)
                value = convert(value, column->type);
            out += (i ? ", " : "") + quoteName(column ? column->name : s.columns[i].oracle()) + " = " + value.text;
        }
        if (s.where)
            out += " WHERE " + expr(*s.where, scope).text;
        return out;
    }

    std::string insertStatement(const Statement& s)
    {
        Scope scope = targetScope(s);
        const Source& target = scope.sources[0];
        std::vector<Column> columns;
        if (s.columns.empty()) {
            if (!target.columnsKnown)
                unsupported("INSERT without a column list into a table whose columns are unknown");
            columns = target.columns;
        } else {
            for (const Name& n : s.columns) {
                const auto c = findColumn(target, n.oracle());
                columns.push_back(c ? *c : Column{n.oracle(), Type::Unknown});
            }
        }
        std::string out = "INSERT INTO " + quoteName(target.tableName) + " (";
        for (std::size_t i = 0; i < columns.size(); ++i)
            out += (i ? ", " : "") + quoteName(columns[i].name);
        out += ") ";
        if (s.query) {
            std::vector<OutColumn> ignored;
            return out + query(*s.query, nullptr, ignored);
        }
        if (s.values.size() != columns.size())
            oracleError(s.values.size() < columns.size() ? "ORA-00947: not enough values"
                                                          : "ORA-00913: too many values");
        Scope empty;
        out += "VALUES (";
        for (std::size_t i = 0; i < s.values.size(); ++i)
            out += (i ? ", " : "") + convert(expr(*s.values[i], empty), columns[i].type).text;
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
                out += " " + std::string(op == "MINUS" ? "EXCEPT" : op) + " ";
            }
            out += block(q.blocks[i], parent, nullptr, blockColumns);
            if (i == 0)
                columns = blockColumns;
            else if (blockColumns.size() != columns.size())
                oracleError("ORA-01789: query block has incorrect number of result columns");
        }
        if (!q.orderBy.empty()) {
            Scope names;
            out += " ORDER BY " + orderItems(q.orderBy, names, &columns);
        }
        return out;
    }

    Source tableSource(const TableRef& ref, const Scope* parent)
    {
        Source s;
        if (ref.subquery) {
            std::vector<OutColumn> columns;
            const std::string sql = query(*ref.subquery, parent, columns);
            s.alias = ref.alias ? ref.alias->oracle() : std::string();
            s.sqlAlias = ref.alias ? s.alias : "from$" + std::to_string(++m_inlineViews);
            s.explicitAlias = ref.alias.has_value();
            for (const OutColumn& c : columns)
                s.columns.push_back({c.name, c.type});
            s.columnsKnown = true;
            s.sql = "(" + sql + ") AS " + quoteName(s.sqlAlias);
            return s;
        }
        if (ref.table.size() > 2)
            unsupported("table name with more than two parts");
        const std::string table = ref.table.back().oracle();
        const std::string schema = ref.table.size() == 2 ? ref.table[0].oracle() : std::string("ZARNO");
        s.alias = ref.alias ? ref.alias->oracle() : table;
        s.sqlAlias = s.alias;
        s.explicitAlias = ref.alias.has_value();
        if (table == "DUAL" && (ref.table.size() == 1 || schema == "SYS" || schema == "PUBLIC")) {
            s.tableName = "DUAL";
            s.columns = {{"DUMMY", Type::Text}};
            s.columnsKnown = true;
            s.sql = "(SELECT 'X' AS \"DUMMY\") AS " + quoteName(s.alias);
            return s;
        }
        s.tableName = schema + "." + table;
        if (m_catalog.available()) {
            const auto& columns = m_catalog.columns(s.tableName);
            if (!columns)
                oracleError("ORA-00942: table or view does not exist");
            s.columns = *columns;
            s.columnsKnown = true;
        }
        s.sql = quoteName(s.tableName) + " AS " + quoteName(s.alias);
        return s;
    }

    std::optional<Column> findColumn(const Source& s, const std::string& name) const
    {
        for (const Column& c : s.columns)
            if (c.name == name)
                return c;
        for (const Column& c : s.columns)
            if (equalsNoCase(c.name, name))
                return c;
        return std::nullopt;
    }

    struct OuterJoinPlan
    {
        std::vector<std::size_t> order;                     // sources in emission order
        std::vector<std::vector<const Expr*>> on;           // per source: its ON terms (empty: inner)
        std::vector<bool> outer;                            // per source: LEFT JOINed
        std::vector<const Expr*> where;                     // terms left in WHERE
        bool any = false;
    };

    static void andTerms(const Expr& e, std::vector<const Expr*>& out)
    {
        if (e.kind == Expr::Kind::Binary && e.text == "AND") {
            andTerms(*e.args[0], out);
            andTerms(*e.args[1], out);
        } else {
            out.push_back(&e);
        }
    }

    // Walks an expression of this block (not into subqueries) and reports each column reference.
    template <typename F>
    static void visitColumns(const Expr& e, F&& f, bool underOr = false)
    {
        if (e.kind == Expr::Kind::Column)
            f(e, underOr);
        const bool orHere = underOr || (e.kind == Expr::Kind::Binary && e.text == "OR") ||
                            e.kind == Expr::Kind::InList;
        for (const auto& a : e.args)
            if (a)
                visitColumns(*a, f, orHere);
    }

    OuterJoinPlan planJoins(const SelectBlock& b, const Scope& scope)
    {
        OuterJoinPlan plan;
        const std::size_t n = scope.sources.size();
        plan.on.resize(n);
        plan.outer.assign(n, false);
        std::vector<const Expr*> terms;
        if (b.where)
            andTerms(*b.where, terms);
        const bool ansi = std::any_of(b.from.begin(), b.from.end(),
                                      [](const TableRef& r) { return r.join != TableRef::Join::Comma; });
        std::vector<std::set<std::size_t>> parents(n);
        for (const Expr* term : terms) {
            std::set<std::size_t> marked, referenced;
            bool outerReference = false;
            visitColumns(*term, [&](const Expr& c, bool underOr) {
                const auto r = resolve(c.parts, scope);
                const bool local = r && r->scope == &scope;
                if (c.outerMark) {
                    if (underOr)
                        oracleError("ORA-01719: outer join operator (+) not allowed in operand of OR or IN");
                    if (local)
                        marked.insert(r->source);
                }
                if (local)
                    referenced.insert(r->source);
                else if (r)
                    outerReference = true;
            });
            if (!marked.empty() && ansi)
                oracleError("ORA-25156: old style outer join (+) cannot be used with ANSI joins");
            if (marked.size() > 1)
                oracleError("ORA-01468: a predicate may reference only one outer-joined table");
            if (marked.empty()) {
                plan.where.push_back(term);
                continue;
            }
            const std::size_t joined = *marked.begin();
            referenced.erase(joined);
            if (referenced.empty() && outerReference) {
                plan.where.push_back(term); // a correlation with the outer query: a plain predicate
                continue;
            }
            plan.any = true;
            plan.outer[joined] = true;
            plan.on[joined].push_back(term);
            parents[joined].insert(referenced.begin(), referenced.end());
        }
        std::vector<bool> placed(n, false);
        for (std::size_t i = 0; i < n; ++i) {
            if (!plan.outer[i]) {
                plan.order.push_back(i);
                placed[i] = true;
            }
        }
        if (plan.order.empty() && n > 0)
            oracleError("ORA-01416: two tables cannot be outer-joined to each other");
        while (plan.order.size() < n) {
            bool progressed = false;
            for (std::size_t i = 0; i < n; ++i) {
                if (placed[i])
                    continue;
                const bool ready = std::all_of(parents[i].begin(), parents[i].end(),
                                               [&](std::size_t p) { return placed[p]; });
                if (ready) {
                    plan.order.push_back(i);
                    placed[i] = true;
                    progressed = true;
                    break;
                }
            }
            if (!progressed)
                oracleError("ORA-01416: two tables cannot be outer-joined to each other");
        }
        return plan;
    }

    std::string block(const SelectBlock& b, const Scope* parent, const std::vector<OrderItem>* orderBy,
                      std::vector<OutColumn>& columns)
    {
        Scope scope;
        scope.parent = parent;
        for (const TableRef& ref : b.from)
            scope.sources.push_back(tableSource(ref, parent));
        checkDuplicateAliases(scope);

        std::string items;
        for (const SelectItem& item : b.items)
            selectItem(item, scope, items, columns);

        std::string from;
        std::string where;
        const OuterJoinPlan plan = planJoins(b, scope);
        if (plan.any) {
            for (std::size_t k = 0; k < plan.order.size(); ++k) {
                const std::size_t i = plan.order[k];
                if (!plan.outer[i]) {
                    from += (k ? ", " : "") + scope.sources[i].sql;
                    continue;
                }
                from += " LEFT JOIN " + scope.sources[i].sql + " ON ";
                for (std::size_t t = 0; t < plan.on[i].size(); ++t)
                    from += (t ? " AND " : "") + expr(*plan.on[i][t], scope).text;
            }
            for (std::size_t t = 0; t < plan.where.size(); ++t)
                where += (t ? " AND " : "") + expr(*plan.where[t], scope).text;
        } else {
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
            if (b.where)
                where = expr(*b.where, scope).text;
        }

        std::string out = std::string("SELECT ") + (b.distinct ? "DISTINCT " : "") + items + " FROM " + from;
        if (!where.empty())
            out += " WHERE " + where;
        if (!b.groupBy.empty()) {
            out += " GROUP BY ";
            for (std::size_t i = 0; i < b.groupBy.size(); ++i)
                out += (i ? ", " : "") + expr(*b.groupBy[i], scope).text;
        }
        if (b.having)
            out += " HAVING " + expr(*b.having, scope).text;
        if (orderBy && !orderBy->empty())
            out += " ORDER BY " + orderItems(*orderBy, scope, &columns);
        return out;
    }

    void checkDuplicateAliases(const Scope& scope) const
    {
        std::set<std::string> seen;
        for (const Source& s : scope.sources) {
            if (s.alias.empty())
                continue;
            if (!seen.insert(s.alias).second)
                oracleError("ORA-00918: column ambiguously defined");
        }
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
            if (e.kind == Expr::Kind::Column && e.parts.size() == 1 && columns &&
                std::any_of(columns->begin(), columns->end(),
                            [&](const OutColumn& c) { return c.name == e.parts[0].oracle(); }))
                text = quoteName(e.parts[0].oracle());
            else
                text = expr(e, scope).text;
            const bool nullsFirst = item.nullsFirst.value_or(item.descending);
            out += (i ? ", " : "") + text + (item.descending ? " DESC" : "") +
                   (nullsFirst ? " NULLS FIRST" : " NULLS LAST");
        }
        return out;
    }

    void starColumns(const Source& s, std::string& items, std::vector<OutColumn>& columns) const
    {
        if (!s.columnsKnown)
            unsupported("* over " + (s.tableName.empty() ? s.alias : s.tableName) +
                        " without the table's columns (no connection to read them from)");
        for (const Column& c : s.columns) {
            items += (items.empty() ? "" : ", ") + quoteName(s.sqlAlias) + "." + quoteName(c.name) + " AS " +
                     quoteName(c.name);
            columns.push_back({c.name, c.type, true});
        }
    }

    void selectItem(const SelectItem& item, const Scope& scope, std::string& items, std::vector<OutColumn>& columns)
    {
        if (item.star && item.starQualifier.empty()) {
            for (const Source& s : scope.sources)
                starColumns(s, items, columns);
            return;
        }
        if (item.star) {
            const Source* found = nullptr;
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
        const Sql sql = expr(e, scope);
        OutColumn c;
        c.type = sql.type;
        if (item.alias) {
            c.name = item.alias->oracle();
        } else if (e.kind == Expr::Kind::Column && resolve(e.parts, scope)) {
            c.name = e.parts.back().oracle();
        } else {
            c.name = derivedName(e);
        }
        c.plain = e.kind == Expr::Kind::Column && resolve(e.parts, scope).has_value();
        items += (items.empty() ? "" : ", ") + sql.text + " AS " + quoteName(c.name);
        columns.push_back(c);
    }

    // Oracle names an unnamed expression after its text: unquoted parts upper case, no blanks.
    std::string derivedName(const Expr& e) const
    {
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
        for (const Scope* s = &scope; s; s = s->parent) {
            if (auto r = resolveIn(parts, *s))
                return r;
        }
        return std::nullopt;
    }

    std::optional<Resolved> resolveIn(const std::vector<Name>& parts, const Scope& scope) const
    {
        const std::string column = parts.back().oracle();
        auto resolvedAt = [&](std::size_t i) -> std::optional<Resolved> {
            const Source& s = scope.sources[i];
            Resolved r{&scope, i, column, Type::Unknown};
            if (s.columnsKnown) {
                const auto c = findColumn(s, column);
                if (!c)
                    oracleError("ORA-00904: " + quoteName(s.alias) + "." + quoteName(column) +
                                ": invalid identifier");
                r.column = c->name;
                r.type = c->type;
            }
            return r;
        };
        if (parts.size() == 1) {
            std::optional<std::size_t> hit;
            for (std::size_t i = 0; i < scope.sources.size(); ++i) {
                if (scope.sources[i].columnsKnown && findColumn(scope.sources[i], column)) {
                    if (hit)
                        oracleError("ORA-00918: column ambiguously defined");
                    hit = i;
                }
            }
            if (hit)
                return resolvedAt(*hit);
            return std::nullopt;
        }
        if (parts.size() == 2) {
            const std::string qualifier = parts[0].oracle();
            for (std::size_t i = 0; i < scope.sources.size(); ++i)
                if (scope.sources[i].alias == qualifier)
                    return resolvedAt(i);
            return std::nullopt;
        }
        if (parts.size() == 3) {
            const std::string table = parts[0].oracle() + "." + parts[1].oracle();
            for (std::size_t i = 0; i < scope.sources.size(); ++i)
                if (!scope.sources[i].explicitAlias && scope.sources[i].tableName == table)
                    return resolvedAt(i);
        }
        return std::nullopt;
    }

    std::string routineName(const std::vector<Name>& parts) const
    {
        std::string name = parts.size() == 1 ? "ZARNO" : "";
        for (const Name& p : parts)
            name += (name.empty() ? "" : ".") + p.oracle();
        return quoteName(name);
    }

    std::string routineCall(const Expr& e, const Scope* scope)
    {
        Scope empty;
        const Scope& s = scope ? *scope : empty;
        std::string out = routineName(e.parts) + "(";
        for (std::size_t i = 0; i < e.args.size(); ++i)
            out += (i ? ", " : "") + expr(*e.args[i], s).text;
        return out + ")";
    }

    Sql column(const Expr& e, const Scope& scope)
    {
        if (auto r = resolve(e.parts, scope)) {
            const Source& s = r->scope->sources[r->source];
            return {quoteName(s.sqlAlias) + "." + quoteName(r->column), r->type};
        }
        if (e.parts.size() == 1 && !e.parts[0].quoted) {
            const std::string name = e.parts[0].oracle();
            if (name == "USER")
                return {quoteName("SYS.USER") + "()", Type::Text};
            if (name == "SYSDATE")
                return {quoteName("SYS.SYSDATE") + "()", Type::Date};
            if (name == "SYSTIMESTAMP" || name == "CURRENT_TIMESTAMP" || name == "ROWID" || name == "UID")
                unsupported("pseudo-column " + name);
        }
        if (e.parts.size() == 1)
            return {quoteName(e.parts[0].oracle()), Type::Unknown};
        // A dotted name that is no column: a routine called without parentheses.
        return {routineName(e.parts) + "()", Type::Unknown};
    }

    // ---- conversions
    Sql convert(const Sql& s, Type target) const
    {
        if (s.type == Type::Null || s.type == target)
            return s;
        switch (target) {
        case Type::Number:
        case Type::Integer:
            if (s.type == Type::Text || s.type == Type::Unknown)
                return {"ora_number(" + s.text + ")", Type::Number};
            return s;
        case Type::Text:
            if (isNumeric(s.type))
                return {"ora_text(" + s.text + ")", Type::Text};
            if (s.type == Type::Date)
                return {"ora_date_text(" + s.text + ")", Type::Text};
            return s;
        case Type::Date:
            if (s.type == Type::Text)
                return {"ora_to_date(" + s.text + ")", Type::Date};
            return s;
        default:
            return s;
        }
    }

    // Text argument of a character function: dates go through the session's date format.
    Sql textArg(const Sql& s) const
    {
        if (s.type == Type::Date)
            return {"ora_date_text(" + s.text + ")", Type::Text};
        return s;
    }

    // Oracle compares text with a number as numbers, and text with a date as dates.
    void harmonize(Sql& a, Sql& b) const
    {
        if (a.type == Type::Text && isNumeric(b.type))
            a = convert(a, Type::Number);
        else if (b.type == Type::Text && isNumeric(a.type))
            b = convert(b, Type::Number);
        else if (a.type == Type::Text && b.type == Type::Date)
            a = convert(a, Type::Date);
        else if (b.type == Type::Text && a.type == Type::Date)
            b = convert(b, Type::Date);
    }

    // ---- expressions
    Sql expr(const Expr& e, const Scope& scope)
    {
        switch (e.kind) {
        case Expr::Kind::Literal:
            return literal(e);
        case Expr::Kind::Column:
            return column(e, scope);
        case Expr::Kind::Param:
            return {e.text, Type::Unknown};
        case Expr::Kind::Unary: {
            Sql a = expr(*e.args[0], scope);
            if (e.text == "NOT")
                return {"(NOT " + a.text + ")", Type::Unknown};
            if (a.type == Type::Text)
                a = convert(a, Type::Number);
            return {"(" + e.text + a.text + ")", a.type};
        }
        case Expr::Kind::Binary:
            return binary(e, scope);
        case Expr::Kind::Function:
            return function(e, scope);
        case Expr::Kind::Case:
            return caseExpr(e, scope);
        case Expr::Kind::Subquery: {
            std::vector<OutColumn> columns;
            const std::string sql = query(*e.query, &scope, columns);
            if (columns.size() != 1)
                oracleError("ORA-00913: too many values");
            return {"(" + sql + ")", columns[0].type};
        }
        case Expr::Kind::Exists: {
            std::vector<OutColumn> columns;
            return {"EXISTS (" + query(*e.query, &scope, columns) + ")", Type::Unknown};
        }
        case Expr::Kind::InList: {
            Sql left = expr(*e.args[0], scope);
            std::vector<Sql> items;
            for (std::size_t i = 1; i < e.args.size(); ++i) {
                Sql item = expr(*e.args[i], scope);
                harmonize(left, item);
                items.push_back(item);
            }
            std::string out = "(" + left.text + (e.negated ? " NOT IN (" : " IN (");
            for (std::size_t i = 0; i < items.size(); ++i)
                out += (i ? ", " : "") + items[i].text;
            return {out + "))", Type::Unknown};
        }
        case Expr::Kind::InQuery: {
            const Sql left = expr(*e.args[0], scope);
            std::vector<OutColumn> columns;
            const std::string sql = query(*e.query, &scope, columns);
            return {"(" + left.text + (e.negated ? " NOT IN (" : " IN (") + sql + "))", Type::Unknown};
        }
        case Expr::Kind::Between: {
            Sql v = expr(*e.args[0], scope);
            Sql low = expr(*e.args[1], scope);
            Sql high = expr(*e.args[2], scope);
            harmonize(v, low);
            harmonize(v, high);
            return {"(" + v.text + (e.negated ? " NOT BETWEEN " : " BETWEEN ") + low.text + " AND " + high.text + ")",
                    Type::Unknown};
        }
        case Expr::Kind::Like: {
            std::string out = "ora_like(" + textArg(expr(*e.args[0], scope)).text + ", " +
                              expr(*e.args[1], scope).text;
            if (e.args.size() > 2)
                out += ", " + expr(*e.args[2], scope).text;
            out += ")";
            return {e.negated ? "(NOT " + out + ")" : out, Type::Unknown};
        }
        case Expr::Kind::IsNull:
            return {"(" + expr(*e.args[0], scope).text + (e.negated ? " IS NOT NULL)" : " IS NULL)"), Type::Unknown};
        }
        return {};
    }

    Sql literal(const Expr& e) const
    {
        switch (e.literalKind) {
        case Expr::LiteralKind::Number: {
            const bool integral = e.text.find_first_of(".eE") == std::string::npos;
            return {e.text, integral ? Type::Integer : Type::Number};
        }
        case Expr::LiteralKind::String:
            if (e.text.empty())
                return {"NULL", Type::Null}; // Oracle has no empty string
            return {quoteText(e.text), Type::Text};
        case Expr::LiteralKind::Null:
            return {"NULL", Type::Null};
        }
        return {};
    }

    void concatOperands(const Expr& e, const Scope& scope, std::vector<std::string>& out)
    {
        if (e.kind == Expr::Kind::Binary && e.text == "||" && !e.parenthesized) {
            concatOperands(*e.args[0], scope, out);
            concatOperands(*e.args[1], scope, out);
            return;
        }
        out.push_back(textArg(expr(e, scope)).text);
    }

    Sql binary(const Expr& e, const Scope& scope)
    {
        const std::string& op = e.text;
        if (op == "||") {
            std::vector<std::string> operands;
            concatOperands(*e.args[0], scope, operands);
            concatOperands(*e.args[1], scope, operands);
            std::string out = "ora_concat(";
            for (std::size_t i = 0; i < operands.size(); ++i)
                out += (i ? ", " : "") + operands[i];
            return {out + ")", Type::Text};
        }
        Sql a = expr(*e.args[0], scope);
        Sql b = expr(*e.args[1], scope);
        if (op == "AND" || op == "OR")
            return {"(" + a.text + " " + op + " " + b.text + ")", Type::Unknown};
        if (op == "=" || op == "<>" || op == "<" || op == ">" || op == "<=" || op == ">=") {
            harmonize(a, b);
            return {"(" + a.text + " " + op + " " + b.text + ")", Type::Unknown};
        }
        // Arithmetic: text operands are numbers to Oracle.
        if (a.type == Type::Text)
            a = convert(a, Type::Number);
        if (b.type == Type::Text)
            b = convert(b, Type::Number);
        if (op == "+" || op == "-") {
            const bool dateA = a.type == Type::Date, dateB = b.type == Type::Date;
            if (dateA && dateB && op == "-")
                return {"(" + a.text + " - " + b.text + ")", Type::Number};
            if (dateA || dateB)
                return {"ora_whole_seconds(" + a.text + " " + op + " " + b.text + ")", Type::Date};
            const Type t = a.type == Type::Integer && b.type == Type::Integer ? Type::Integer : Type::Number;
            return {"(" + a.text + " " + op + " " + b.text + ")", t};
        }
        if (op == "*") {
            const Type t = a.type == Type::Integer && b.type == Type::Integer ? Type::Integer : Type::Number;
            return {"(" + a.text + " * " + b.text + ")", t};
        }
        if (op == "/") // SQLite divides integers as integers; Oracle never does
            return {"(" + a.text + " * 1.0 / " + b.text + ")", Type::Number};
        unsupported("operator " + op);
    }

    Sql caseExpr(const Expr& e, const Scope& scope)
    {
        std::string out = "CASE";
        std::size_t i = 0;
        if (e.hasOperand)
            out += " " + expr(*e.args[i++], scope).text;
        const std::size_t whenEnd = e.args.size() - (e.hasElse ? 1 : 0);
        Type type = Type::Null;
        std::vector<std::pair<std::string, Sql>> branches;
        for (; i + 1 < whenEnd + 1 && i < whenEnd; i += 2) {
            const std::string when = expr(*e.args[i], scope).text;
            Sql then = expr(*e.args[i + 1], scope);
            if (type == Type::Null)
                type = then.type;
            branches.emplace_back(when, then);
        }
        std::optional<Sql> otherwise;
        if (e.hasElse) {
            otherwise = expr(*e.args.back(), scope);
            if (type == Type::Null)
                type = otherwise->type;
        }
        for (auto& [when, then] : branches)
            out += " WHEN " + when + " THEN " + convertResult(then, type).text;
        if (otherwise)
            out += " ELSE " + convertResult(*otherwise, type).text;
        return {out + " END", type == Type::Null ? Type::Unknown : type};
    }

    // The results of CASE and DECODE take the type of the first one.
    Sql convertResult(const Sql& s, Type type) const
    {
        if (type == Type::Text || isNumeric(type))
            return convert(s, type == Type::Integer ? Type::Number : type);
        return s;
    }

    Sql decode(const Expr& e, const Scope& scope)
    {
        if (e.args.size() < 3)
            oracleError("ORA-00938: not enough arguments for function");
        Sql subject = expr(*e.args[0], scope);
        Sql firstSearch = expr(*e.args[1], scope);
        Type compareAs = firstSearch.type == Type::Null ? subject.type : firstSearch.type;
        if (compareAs == Type::Integer)
            compareAs = Type::Number;
        const auto comparable = [&](const Sql& s) {
            if (compareAs == Type::Number && !isNumeric(s.type) && s.type != Type::Null)
                return Sql{"ora_number(" + s.text + ")", Type::Number};
            if (compareAs == Type::Text)
                return convert(s, Type::Text);
            if (compareAs == Type::Date && s.type == Type::Text)
                return convert(s, Type::Date);
            return s;
        };
        const Sql x = comparable(subject);
        const std::size_t pairsEnd = e.args.size() - ((e.args.size() - 1) % 2);
        Type resultType = Type::Null;
        std::vector<std::pair<std::string, Sql>> branches;
        for (std::size_t i = 1; i + 1 < pairsEnd + 1 && i + 1 < e.args.size(); i += 2) {
            const Sql search = i == 1 ? firstSearch : expr(*e.args[i], scope);
            Sql result = expr(*e.args[i + 1], scope);
            if (i == 1)
                resultType = result.type == Type::Null ? Type::Text : result.type;
            branches.emplace_back("(" + x.text + " IS " + comparable(search).text + ")", result);
        }
        std::string out = "CASE";
        for (auto& [when, result] : branches)
            out += " WHEN " + when + " THEN " + convertResult(result, resultType).text;
        if ((e.args.size() - 1) % 2 == 1)
            out += " ELSE " + convertResult(expr(*e.args.back(), scope), resultType).text;
        return {out + " END", resultType};
    }

    void expectArgs(const Expr& e, std::size_t min, std::size_t max) const
    {
        if (e.args.size() < min)
            oracleError("ORA-00938: not enough arguments for function");
        if (e.args.size() > max)
            oracleError("ORA-00939: too many arguments for function");
    }

    std::string call(const std::string& name, const std::vector<Sql>& args) const
    {
        std::string out = name + "(";
        for (std::size_t i = 0; i < args.size(); ++i)
            out += (i ? ", " : "") + args[i].text;
        return out + ")";
    }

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

    Sql function(const Expr& e, const Scope& scope)
    {
        const bool builtin = e.parts.size() == 1 && !e.parts[0].quoted;
        const std::string name = builtin ? e.parts[0].oracle() : std::string();
        if (!builtin || (!isKnownBuiltin(name) && !unsupportedBuiltins().count(name))) {
            if (e.over)
                unsupported("OVER () on the routine " + routineName(e.parts));
            return {routineCall(e, &scope), Type::Unknown};
        }
        if (unsupportedBuiltins().count(name))
            unsupported("function " + name);
        if (e.over && !isAnalytic(name))
            unsupported("OVER () on " + name);
        if (name == "DECODE")
            return decode(e, scope);

        std::vector<Sql> args;
        for (const auto& a : e.args)
            args.push_back(expr(*a, scope));
        const auto textArgs = [&](std::size_t count) {
            for (std::size_t i = 0; i < count && i < args.size(); ++i)
                args[i] = textArg(args[i]);
        };

        if (name == "COUNT" || name == "SUM" || name == "AVG" || name == "MIN" || name == "MAX" ||
            name == "ROW_NUMBER" || name == "RANK" || name == "DENSE_RANK" || name == "LAG" || name == "LEAD") {
            std::string inner = e.starArg ? "*" : std::string(e.distinct ? "DISTINCT " : "");
            for (std::size_t i = 0; i < args.size(); ++i)
                inner += (i ? ", " : "") + args[i].text;
            Type type = Type::Number;
            if (name == "COUNT" || name == "ROW_NUMBER" || name == "RANK" || name == "DENSE_RANK")
                type = Type::Integer;
            else if (name == "MIN" || name == "MAX" || name == "LAG" || name == "LEAD")
                type = args.empty() ? Type::Unknown : args[0].type;
            else if (name == "SUM")
                type = !args.empty() && args[0].type == Type::Integer ? Type::Integer : Type::Number;
            if ((name == "SUM" || name == "AVG") && !args.empty() && args[0].type == Type::Text)
                inner = std::string(e.distinct ? "DISTINCT " : "") + "ora_number(" + args[0].text + ")";
            return {name + "(" + inner + ")" + window(e, scope), type};
        }
        if (name == "NVL") {
            expectArgs(e, 2, 2);
            const Type type = args[0].type == Type::Null || args[0].type == Type::Unknown ? args[1].type : args[0].type;
            Sql fallback = args[1];
            if (args[0].type == Type::Text || isNumeric(args[0].type) || args[0].type == Type::Date)
                fallback = convert(fallback, args[0].type == Type::Integer ? Type::Number : args[0].type);
            return {"coalesce(" + args[0].text + ", " + fallback.text + ")", type};
        }
        if (name == "NVL2") {
            expectArgs(e, 3, 3);
            return {"CASE WHEN " + args[0].text + " IS NOT NULL THEN " + args[1].text + " ELSE " +
                        convertResult(args[2], args[1].type).text + " END",
                    args[1].type};
        }
        if (name == "COALESCE") {
            expectArgs(e, 1, 255);
            Type type = Type::Unknown;
            for (const Sql& a : args)
                if (type == Type::Unknown && a.type != Type::Null)
                    type = a.type;
            return {args.size() == 1 ? args[0].text : call("coalesce", args), type};
        }
        if (name == "GREATEST" || name == "LEAST") {
            expectArgs(e, 1, 255);
            for (std::size_t i = 1; i < args.size(); ++i)
                args[i] = convertResult(args[i], args[0].type);
            if (args.size() == 1)
                return args[0];
            return {call(name == "GREATEST" ? "max" : "min", args), args[0].type};
        }
        if (name == "SUBSTR") {
            expectArgs(e, 2, 3);
            textArgs(1);
            return {call("ora_substr", args), Type::Text};
        }
        if (name == "LENGTH") {
            expectArgs(e, 1, 1);
            textArgs(1);
            return {call("ora_length", args), Type::Integer};
        }
        if (name == "TRIM" || name == "LTRIM" || name == "RTRIM" || name == "TRIM BOTH") {
            expectArgs(e, 1, name == "TRIM" ? 1 : 2);
            textArgs(2);
            const std::string fn = name == "LTRIM" ? "ora_ltrim" : name == "RTRIM" ? "ora_rtrim" : "ora_trim";
            return {call(fn, args), Type::Text};
        }
        if (name == "LPAD" || name == "RPAD") {
            expectArgs(e, 2, 3);
            textArgs(1);
            if (args.size() > 2)
                args[2] = textArg(args[2]);
            return {call(name == "LPAD" ? "ora_lpad" : "ora_rpad", args), Type::Text};
        }
        if (name == "UPPER" || name == "LOWER") {
            expectArgs(e, 1, 1);
            textArgs(1);
            return {call(name == "UPPER" ? "ora_upper" : "ora_lower", args), Type::Text};
        }
        if (name == "INSTR") {
            expectArgs(e, 2, 4);
            textArgs(2);
            return {call("ora_instr", args), Type::Integer};
        }
        if (name == "REPLACE") {
            expectArgs(e, 2, 3);
            textArgs(3);
            return {call("ora_replace", args), Type::Text};
        }
        if (name == "ROUND" || name == "TRUNC") {
            expectArgs(e, 1, 2);
            const bool round = name == "ROUND";
            if (args[0].type == Type::Date)
                return {call(round ? "ora_round_date" : "ora_trunc_date", args), Type::Date};
            if (args[0].type == Type::Text)
                args[0] = convert(args[0], Type::Number);
            return {call(round ? "ora_round" : "ora_trunc", args), Type::Number};
        }
        if (name == "TO_CHAR") {
            expectArgs(e, 1, 2);
            return {toChar(e, args), Type::Text};
        }
        if (name == "TO_DATE") {
            expectArgs(e, 1, 2);
            if (isNumeric(args[0].type))
                args[0] = convert(args[0], Type::Text);
            return {call("ora_to_date", args), Type::Date};
        }
        if (name == "TO_NUMBER") {
            expectArgs(e, 1, 1);
            return {"ora_number(" + args[0].text + ")", Type::Number};
        }
        if (name == "MOD") {
            expectArgs(e, 2, 2);
            return {call("ora_mod", args), Type::Number};
        }
        if (name == "ABS" || name == "SIGN" || name == "FLOOR" || name == "CEIL" || name == "POWER" ||
            name == "SQRT" || name == "EXP" || name == "LN") {
            expectArgs(e, 1, name == "POWER" ? 2 : 1);
            for (Sql& a : args)
                if (a.type == Type::Text)
                    a = convert(a, Type::Number);
            return {call(name == "LN" ? "ln" : name == "CEIL" ? "ceil" : name, args),
                    name == "SIGN" ? Type::Integer : Type::Number};
        }
        unsupported("function " + name);
    }

    std::string toChar(const Expr& e, std::vector<Sql>& args) const
    {
        const Sql& value = args[0];
        std::optional<std::string> literalFormat;
        if (e.args.size() > 1 && e.args[1]->kind == Expr::Kind::Literal &&
            e.args[1]->literalKind == Expr::LiteralKind::String)
            literalFormat = e.args[1]->text;
        if (value.type == Type::Date)
            return call("ora_char_date", args);
        if (isNumeric(value.type))
            return call("ora_char_number", args);
        if (args.size() == 1)
            return value.type == Type::Text ? value.text : "ora_text(" + value.text + ")";
        if (literalFormat && !OracleFormat::isNumberFormat(*literalFormat))
            return call("ora_char_date", args);
        return call("ora_char_number", args);
    }

    static bool isAnalytic(const std::string& name)
    {
        static const std::set<std::string> names = {"COUNT", "SUM",   "AVG",        "MIN", "MAX",
                                                    "RANK",  "LAG",   "LEAD",       "ROW_NUMBER",
                                                    "DENSE_RANK"};
        return names.count(name) > 0;
    }

    static bool isKnownBuiltin(const std::string& name)
    {
        static const std::set<std::string> names = {
            "COUNT",   "SUM",  "AVG",     "MIN",   "MAX",      "ROW_NUMBER", "RANK",  "DENSE_RANK", "LAG",
            "LEAD",    "NVL",  "NVL2",    "COALESCE", "GREATEST", "LEAST",   "DECODE", "SUBSTR",   "LENGTH",
            "TRIM",    "LTRIM", "RTRIM",  "TRIM BOTH", "LPAD",   "RPAD",      "UPPER", "LOWER",     "INSTR",
            "REPLACE", "ROUND", "TRUNC",  "TO_CHAR", "TO_DATE", "TO_NUMBER", "MOD",   "ABS",        "SIGN",
            "FLOOR",   "CEIL", "POWER",   "SQRT",  "EXP",      "LN"};
        return names.count(name) > 0;
    }

    const std::string& m_sql;
    Catalog m_catalog;
    int m_inlineViews = 0;
};

} // namespace

Translation OracleTranslator::translate(const std::string& sql, sqlite3* db) { return Translator(sql, db).run(); }

} // namespace zarno::db::oracle
