// Oracle statement texts through the parser: statements, a translation error or the error of a
// statement nested too deep, nothing else.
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
        // A statement nested too deep is refused as Oracle refuses it; nothing else but a
        // translation error may come out.
        FUZZ_CHECK(error.category() == DatabaseError::Category::Translation ||
                   error.message().rfind("ORA-03095: ", 0) == 0);
    }
    return 0;
}
