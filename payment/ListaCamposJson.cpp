/*
 * Keeps the list's entries in a vector of key and owned-mapping pairs; lookups scan it in order,
 * and release takes each mapping out before clearing.
 */
#include "ListaCamposJson.h"

#include <stdexcept>

namespace zarno::payment {

ListaCamposJson::~ListaCamposJson()
{
    liberar();
}

void ListaCamposJson::add(const QString& key, std::unique_ptr<TDeDadosParaJSON> objeto)
{
    m_entries.emplace_back(key, std::move(objeto));
}

const QString& ListaCamposJson::key(int index) const
{
    // A negative index becomes a huge unsigned value here, so at() throws std::out_of_range for it
    // as well.
    return m_entries.at(static_cast<size_t>(index)).first;
}

const TDeDadosParaJSON* ListaCamposJson::objeto(int index) const
{
    return m_entries.at(static_cast<size_t>(index)).second.get();
}

int ListaCamposJson::indexOf(const QString& key) const
{
    for (size_t i = 0; i < m_entries.size(); ++i) {
        // Linear scan with case-insensitive comparison; the first match wins over later
        // duplicates.
        if (m_entries[i].first.compare(key, Qt::CaseInsensitive) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const TDeDadosParaJSON* ListaCamposJson::find(const QString& key) const
{
    const int index = indexOf(key);
    return index < 0 ? nullptr : objeto(index);
}

std::unique_ptr<TDeDadosParaJSON> ListaCamposJson::takeObjeto(int index)
{
    auto& slot = m_entries.at(static_cast<size_t>(index)).second;
    if (!slot) {
        throw std::logic_error("mapping already taken from the billing field list");
    }
    // Moving out leaves the slot null, which makes a second take of the same entry throw.
    return std::move(slot);
}

void ListaCamposJson::liberar() noexcept
{
    // An entry already taken throws inside takeObjeto and is skipped; the clear below then drops
    // all keys.
    for (int i = 0; i < count(); ++i) {
        try {
            takeObjeto(i).reset();
        } catch (...) {
            // One entry that cannot be fetched must not keep the others alive.
        }
    }
    m_entries.clear();
}

} // namespace zarno::payment
