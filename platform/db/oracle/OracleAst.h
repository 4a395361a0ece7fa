#pragma once
// The parsed form of an Oracle statement: query blocks with their FROM lists, expressions and
// the DML and PL/SQL block statements the module sends. Plain data, built by OracleParser and
// read by OracleTranslator. Offsets point into the statement text.

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zarno::db::oracle {

// One part of a dotted name: unquoted parts compare by their upper case, quoted ones as written.
struct Name
{
    std::string text;
    bool quoted = false;
    std::string oracle() const; // the name as the database knows it
};

struct Query;
struct Expr;

struct OrderItem
{
    std::unique_ptr<Expr> expr;
    bool descending = false;
    std::optional<bool> nullsFirst;
};

struct WindowSpec
{
    std::vector<std::unique_ptr<Expr>> partitionBy;
    std::vector<OrderItem> orderBy;
};

struct Expr
{
    enum class Kind
    {
        Literal,  // text: the number as written, or the string; literalKind says which
        Column,   // parts: [schema.][table.]column, or a routine called without parentheses
        Param,    // text: ":name"
        Unary,    // text: "-", "+", "NOT"; args[0]
        Binary,   // text: operator ("AND", "OR", "=", "<>", "<", "+", "||", ...); args[0], args[1];
                  // AND and OR: one node for a whole chain, two or more args
        Function, // parts: name; args; distinct; starArg (COUNT(*)); over (analytic)
                  // CAST(x AS type[(p[, s])]): text the type, args x [, p [, s]]
        Case,     // args: [operand] when/then pairs [else]; hasOperand, hasElse
        Subquery, // query: a scalar subquery
        Exists,   // query
        InList,   // args[0] IN (args[1..]); negated
        InQuery,  // args[0] IN (query); negated
        Between,  // args[0] BETWEEN args[1] AND args[2]; negated
        Like,     // args[0] LIKE args[1] [ESCAPE args[2]]; negated
        IsNull,   // args[0] IS [NOT] NULL; negated
    };
    enum class LiteralKind
    {
        Number,
        String,
        Null
    };

    Kind kind = Kind::Literal;
    LiteralKind literalKind = LiteralKind::Null;
    std::string text;
    std::vector<Name> parts;
    std::vector<std::unique_ptr<Expr>> args;
    std::unique_ptr<Query> query;
    std::unique_ptr<WindowSpec> over;
    bool outerMark = false; // column carrying (+)
    bool negated = false;
    bool distinct = false;
    bool starArg = false;
    bool hasOperand = false;
    bool hasElse = false;
    bool parenthesized = false;
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t height = 1; // levels of this tree, a subquery's included
};

struct SelectItem
{
    std::unique_ptr<Expr> expr; // null for a star
    std::optional<Name> alias;
    bool star = false;
    std::vector<Name> starQualifier; // t.* : [t]; schema.t.* : [schema, t]
};

struct TableRef
{
    enum class Join
    {
        Comma,
        Inner,
        Left,
        Right,
        Full,
        Cross
    };
    Join join = Join::Comma; // how it joins the refs before it (Comma for the first)
    std::vector<Name> table; // [schema.]table; empty for a subquery
    std::unique_ptr<Query> subquery;
    std::optional<Name> alias;
    std::unique_ptr<Expr> on;
};

struct SelectBlock
{
    bool distinct = false;
    std::vector<SelectItem> items;
    std::vector<TableRef> from;
    std::unique_ptr<Expr> where;
    std::vector<std::unique_ptr<Expr>> groupBy;
    std::unique_ptr<Expr> having;
};

struct Query
{
    std::vector<SelectBlock> blocks;
    std::vector<std::string> setOperators; // between blocks: "UNION", "UNION ALL", "MINUS", "INTERSECT"
    std::vector<OrderItem> orderBy;
    std::size_t height = 1; // levels above the deepest expression it holds
};

struct Statement
{
    enum class Kind
    {
        Select,
        Delete,
        Insert,
        Update,
        Call,
        SetRole,
        AlterSession, // ALTER SESSION SET setting = 'value'
        Null
    };
    Kind kind = Kind::Select;
    std::unique_ptr<Query> query;              // Select; Insert ... SELECT
    std::vector<Name> table;                   // Delete, Insert, Update target
    std::optional<Name> alias;                 // Delete, Update
    std::unique_ptr<Expr> where;               // Delete, Update
    std::vector<Name> columns;                 // Insert column list; Update targets
    std::vector<std::unique_ptr<Expr>> values; // Insert VALUES; Update new values
    std::unique_ptr<Expr> call;                // Call: a Function or Column expression
    Name role;                                 // SetRole
    std::string password;                      // SetRole
    std::string setting;                       // AlterSession: the parameter, upper case
    std::string settingValue;                  // AlterSession
};

} // namespace zarno::db::oracle
