#pragma once
// A keyed list of billing field mappings: entries in insertion order, not sorted, duplicate and
// empty keys allowed; each entry pairs its key with a mapping the list owns.
//
// - indexOf() finds the first entry with the key, without regard to letter case, or -1.
// - takeObjeto() hands one entry's mapping to the caller and leaves the entry without one; it
//   throws std::out_of_range for an index outside the list and std::logic_error for an entry
//   whose mapping was already taken.
// - liberar() releases every mapping in list order and empties the list; a failure on one entry is
//   swallowed and the next entry follows. The destructor does the same.

#include "TDeDadosParaJSON.h"

#include <QString>
#include <memory>
#include <utility>
#include <vector>

namespace zarno::payment {

class ListaCamposJson
{
public:
    ListaCamposJson() = default;
    ~ListaCamposJson();

    ListaCamposJson(const ListaCamposJson&) = delete;
    ListaCamposJson& operator=(const ListaCamposJson&) = delete;

    int count() const { return static_cast<int>(m_entries.size()); }
    void add(const QString& key, std::unique_ptr<TDeDadosParaJSON> objeto);
    const QString& key(int index) const;
    const TDeDadosParaJSON* objeto(int index) const;
    int indexOf(const QString& key) const;
    const TDeDadosParaJSON* find(const QString& key) const;

    std::unique_ptr<TDeDadosParaJSON> takeObjeto(int index);
    void liberar() noexcept;

private:
    std::vector<std::pair<QString, std::unique_ptr<TDeDadosParaJSON>>> m_entries;
};

} // namespace zarno::payment
