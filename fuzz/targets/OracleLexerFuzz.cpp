// Oracle statement texts through the tokenizer: either tokens that tile the text in order and end
// with one End token, or a translation error.
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInput.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/oracle/OracleLexer.h"

using namespace zarno::db;
using namespace zarno::db::oracle;

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    const std::string sql = zarno::fuzz::FuzzInput(data, size).text();
    std::vector<Token> tokens;
    try {
        tokens = OracleLexer::tokenize(sql);
    } catch (const DatabaseError& error) {
        FUZZ_CHECK(error.category() == DatabaseError::Category::Translation);
        return 0;
    }
    FUZZ_CHECK(!tokens.empty() && tokens.back().kind == TokenKind::End);
    std::size_t previousEnd = 0;
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        const Token& token = tokens[i];
        FUZZ_CHECK(token.kind != TokenKind::End);
        FUZZ_CHECK(previousEnd <= token.begin && token.begin < token.end && token.end <= sql.size());
        if (token.kind == TokenKind::Identifier)
            FUZZ_CHECK(token.upper == upperName(token.text));
        previousEnd = token.end;
    }
    return 0;
}
