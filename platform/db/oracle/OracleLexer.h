#pragma once
// Splits an Oracle statement text into tokens. Comments of both kinds are dropped (hints and the
// marker comments the module edits around carry no meaning for the database); the old-style
// outer-join mark "(+)" is one token, also with blanks inside. Unquoted identifiers keep their
// spelling in `text` and their Oracle name (upper case) in `upper`. Offsets are byte offsets into
// the statement, used for error messages and for the reported names of unnamed select items.
//
// Throws DatabaseError(Category::Translation) on an unterminated string, quoted name or comment,
// or a character that starts no token.

#include <string>
#include <vector>

namespace zarno::db::oracle {

enum class TokenKind
{
    Identifier,
    QuotedIdentifier,
    String,
    Number,
    Parameter,
    Symbol,
    OuterMark,
    End
};

struct Token
{
    TokenKind kind = TokenKind::End;
    std::string text;  // identifier as written, string without quotes (quotes undoubled), symbol
    std::string upper; // identifiers and keywords: upper case
    std::size_t begin = 0;
    std::size_t end = 0;

    bool isWord(const char* word) const { return kind == TokenKind::Identifier && upper == word; }
    bool isSymbol(const char* symbol) const { return kind == TokenKind::Symbol && text == symbol; }
};

class OracleLexer
{
public:
    static std::vector<Token> tokenize(const std::string& sql);
};

// Oracle's upper case of an unquoted name (letters beyond ASCII included).
std::string upperName(const std::string& name);

} // namespace zarno::db::oracle
