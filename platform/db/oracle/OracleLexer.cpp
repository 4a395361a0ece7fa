/*
 * Turns statement text into a flat token vector in one pass of Scanner. run skips blanks and
 * comments, then next picks a reader by the first byte: identifier, number, quoted text,
 * parameter, outer mark or symbol. Each reader advances m_pos and builds its Token through make,
 * so a token's end is wherever the reader stopped. The vector always closes with an End token
 * whose begin and end both equal the text length, which lets a reader look past the last real
 * token. Every failure throws a Translation DatabaseError carrying the whole statement.
 */
#include "OracleLexer.h"

#include "../DatabaseError.h"

#include <QString>
#include <cctype>

namespace zarno::db::oracle {

namespace {

[[noreturn]] void fail(const std::string& what, const std::string& sql)
{
    throw DatabaseError(DatabaseError::Category::Translation, what, sql);
}

bool isIdentStart(unsigned char c)
{
    // Bytes from 0x80 up count as letters, so a UTF-8 name stays one identifier. A digit cannot
    // start a name, so "1abc" becomes the number "1" followed by the identifier "abc".
    return std::isalpha(c) || c >= 0x80;
}
bool isIdentChar(unsigned char c)
{
    return std::isalnum(c) || c == '_' || c == '$' || c == '#' || c >= 0x80;
}

class Scanner
{
public:
    explicit Scanner(const std::string& sql) : m_sql(sql) {}

    std::vector<Token> run()
    {
        while (true) {
            skipBlanksAndComments();
            if (m_pos >= m_sql.size())
                break;
            m_tokens.push_back(next());
        }
        Token end;
        end.begin = end.end = m_sql.size();
        m_tokens.push_back(end);
        return std::move(m_tokens);
    }

private:
    // Past the end this returns '\0', so lookahead needs no bounds checks of its own.
    char at(std::size_t i) const { return i < m_sql.size() ? m_sql[i] : '\0'; }

    void skipBlanksAndComments()
    {
        while (m_pos < m_sql.size()) {
            const char c = m_sql[m_pos];
            if (std::isspace(static_cast<unsigned char>(c))) {
                ++m_pos;
            } else if (c == '-' && at(m_pos + 1) == '-') {
                // Stops before the line break, which the next turn of the loop then skips as a
                // blank; a comment on the last line simply runs to the end of the text.
                while (m_pos < m_sql.size() && m_sql[m_pos] != '\n' && m_sql[m_pos] != '\r')
                    ++m_pos;
            } else if (c == '/' && at(m_pos + 1) == '*') {
                const auto close = m_sql.find("*/", m_pos + 2);
                if (close == std::string::npos)
                    fail("ORA-01756: comment not terminated (/* without */)", m_sql);
                m_pos = close + 2;
            } else {
                break;
            }
        }
    }

    // Takes end from the current position, so each caller must move m_pos past the token before
    // calling.
    Token make(TokenKind kind, std::size_t begin, std::string text)
    {
        Token t;
        t.kind = kind;
        t.text = std::move(text);
        t.begin = begin;
        t.end = m_pos;
        if (kind == TokenKind::Identifier)
            t.upper = upperName(t.text);
        return t;
    }

    Token next()
    {
        const std::size_t begin = m_pos;
        const unsigned char c = static_cast<unsigned char>(m_sql[m_pos]);
        if (isIdentStart(c)) {
            while (m_pos < m_sql.size() && isIdentChar(static_cast<unsigned char>(m_sql[m_pos])))
                ++m_pos;
            return make(TokenKind::Identifier, begin, m_sql.substr(begin, m_pos - begin));
        }
        // ".5" starts a number, but a dot followed by a non-digit, as in t.col, falls through to
        // symbol.
        if (std::isdigit(c) || (c == '.' && std::isdigit(static_cast<unsigned char>(at(m_pos + 1)))))
            return number(begin);
        if (c == '\'')
            return quoted(begin, '\'', TokenKind::String);
        if (c == '"')
            return quoted(begin, '"', TokenKind::QuotedIdentifier);
        // The colon stays in the parameter's text, so ":id" keeps the text ":id".
        if (c == ':' && (isIdentChar(static_cast<unsigned char>(at(m_pos + 1))))) {
            ++m_pos;
            while (m_pos < m_sql.size() && isIdentChar(static_cast<unsigned char>(m_sql[m_pos])))
                ++m_pos;
            return make(TokenKind::Parameter, begin, m_sql.substr(begin, m_pos - begin));
        }
        // outerMarkAhead moves m_pos only on a match; otherwise the '(' is read as an ordinary
        // symbol.
        if (c == '(' && outerMarkAhead())
            return make(TokenKind::OuterMark, begin, "(+)");
        return symbol(begin);
    }

    // "(+)" with optional blanks between its three characters.
    bool outerMarkAhead()
    {
        std::size_t i = m_pos + 1;
        while (std::isspace(static_cast<unsigned char>(at(i))))
            ++i;
        if (at(i) != '+')
            return false;
        ++i;
        while (std::isspace(static_cast<unsigned char>(at(i))))
            ++i;
        if (at(i) != ')')
            return false;
        m_pos = i + 1;
        return true;
    }

    Token number(std::size_t begin)
    {
        while (std::isdigit(static_cast<unsigned char>(at(m_pos))))
            ++m_pos;
        // A dot directly followed by another dot is left alone, so "1..5" yields "1" and then two
        // dot symbols. "1." keeps the dot even with no digits after it.
        if (at(m_pos) == '.' && at(m_pos + 1) != '.') {
            ++m_pos;
            while (std::isdigit(static_cast<unsigned char>(at(m_pos))))
                ++m_pos;
        }
        // An exponent is taken only when a digit follows the e, directly or after a sign: "1e5"
        // and "1E-3" are numbers, while in "1e" the e becomes an identifier. The += 2 passes over
        // the e together with the sign or the first digit.
        if ((at(m_pos) == 'e' || at(m_pos) == 'E') &&
            (std::isdigit(static_cast<unsigned char>(at(m_pos + 1))) ||
             ((at(m_pos + 1) == '+' || at(m_pos + 1) == '-') &&
              std::isdigit(static_cast<unsigned char>(at(m_pos + 2)))))) {
            m_pos += 2;
            while (std::isdigit(static_cast<unsigned char>(at(m_pos))))
                ++m_pos;
        }
        return make(TokenKind::Number, begin, m_sql.substr(begin, m_pos - begin));
    }

    // The surrounding quotes are dropped and a doubled quote inside becomes one, so 'it''s' gives
    // the text it's. An empty string literal is allowed, but an empty quoted identifier fails.
    Token quoted(std::size_t begin, char quote, TokenKind kind)
    {
        std::string text;
        ++m_pos;
        while (true) {
            if (m_pos >= m_sql.size())
                fail(kind == TokenKind::String ? "ORA-01756: quoted string not properly terminated"
                                               : "ORA-01740: missing double quote in identifier",
                     m_sql);
            const char ch = m_sql[m_pos++];
            if (ch == quote) {
                if (at(m_pos) == quote) {
                    text += quote;
                    ++m_pos;
                    continue;
                }
                break;
            }
            text += ch;
        }
        if (kind == TokenKind::QuotedIdentifier && text.empty())
            fail("ORA-01741: illegal zero-length identifier", m_sql);
        return make(kind, begin, text);
    }

    Token symbol(std::size_t begin)
    {
        // Two-character symbols are tried first so that "<=" is not split into "<" and "=".
        // compare clamps at the end of the text, so a lone final character simply matches none of
        // them.
        static const char* const twoChar[] = {"<>", "!=", "^=", "<=", ">=", "||", "=>"};
        for (const char* s : twoChar) {
            if (m_sql.compare(m_pos, 2, s) == 0) {
                m_pos += 2;
                return make(TokenKind::Symbol, begin, s);
            }
        }
        const char ch = m_sql[m_pos];
        if (std::string("(),.;=<>+-*/%@").find(ch) == std::string::npos)
            fail("the character '" + std::string(1, ch) + "' at offset " + std::to_string(m_pos) +
                     " starts no token of Oracle SQL",
                 m_sql);
        ++m_pos;
        return make(TokenKind::Symbol, begin, std::string(1, ch));
    }

    // Only a reference is kept, so the Scanner must not outlive the text; tokenize keeps it for
    // one call.
    const std::string& m_sql;
    std::size_t m_pos = 0;
    std::vector<Token> m_tokens;
};

} // namespace

std::vector<Token> OracleLexer::tokenize(const std::string& sql)
{
    return Scanner(sql).run();
}

std::string upperName(const std::string& name)
{
    // Pure ASCII is upper-cased byte by byte. On any byte from 0x80 up, the ASCII work is
    // discarded and the original is upper-cased as a whole through QString, which reads it as
    // UTF-8.
    bool ascii = true;
    std::string out = name;
    for (char& c : out) {
        if (static_cast<unsigned char>(c) >= 0x80)
            ascii = false;
        else
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    if (ascii)
        return out;
    return QString::fromStdString(name).toUpper().toStdString();
}

} // namespace zarno::db::oracle
