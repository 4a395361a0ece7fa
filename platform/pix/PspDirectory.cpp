/*
 * Keeps one process-wide table from (bank code, environment) to endpoints, guarded by a single
 * mutex. Setting overwrites an entry, lookup copies one out, and clear empties the table.
 */
#include "PspDirectory.h"

#include <map>
#include <mutex>
#include <utility>

namespace zarno::pix {

namespace {

using Key = std::pair<int, int>;

struct Registry
{
    std::mutex mutex;
    std::map<Key, PspDirectory::Endpoints> entries;
};

Registry& registry()
{
    // A function-local static is built on first use, so callers from other translation units never
    // see it uninitialised.
    static Registry instance;
    return instance;
}

Key keyOf(int codigoBanco, PixAmbiente ambiente)
{
    // The environment is stored as its int value so the pair orders like any std::pair for the
    // map.
    return {codigoBanco, static_cast<int>(ambiente)};
}

} // namespace

void PspDirectory::setEndpoints(int codigoBanco, PixAmbiente ambiente, const Endpoints& endpoints)
{
    std::lock_guard<std::mutex> lock(registry().mutex);
    registry().entries[keyOf(codigoBanco, ambiente)] = endpoints;
}

PspDirectory::Endpoints PspDirectory::endpoints(int codigoBanco, PixAmbiente ambiente)
{
    std::lock_guard<std::mutex> lock(registry().mutex);
    const auto found = registry().entries.find(keyOf(codigoBanco, ambiente));
    // An unknown pair gives default Endpoints with empty URLs, which isComplete() reports as
    // incomplete.
    return found == registry().entries.end() ? Endpoints() : found->second;
}

void PspDirectory::clear()
{
    std::lock_guard<std::mutex> lock(registry().mutex);
    registry().entries.clear();
}

} // namespace zarno::pix
