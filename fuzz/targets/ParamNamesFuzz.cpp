// Statement texts through the query component's parameter scanner: every name it reports is one
// that follows a colon in the text, each only once, and rebuilding the parameter list from them
// gives one parameter per name that is found again by name.
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInput.h"
#include "platform/db/Params.h"

using namespace zarno::db;

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    const QString sql = zarno::fuzz::FuzzInput(data, size).utf8();
    const QStringList names = Params::parseNames(sql);
    for (const QString& name : names) {
        FUZZ_CHECK(!name.isEmpty());
        FUZZ_CHECK(sql.contains(QLatin1Char(':') + name, Qt::CaseInsensitive));
        FUZZ_CHECK(names.count(name) == 1);
    }
    Params params;
    params.rebuild(names);
    FUZZ_CHECK(params.count() == names.size());
    for (const QString& name : names)
        FUZZ_CHECK(params.find(name) != nullptr);
    return 0;
}
