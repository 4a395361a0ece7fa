/*
 * Builds the statement tree from the lexer's tokens with a recursive-descent Parser. run reads
 * either one statement with an optional ';' or a BEGIN ... END block of calls and DML, and then
 * requires the End token. Statements reach parseQuery and parseExpr, whose precedence ladder runs
 * OR, AND, NOT, comparison, additive, multiplicative, unary and primary. Two limits protect the
 * stack: Nesting counts open recursion in m_depth, while finish and parseQuery give every node a
 * height and refuse any height above kMaxExpressionDepth. Constructs outside the supported subset
 * go through unsupported and syntax errors through unexpected, both as Translation errors; depth
 * errors are Database errors carrying ORA-03095.
 */
#include "OracleParser.h"

#include "../DatabaseError.h"

#include <algorithm>
#include <set>

namespace zarno::db::oracle {

std::string Name::oracle() const
{
    // A quoted name keeps its exact spelling; an unquoted one takes Oracle's upper case.
    return quoted ? text : upperName(text);
}

namespace {

// Words that end an expression or a FROM item, so they are never taken as an alias.
const std::set<std::string>& reservedWords()
{
    // Besides ending bare aliases, these words cannot start an expression: parsePrimary refuses
    // all of them except NULL, CASE and EXISTS, which it handles before that check.
    static const std::set<std::string> words = {
        "ALL",   "AND",      "AS",     "ASC",    "BETWEEN", "BY",        "CASE",    "CONNECT", "CROSS",
        "DESC",  "DISTINCT", "ELSE",   "END",    "ESCAPE",  "EXISTS",    "FETCH",   "FOR",     "FROM",
        "FULL",  "GROUP",    "HAVING", "IN",     "INNER",   "INTERSECT", "INTO",    "IS",      "JOIN",
        "LEFT",  "LIKE",     "MINUS",  "MODEL",  "NATURAL", "NOT",       "NULL",    "NULLS",   "OFFSET",
        "ON",    "OR",       "ORDER",  "OUTER",  "OVER",    "PARTITION", "PIVOT",   "PRIOR",   "RETURNING",
        "RIGHT", "SELECT",   "SET",    "START",  "THEN",    "UNION",     "UNPIVOT", "USING",   "VALUES",
        "WHEN",  "WHERE",    "WITH",   "SAMPLE", "UNIQUE"};
    return words;
}

class Parser
{
public:
    // Tokenizing in the constructor means lexer errors are thrown before any parsing starts.
    Parser(const std::string& sql) : m_sql(sql), m_tokens(OracleLexer::tokenize(sql)) {}

    std::vector<Statement> run()
    {
        std::vector<Statement> out;
        // A BEGIN block yields one Statement per inner statement; any other text yields exactly
        // one.
        if (peek().isWord("BEGIN")) {
            advance();
            parseBlockBody(out);
        } else {
            out.push_back(parseStatement());
            accept(";");
        }
        if (peek().kind != TokenKind::End)
            unexpected();
        return out;
    }

private:
    // ---- token helpers
    const Token& peek(std::size_t ahead = 0) const
    {
        // Clamps to the last token, which is always End, so looking any distance ahead is safe and
        // ends at End.
        const std::size_t i = std::min(m_pos + ahead, m_tokens.size() - 1);
        return m_tokens[i];
    }
    const Token& advance()
    {
        const Token& t = m_tokens[m_pos];
        // Never moves past End, so advancing at the end keeps returning End. The returned
        // reference stays valid because m_tokens never changes after construction.
        if (m_pos + 1 < m_tokens.size())
            ++m_pos;
        return t;
    }
    bool accept(const char* symbol)
    {
        if (peek().isSymbol(symbol)) {
            advance();
            return true;
        }
        return false;
    }
    bool acceptWord(const char* word)
    {
        if (peek().isWord(word)) {
            advance();
            return true;
        }
        return false;
    }
    void expect(const char* symbol)
    {
        if (!accept(symbol))
            unexpected(std::string("'") + symbol + "'");
    }
    void expectWord(const char* word)
    {
        if (!acceptWord(word))
            unexpected(word);
    }

    // Counts one level of the parser's own recursion for as long as it lives; past the limit the
    // statement is refused before the stack is at risk.
    class Nesting
    {
    public:
        explicit Nesting(Parser& parser) : m_parser(parser)
        {
            // The count is undone before throwing because a constructor that throws never runs its
            // destructor.
            if (++m_parser.m_depth > OracleParser::kMaxExpressionDepth) {
                --m_parser.m_depth;
                m_parser.tooDeep();
            }
        }
        ~Nesting() { --m_parser.m_depth; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        Parser& m_parser;
    };

    [[noreturn]] void tooDeep() const
    {
        throw DatabaseError(DatabaseError::Category::Database,
                            "ORA-03095: expression level is too deep, maximum " +
                                std::to_string(OracleParser::kMaxExpressionDepth),
                            m_sql);
    }
    // The tree's height is bounded too: chains such as a + b + c are built in a loop, not by
    // recursion, yet whoever walks the tree afterwards recurses once per level.
    void checkHeight(std::size_t height)
    {
        if (height > static_cast<std::size_t>(OracleParser::kMaxExpressionDepth))
            tooDeep();
        // The highest value seen is kept so that parseQuery can work out the height of the query
        // being read.
        m_maxHeight = std::max(m_maxHeight, height);
    }

    [[noreturn]] void fail(const std::string& message) const
    {
        throw DatabaseError(DatabaseError::Category::Translation, message, m_sql);
    }
    [[noreturn]] void unsupported(const std::string& construct) const
    {
        fail("the Oracle construct " + construct + " is not supported by the SQLite stand-in");
    }
    [[noreturn]] void unexpected(const std::string& wanted = {}) const
    {
        const Token& t = peek();
        // The token is quoted from the original text by its offsets, so a string token appears
        // with its quotes, as written.
        std::string found = t.kind == TokenKind::End ? "the end of the statement" : "'" + tokenText(t) + "'";
        std::string message = "cannot translate: " + found + " at offset " + std::to_string(t.begin);
        if (!wanted.empty())
            message += " where " + wanted + " was expected";
        fail(message);
    }
    std::string tokenText(const Token& t) const { return m_sql.substr(t.begin, t.end - t.begin); }

    bool isNameToken(const Token& t) const
    {
        // Used for bare aliases, which must not swallow a keyword such as WHERE. isAnyNameToken
        // below also accepts reserved words; it serves the places where a name is certain, such as
        // after AS, inside dotted names and in column lists.
        return t.kind == TokenKind::QuotedIdentifier ||
               (t.kind == TokenKind::Identifier && !reservedWords().count(t.upper));
    }
    bool isAnyNameToken(const Token& t) const
    {
        return t.kind == TokenKind::QuotedIdentifier || t.kind == TokenKind::Identifier;
    }
    Name nameOf(const Token& t) const { return Name{t.text, t.kind == TokenKind::QuotedIdentifier}; }

    std::vector<Name> parseDottedName()
    {
        std::vector<Name> parts;
        if (!isAnyNameToken(peek()))
            unexpected("a name");
        parts.push_back(nameOf(advance()));
        // A dot continues the name only when a name follows it, so "a.b.c" gives three parts,
        // while the "." of "t.*" is left unconsumed.
        while (peek().isSymbol(".") && isAnyNameToken(peek(1))) {
            advance();
            parts.push_back(nameOf(advance()));
        }
        if (peek().isSymbol("@"))
            unsupported("database link (@)");
        return parts;
    }

    std::optional<Name> parseAlias(bool allowAs)
    {
        // Only select items pass allowAs. In FROM and DML, AS is reserved and is therefore never
        // taken as an alias there.
        if (allowAs && acceptWord("AS")) {
            if (!isAnyNameToken(peek()))
                unexpected("an alias");
            return nameOf(advance());
        }
        if (isNameToken(peek()))
            return nameOf(advance());
        return std::nullopt;
    }

    // ---- statements
    void parseBlockBody(std::vector<Statement>& out)
    {
        // Each inner statement must end with ';', and the closing END may carry one more.
        while (!peek().isWord("END")) {
            if (peek().kind == TokenKind::End)
                unexpected("END");
            out.push_back(parseBlockStatement());
            expect(";");
        }
        advance();
        accept(";");
    }

    Statement parseBlockStatement()
    {
        const Token& t = peek();
        if (t.isWord("DELETE") || t.isWord("INSERT") || t.isWord("UPDATE"))
            return parseStatement();
        if (t.isWord("NULL")) {
            advance();
            Statement s;
            s.kind = Statement::Kind::Null;
            return s;
        }
        // SELECT is refused inside a block, along with the control words of PL/SQL.
        static const std::set<std::string> plsql = {
            "DECLARE", "BEGIN", "IF",    "LOOP",  "FOR",    "WHILE",    "SELECT", "RETURN", "RAISE",
            "EXECUTE", "OPEN",  "FETCH", "CLOSE", "COMMIT", "ROLLBACK", "GOTO",   "EXIT",   "CASE"};
        if (t.kind == TokenKind::Identifier && plsql.count(t.upper))
            unsupported("PL/SQL " + t.upper + " inside a BEGIN ... END block");
        Statement s;
        s.kind = Statement::Kind::Call;
        // Anything else must be a procedure call, read as a primary: a bare, possibly dotted name
        // gives a Column node, and a name with arguments gives a Function node.
        s.call = parsePrimary();
        if (s.call->kind != Expr::Kind::Column && s.call->kind != Expr::Kind::Function)
            unsupported("PL/SQL statement at offset " + std::to_string(t.begin));
        if (peek().isSymbol(":") || peek().isSymbol("="))
            unsupported("PL/SQL assignment");
        return s;
    }

    Statement parseStatement()
    {
        const Token& t = peek();
        // A leading '(' goes to parseQuery too, where parseBlock refuses it as a parenthesised
        // query block.
        if (t.isWord("SELECT") || t.isSymbol("(")) {
            Statement s;
            s.kind = Statement::Kind::Select;
            s.query = parseQuery();
            if (peek().isWord("FOR"))
                unsupported("SELECT ... FOR UPDATE");
            return s;
        }
        if (t.isWord("WITH"))
            unsupported("WITH (subquery factoring)");
        if (t.isWord("DELETE"))
            return parseDelete();
        if (t.isWord("INSERT"))
            return parseInsert();
        if (t.isWord("UPDATE"))
            return parseUpdate();
        if (t.isWord("SET") && peek(1).isWord("ROLE"))
            return parseSetRole();
        if (t.isWord("ALTER") && peek(1).isWord("SESSION"))
            return parseAlterSession();
        // An unknown leading word is reported as an unsupported statement; any other token is a
        // syntax error.
        if (t.kind == TokenKind::Identifier)
            unsupported("statement " + t.upper);
        unexpected("a statement");
    }

    Statement parseDelete()
    {
        advance();
        // FROM is optional after DELETE, so both "DELETE FROM t" and "DELETE t" parse.
        acceptWord("FROM");
        Statement s;
        s.kind = Statement::Kind::Delete;
        s.table = parseDottedName();
        s.alias = parseAlias(false);
        if (acceptWord("WHERE"))
            s.where = parseExpr();
        if (peek().isWord("RETURNING"))
            unsupported("RETURNING");
        return s;
    }

    Statement parseInsert()
    {
        advance();
        expectWord("INTO");
        Statement s;
        s.kind = Statement::Kind::Insert;
        s.table = parseDottedName();
        // A '(' opens a column list unless SELECT follows it, in which case the parenthesis
        // belongs to the query, which parseBlock then refuses.
        if (peek().isSymbol("(") && !peek(1).isWord("SELECT")) {
            advance();
            do {
                if (!isAnyNameToken(peek()))
                    unexpected("a column name");
                s.columns.push_back(nameOf(advance()));
            } while (accept(","));
            expect(")");
        }
        if (acceptWord("VALUES")) {
            expect("(");
            do {
                s.values.push_back(parseExpr());
            } while (accept(","));
            expect(")");
        } else {
            // Without VALUES, a query must follow, as in INSERT INTO t SELECT ....
            s.query = parseQuery();
        }
        if (peek().isWord("RETURNING"))
            unsupported("RETURNING");
        return s;
    }

    Statement parseUpdate()
    {
        advance();
        Statement s;
        s.kind = Statement::Kind::Update;
        s.table = parseDottedName();
        s.alias = parseAlias(false);
        expectWord("SET");
        do {
            if (peek().isSymbol("("))
                unsupported("UPDATE ... SET (columns) = (subquery)");
            auto target = parseDottedName();
            // Only the last part of a dotted target is kept, so "t.col = 1" records col.
            s.columns.push_back(target.back());
            expect("=");
            s.values.push_back(parseExpr());
        } while (accept(","));
        if (acceptWord("WHERE"))
            s.where = parseExpr();
        if (peek().isWord("RETURNING"))
            unsupported("RETURNING");
        return s;
    }

    // ALTER SESSION SET NLS_DATE_FORMAT = '...' (one setting; the stand-in knows the NLS ones).
    Statement parseAlterSession()
    {
        // Steps over ALTER and SESSION, which parseStatement has already matched.
        advance();
        advance();
        expectWord("SET");
        Statement s;
        s.kind = Statement::Kind::AlterSession;
        if (peek().kind != TokenKind::Identifier)
            unexpected("a session parameter");
        // The parameter name is stored upper-cased, and the value without its quotes.
        s.setting = advance().upper;
        expect("=");
        if (peek().kind != TokenKind::String)
            unexpected("a quoted value");
        s.settingValue = advance().text;
        // A second setting would begin with another identifier.
        if (peek().kind == TokenKind::Identifier)
            unsupported("ALTER SESSION with several settings");
        return s;
    }

    Statement parseSetRole()
    {
        // Steps over SET and ROLE, which parseStatement has already matched.
        advance();
        advance();
        Statement s;
        s.kind = Statement::Kind::SetRole;
        if (!isAnyNameToken(peek()))
            unexpected("a role name");
        if (peek().isWord("NONE") || peek().isWord("ALL"))
            unsupported("SET ROLE " + peek().upper);
        s.role = nameOf(advance());
        if (peek().isSymbol(","))
            unsupported("SET ROLE with several roles");
        expectWord("IDENTIFIED");
        expectWord("BY");
        if (!isAnyNameToken(peek()))
            unexpected("a password");
        // The password is taken as written, quoted or not, without being upper-cased.
        s.password = advance().text;
        return s;
    }

    // ---- queries
    std::unique_ptr<Query> parseQuery()
    {
        Nesting nesting(*this);
        // The outer query's maximum is saved and reset, so the height measured here covers only
        // this query's own expressions and subqueries. For "SELECT a + 1 FROM t", a and 1 have
        // height 1 and the sum has height 2, giving the query height 3. checkHeight then raises
        // the restored outer maximum by that height, so an enclosing query counts it.
        const std::size_t heightAround = m_maxHeight;
        m_maxHeight = 0;
        auto q = parseQueryBody();
        // A query is one level above the deepest expression it holds, subqueries included.
        q->height = m_maxHeight + 1;
        m_maxHeight = heightAround;
        checkHeight(q->height);
        return q;
    }

    std::unique_ptr<Query> parseQueryBody()
    {
        auto q = std::make_unique<Query>();
        q->blocks.push_back(parseBlock());
        while (true) {
            if (acceptWord("UNION")) {
                // Operators are stored between the blocks, so blocks always has one more entry
                // than setOperators.
                q->setOperators.push_back(acceptWord("ALL") ? "UNION ALL" : "UNION");
            } else if (acceptWord("MINUS")) {
                q->setOperators.push_back("MINUS");
            } else if (acceptWord("INTERSECT")) {
                q->setOperators.push_back("INTERSECT");
            } else {
                break;
            }
            q->blocks.push_back(parseBlock());
        }
        // ORDER BY applies to the whole compound query and is read after the last block.
        if (acceptWord("ORDER")) {
            if (peek().isWord("SIBLINGS"))
                unsupported("ORDER SIBLINGS BY");
            expectWord("BY");
            q->orderBy = parseOrderItems();
        }
        if (peek().isWord("FETCH") || peek().isWord("OFFSET"))
            unsupported(peek().upper + " (row limiting)");
        return q;
    }

    std::vector<OrderItem> parseOrderItems()
    {
        std::vector<OrderItem> items;
        do {
            OrderItem item;
            item.expr = parseExpr();
            if (acceptWord("DESC"))
                item.descending = true;
            else
                acceptWord("ASC");
            // Without NULLS, nullsFirst keeps its default.
            if (acceptWord("NULLS")) {
                if (acceptWord("FIRST"))
                    item.nullsFirst = true;
                else if (acceptWord("LAST"))
                    item.nullsFirst = false;
                else
                    unexpected("FIRST or LAST");
            }
            items.push_back(std::move(item));
        } while (accept(","));
        return items;
    }

    SelectBlock parseBlock()
    {
        if (peek().isSymbol("("))
            unsupported("parenthesised query block in a set operation");
        expectWord("SELECT");
        SelectBlock b;
        // UNIQUE is read as DISTINCT.
        if (acceptWord("DISTINCT") || acceptWord("UNIQUE"))
            b.distinct = true;
        else
            acceptWord("ALL");
        do {
            b.items.push_back(parseSelectItem());
        } while (accept(","));
        if (peek().isWord("INTO"))
            unsupported("SELECT ... INTO");
        expectWord("FROM");
        parseFrom(b.from);
        if (acceptWord("WHERE"))
            b.where = parseExpr();
        if (peek().isWord("CONNECT") || peek().isWord("START"))
            unsupported("CONNECT BY (hierarchical query)");
        if (acceptWord("GROUP")) {
            expectWord("BY");
            if (peek().isWord("ROLLUP") || peek().isWord("CUBE") || peek().isWord("GROUPING"))
                unsupported("GROUP BY " + peek().upper);
            do {
                b.groupBy.push_back(parseExpr());
            } while (accept(","));
        }
        if (acceptWord("HAVING"))
            b.having = parseExpr();
        if (peek().isWord("MODEL"))
            unsupported("MODEL clause");
        return b;
    }

    SelectItem parseSelectItem()
    {
        SelectItem item;
        if (accept("*")) {
            item.star = true;
            return item;
        }
        // [schema.]table.*
        std::size_t i = 0;
        // Scans ahead without consuming anything, counting name-and-dot pairs in i. For "s.t.*", i
        // reaches 4, the qualifier becomes s and t, and all five tokens are consumed. If no '*'
        // follows, nothing has moved and the item is read as an expression.
        while (isAnyNameToken(peek(i)) && peek(i + 1).isSymbol("."))
            i += 2;
        if (i > 0 && peek(i).isSymbol("*")) {
            for (std::size_t k = 0; k < i; k += 2)
                item.starQualifier.push_back(nameOf(peek(k)));
            for (std::size_t k = 0; k <= i; ++k)
                advance();
            item.star = true;
            return item;
        }
        item.expr = parseExpr();
        item.alias = parseAlias(true);
        return item;
    }

    void parseFrom(std::vector<TableRef>& from)
    {
        from.push_back(parseTableRef());
        while (true) {
            if (accept(",")) {
                from.push_back(parseTableRef());
                continue;
            }
            // join is assigned on every path that reaches its use; every other path breaks out of
            // the loop first.
            TableRef::Join join;
            if (peek().isWord("NATURAL"))
                unsupported("NATURAL JOIN");
            if (acceptWord("JOIN")) {
                join = TableRef::Join::Inner;
            } else if (peek().isWord("INNER") && peek(1).isWord("JOIN")) {
                advance(), advance();
                join = TableRef::Join::Inner;
            } else if (peek().isWord("CROSS") && peek(1).isWord("JOIN")) {
                advance(), advance();
                join = TableRef::Join::Cross;
            } else if (peek().isWord("LEFT") || peek().isWord("RIGHT") || peek().isWord("FULL")) {
                const std::string side = advance().upper;
                acceptWord("OUTER");
                expectWord("JOIN");
                join = side == "LEFT"    ? TableRef::Join::Left
                       : side == "RIGHT" ? TableRef::Join::Right
                                         : TableRef::Join::Full;
            } else {
                break;
            }
            TableRef ref = parseTableRef();
            ref.join = join;
            // Only CROSS JOIN goes without a condition; every other explicit join needs ON.
            if (join != TableRef::Join::Cross) {
                if (peek().isWord("USING"))
                    unsupported("JOIN ... USING");
                expectWord("ON");
                ref.on = parseExpr();
            }
            from.push_back(std::move(ref));
        }
    }

    TableRef parseTableRef()
    {
        TableRef ref;
        if (accept("(")) {
            if (!peek().isWord("SELECT"))
                unsupported("parenthesised join in FROM");
            ref.subquery = parseQuery();
            expect(")");
        } else {
            if (peek().isWord("TABLE") && peek(1).isSymbol("("))
                unsupported("TABLE() collection expression");
            if (peek().isWord("LATERAL"))
                unsupported("LATERAL");
            ref.table = parseDottedName();
            if (peek().isWord("PARTITION") || peek().isWord("SAMPLE") ||
                (peek().isWord("AS") && peek(1).isWord("OF")))
                unsupported("table clause " + peek().upper);
        }
        ref.alias = parseAlias(false);
        return ref;
    }

    // ---- expressions
    std::unique_ptr<Expr> node(Expr::Kind kind, std::size_t begin)
    {
        auto e = std::make_unique<Expr>();
        e->kind = kind;
        e->begin = begin;
        return e;
    }
    std::unique_ptr<Expr> finish(std::unique_ptr<Expr> e)
    {
        // end is the end of the last consumed token. The height is one more than the tallest child
        // among the arguments, the subquery and the window's PARTITION BY and ORDER BY
        // expressions.
        e->end = m_tokens[m_pos > 0 ? m_pos - 1 : 0].end;
        std::size_t below = 0;
        for (const auto& a : e->args)
            below = std::max(below, a->height);
        if (e->query)
            below = std::max(below, e->query->height);
        if (e->over) {
            for (const auto& p : e->over->partitionBy)
                below = std::max(below, p->height);
            for (const auto& o : e->over->orderBy)
                below = std::max(below, o.expr->height);
        }
        e->height = below + 1;
        checkHeight(e->height);
        return e;
    }
    std::unique_ptr<Expr> binary(std::string op, std::unique_ptr<Expr> left, std::unique_ptr<Expr> right)
    {
        // A binary node starts where its left operand starts.
        auto e = node(Expr::Kind::Binary, left->begin);
        e->text = std::move(op);
        e->args.push_back(std::move(left));
        e->args.push_back(std::move(right));
        return finish(std::move(e));
    }

public:
    std::unique_ptr<Expr> parseExpr()
    {
        // Every parseExpr call opens one level, which covers parentheses, arguments, CASE parts
        // and lists, each of which recurses through here.
        Nesting nesting(*this);
        return parseOr();
    }

private:
    // a OR b OR c is one node with every operand, however many: generated condition lists of
    // thousands of terms stay one level deep for everything that walks the tree.
    std::unique_ptr<Expr> parseOr() { return parseChain("OR", &Parser::parseAnd); }
    std::unique_ptr<Expr> parseAnd() { return parseChain("AND", &Parser::parseNot); }

    // With a single operand, that operand is returned unchanged. Otherwise "a OR b OR c" becomes
    // one Binary node with three arguments and, for leaf operands, height 2.
    std::unique_ptr<Expr> parseChain(const char* op, std::unique_ptr<Expr> (Parser::*operand)())
    {
        auto first = (this->*operand)();
        if (!peek().isWord(op))
            return first;
        auto e = node(Expr::Kind::Binary, first->begin);
        e->text = op;
        e->args.push_back(std::move(first));
        while (acceptWord(op))
            e->args.push_back((this->*operand)());
        return finish(std::move(e));
    }

    std::unique_ptr<Expr> parseNot()
    {
        if (peek().isWord("NOT")) {
            // NOT NOT ... recurses once per NOT, so each one opens a level.
            Nesting nesting(*this);
            const std::size_t begin = advance().begin;
            auto e = node(Expr::Kind::Unary, begin);
            e->text = "NOT";
            e->args.push_back(parseNot());
            return finish(std::move(e));
        }
        return parseComparison();
    }

    std::unique_ptr<Expr> parseComparison()
    {
        auto left = parseAdditive();
        const std::size_t begin = left->begin;
        // After IS only [NOT] NULL is accepted.
        if (acceptWord("IS")) {
            auto e = node(Expr::Kind::IsNull, begin);
            e->negated = acceptWord("NOT");
            expectWord("NULL");
            e->args.push_back(std::move(left));
            return finish(std::move(e));
        }
        bool negated = false;
        // NOT is consumed only when BETWEEN, IN or LIKE follows. Otherwise left is returned and
        // the NOT is left for the caller, which fails on it.
        if (peek().isWord("NOT") &&
            (peek(1).isWord("BETWEEN") || peek(1).isWord("IN") || peek(1).isWord("LIKE"))) {
            advance();
            negated = true;
        }
        if (acceptWord("BETWEEN")) {
            auto e = node(Expr::Kind::Between, begin);
            e->negated = negated;
            e->args.push_back(std::move(left));
            // The bounds are read at the additive level so that the AND between them is not taken
            // as a logical AND.
            e->args.push_back(parseAdditive());
            expectWord("AND");
            e->args.push_back(parseAdditive());
            return finish(std::move(e));
        }
        if (acceptWord("IN")) {
            expect("(");
            std::unique_ptr<Expr> e;
            // In both forms args[0] is the tested operand; the list form appends one argument per
            // entry, while the subquery form keeps its query in query.
            if (peek().isWord("SELECT")) {
                e = node(Expr::Kind::InQuery, begin);
                e->args.push_back(std::move(left));
                e->query = parseQuery();
            } else {
                e = node(Expr::Kind::InList, begin);
                e->args.push_back(std::move(left));
                do {
                    e->args.push_back(parseExpr());
                } while (accept(","));
            }
            expect(")");
            e->negated = negated;
            return finish(std::move(e));
        }
        if (acceptWord("LIKE")) {
            auto e = node(Expr::Kind::Like, begin);
            e->negated = negated;
            e->args.push_back(std::move(left));
            e->args.push_back(parseAdditive());
            // ESCAPE adds a third argument after the pattern.
            if (acceptWord("ESCAPE"))
                e->args.push_back(parseAdditive());
            return finish(std::move(e));
        }
        if (peek().isWord("LIKEC") || peek().isWord("LIKE2") || peek().isWord("LIKE4") ||
            peek().isWord("REGEXP_LIKE"))
            unsupported(peek().upper);
        static const char* const ops[] = {"=", "<>", "!=", "^=", "<=", ">=", "<", ">"};
        for (const char* op : ops) {
            if (peek().isSymbol(op)) {
                advance();
                if (peek().isWord("ANY") || peek().isWord("SOME") || peek().isWord("ALL"))
                    unsupported(std::string("comparison with ") + peek().upper);
                std::string normalized = op;
                if (normalized == "!=" || normalized == "^=")
                    normalized = "<>";
                // Only one comparison is read, so in "a = b = c" the second '=' reaches the
                // caller, which fails on it.
                return binary(normalized, std::move(left), parseAdditive());
            }
        }
        return left;
    }

    std::unique_ptr<Expr> parseAdditive()
    {
        auto left = parseMultiplicative();
        while (true) {
            // +, - and || share one level and associate to the left: "a - b + c" is read as (a -
            // b) + c. Each step adds a level of height that finish checks.
            if (accept("+"))
                left = binary("+", std::move(left), parseMultiplicative());
            else if (accept("-"))
                left = binary("-", std::move(left), parseMultiplicative());
            else if (accept("||"))
                left = binary("||", std::move(left), parseMultiplicative());
            else
                return left;
        }
    }

    std::unique_ptr<Expr> parseMultiplicative()
    {
        auto left = parseUnary();
        while (true) {
            if (accept("*"))
                left = binary("*", std::move(left), parseUnary());
            else if (accept("/"))
                left = binary("/", std::move(left), parseUnary());
            else
                return left;
        }
    }

    std::unique_ptr<Expr> parseUnary()
    {
        if (peek().isSymbol("-") || peek().isSymbol("+")) {
            // A sign recurses for every further sign, so each one opens a level.
            Nesting nesting(*this);
            const Token& t = advance();
            auto e = node(Expr::Kind::Unary, t.begin);
            e->text = t.text;
            e->args.push_back(parseUnary());
            return finish(std::move(e));
        }
        if (peek().isWord("PRIOR"))
            unsupported("PRIOR");
        return parsePrimary();
    }

    std::unique_ptr<Expr> parsePrimary()
    {
        const Token& t = peek();
        switch (t.kind) {
        case TokenKind::Number: {
            advance();
            auto e = node(Expr::Kind::Literal, t.begin);
            e->literalKind = Expr::LiteralKind::Number;
            // The number keeps its spelling as written, with no conversion.
            e->text = t.text;
            return finish(std::move(e));
        }
        case TokenKind::String: {
            advance();
            auto e = node(Expr::Kind::Literal, t.begin);
            e->literalKind = Expr::LiteralKind::String;
            e->text = t.text;
            return finish(std::move(e));
        }
        case TokenKind::Parameter: {
            advance();
            auto e = node(Expr::Kind::Param, t.begin);
            e->text = t.text;
            return finish(std::move(e));
        }
        case TokenKind::Symbol:
            if (t.isSymbol("("))
                return parseParenthesized();
            // unexpected never returns, so control does not fall through into the Identifier case.
            unexpected("an expression");
        case TokenKind::Identifier:
            if (t.upper == "NULL") {
                advance();
                auto e = node(Expr::Kind::Literal, t.begin);
                e->literalKind = Expr::LiteralKind::Null;
                return finish(std::move(e));
            }
            if (t.upper == "CASE")
                return parseCase();
            if (t.upper == "EXISTS") {
                advance();
                auto e = node(Expr::Kind::Exists, t.begin);
                expect("(");
                e->query = parseQuery();
                expect(")");
                return finish(std::move(e));
            }
            if (t.upper == "DATE" && peek(1).kind == TokenKind::String)
                return parseDateLiteral();
            if ((t.upper == "INTERVAL" || t.upper == "TIMESTAMP") && peek(1).kind == TokenKind::String)
                unsupported(t.upper + " literal");
            // A reserved word cannot start an expression; NULL, CASE and EXISTS were handled
            // above.
            if (reservedWords().count(t.upper) && t.upper != "NULL")
                unexpected("an expression");
            return parseNameOrCall();
        case TokenKind::QuotedIdentifier:
            return parseNameOrCall();
        default:
            unexpected("an expression");
        }
    }

    std::unique_ptr<Expr> parseParenthesized()
    {
        const std::size_t begin = advance().begin;
        if (peek().isWord("SELECT")) {
            auto e = node(Expr::Kind::Subquery, begin);
            e->query = parseQuery();
            expect(")");
            return finish(std::move(e));
        }
        auto inner = parseExpr();
        if (peek().isSymbol(","))
            unsupported("expression list (a, b) outside IN");
        expect(")");
        // Parentheses create no node; they only mark the inner expression.
        inner->parenthesized = true;
        return inner;
    }

    std::unique_ptr<Expr> parseDateLiteral()
    {
        // DATE 'text' becomes TO_DATE(text, 'YYYY-MM-DD'). The format literal takes the offset of
        // the DATE keyword and is not passed through finish.
        const std::size_t begin = advance().begin;
        auto e = node(Expr::Kind::Function, begin);
        e->parts.push_back(Name{"TO_DATE", false});
        auto text = node(Expr::Kind::Literal, peek().begin);
        text->literalKind = Expr::LiteralKind::String;
        text->text = advance().text;
        e->args.push_back(finish(std::move(text)));
        auto format = node(Expr::Kind::Literal, begin);
        format->literalKind = Expr::LiteralKind::String;
        format->text = "YYYY-MM-DD";
        e->args.push_back(std::move(format));
        return finish(std::move(e));
    }

    std::unique_ptr<Expr> parseCase()
    {
        const std::size_t begin = advance().begin;
        auto e = node(Expr::Kind::Case, begin);
        // args holds an optional operand, then WHEN/THEN pairs, then an optional ELSE value, and
        // hasOperand and hasElse tell them apart. CASE x WHEN 1 THEN 'a' ELSE 'b' END gives args
        // x, 1, 'a', 'b'.
        if (!peek().isWord("WHEN")) {
            e->hasOperand = true;
            e->args.push_back(parseExpr());
        }
        if (!peek().isWord("WHEN"))
            unexpected("WHEN");
        while (acceptWord("WHEN")) {
            e->args.push_back(parseExpr());
            expectWord("THEN");
            e->args.push_back(parseExpr());
        }
        if (acceptWord("ELSE")) {
            e->hasElse = true;
            e->args.push_back(parseExpr());
        }
        expectWord("END");
        return finish(std::move(e));
    }

    std::unique_ptr<Expr> parseNameOrCall()
    {
        const std::size_t begin = peek().begin;
        auto parts = parseDottedName();
        // A quoted last part becomes empty, so a quoted name never matches the special words
        // checked below.
        const std::string last = parts.back().quoted ? "" : upperName(parts.back().text);
        if (last == "NEXTVAL" || last == "CURRVAL")
            unsupported("sequence " + last);
        if (parts.size() == 1 && !parts[0].quoted && last == "LEVEL")
            unsupported("pseudo-column " + last);
        if (!peek().isSymbol("(")) {
            auto e = node(Expr::Kind::Column, begin);
            e->parts = std::move(parts);
            // The outer-join mark is accepted only after a column; after a function call it is
            // refused below.
            if (peek().kind == TokenKind::OuterMark) {
                advance();
                e->outerMark = true;
            }
            return finish(std::move(e));
        }
        advance();
        auto e = node(Expr::Kind::Function, begin);
        e->parts = std::move(parts);
        // TRIM and CAST get their own argument syntax only when the name is one unquoted part.
        if (e->parts.size() == 1 && !e->parts[0].quoted && last == "TRIM")
            parseTrimArguments(*e);
        else if (e->parts.size() == 1 && !e->parts[0].quoted && last == "CAST")
            parseCastArguments(*e);
        else if (e->parts.size() == 1 && !e->parts[0].quoted && (last == "EXTRACT" || last == "TREAT"))
            unsupported(last + "()");
        else if (!peek().isSymbol(")")) {
            // COUNT(*) sets starArg and gets no arguments.
            if (accept("*")) {
                e->starArg = true;
            } else {
                if (acceptWord("DISTINCT") || acceptWord("UNIQUE"))
                    e->distinct = true;
                else
                    acceptWord("ALL");
                do {
                    // When "=>" directly follows the argument's first token, that token names a
                    // parameter.
                    if (peek(1).isSymbol("=>"))
                        unsupported("named argument (=>)");
                    e->args.push_back(parseExpr());
                } while (accept(","));
            }
        }
        expect(")");
        if (peek().isWord("KEEP") || peek().isWord("WITHIN"))
            unsupported(peek().upper + " clause of an aggregate");
        if (acceptWord("OVER"))
            e->over = parseWindow();
        if (peek().kind == TokenKind::OuterMark)
            unsupported("(+) after a function call");
        return finish(std::move(e));
    }

    // CAST(x AS type[(precision[, scale])])
    void parseCastArguments(Expr& e)
    {
        e.args.push_back(parseExpr());
        expectWord("AS");
        if (peek().kind != TokenKind::Identifier)
            unexpected("a data type");
        // The type goes into text upper-cased, and any precision and scale follow the operand as
        // number literals: CAST(x AS NUMBER(10,2)) gives text NUMBER and args x, 10, 2.
        e.text = advance().upper;
        if (accept("(")) {
            do {
                if (peek().kind != TokenKind::Number)
                    unexpected("a number");
                auto size = node(Expr::Kind::Literal, peek().begin);
                size->literalKind = Expr::LiteralKind::Number;
                size->text = advance().text;
                e.args.push_back(finish(std::move(size)));
            } while (accept(","));
            expect(")");
        }
    }

    // TRIM([[LEADING|TRAILING|BOTH] [char] FROM] source): parts become LTRIM/RTRIM/TRIM with the
    // source first and the trimmed character second.
    void parseTrimArguments(Expr& e)
    {
        std::string side;
        if (peek().isWord("LEADING") || peek().isWord("TRAILING") || peek().isWord("BOTH"))
            side = advance().upper;
        std::unique_ptr<Expr> character;
        // The outcomes are TRIM(x) staying TRIM with args x; TRIM(LEADING FROM x) becoming
        // LTRIM(x); TRIM('a' FROM x) and TRIM(BOTH 'a' FROM x) becoming TRIM BOTH(x, 'a');
        // TRIM(TRAILING 'a' FROM x) becoming RTRIM(x, 'a'); and TRIM(BOTH FROM x) staying TRIM(x).
        if (!side.empty() && acceptWord("FROM")) {
            // TRIM(LEADING FROM x)
        } else {
            auto first = parseExpr();
            if (acceptWord("FROM"))
                character = std::move(first);
            else if (!side.empty())
                unexpected("FROM");
            else {
                e.args.push_back(std::move(first));
                return;
            }
        }
        e.args.push_back(parseExpr());
        if (character)
            e.args.push_back(std::move(character));
        if (side == "LEADING")
            e.parts[0].text = "LTRIM";
        else if (side == "TRAILING")
            e.parts[0].text = "RTRIM";
        else if (character)
            e.parts[0].text = "TRIM BOTH";
    }

    std::unique_ptr<WindowSpec> parseWindow()
    {
        expect("(");
        auto w = std::make_unique<WindowSpec>();
        // PARTITION BY and ORDER BY are both optional, so OVER () gives an empty window.
        if (acceptWord("PARTITION")) {
            expectWord("BY");
            do {
                w->partitionBy.push_back(parseExpr());
            } while (accept(","));
        }
        if (acceptWord("ORDER")) {
            expectWord("BY");
            w->orderBy = parseOrderItems();
        }
        if (peek().isWord("ROWS") || peek().isWord("RANGE"))
            unsupported("window frame " + peek().upper);
        expect(")");
        return w;
    }

    const std::string& m_sql;
    std::vector<Token> m_tokens;
    std::size_t m_pos = 0;
    // Checked against kMaxExpressionDepth by Nesting.
    int m_depth = 0;             // levels of recursion open now
    std::size_t m_maxHeight = 0; // of the expressions finished in the query being read
};

} // namespace

std::vector<Statement> OracleParser::parse(const std::string& sql)
{
    // A fresh Parser for each call, so no depth, height or position carries over between
    // statements.
    return Parser(sql).run();
}

} // namespace zarno::db::oracle
