// Oracle statement texts through the parser: statements or a translation error, nothing else.
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInput.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/oracle/OracleParser.h"

using namespace zarno::db;
using namespace zarno::db::oracle;

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    const std::string sql = zarno::fuzz::FuzzInput(data, size).text();
    try {
        const std::vector<Statement> statements = OracleParser::parse(sql);
        (void)statements;
    } catch (const DatabaseError& error) {
        FUZZ_CHECK(error.category() == DatabaseError::Category::Translation);
    }
    return 0;
}
