#pragma once
// The product-line list of the line box: codes separated by commas, as the line picker writes
// them. Every entry, blanks around it removed, must be a whole number of at most 18 digits; an
// empty text is one empty entry. The text itself never becomes part of a statement: each code is
// bound as a parameter of its own.

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace zarno::shipping {

class LineList
{
public:
    // Reads `text`; on failure the list is empty and invalidEntry() holds the first entry that is
    // not a whole number, as typed (blanks removed).
    static LineList parse(const QString& text);

    bool isValid() const { return !m_invalidEntry.has_value(); }
    const std::vector<std::int64_t>& codes() const { return m_codes; }
    const std::optional<QString>& invalidEntry() const { return m_invalidEntry; }

    // The message box text that names the invalid entry.
    QString errorMessage() const;

private:
    std::vector<std::int64_t> m_codes;
    std::optional<QString> m_invalidEntry;
};

} // namespace zarno::shipping
