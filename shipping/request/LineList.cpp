/*
 * Parses the comma-separated product-line list into 64-bit codes and stops at the first entry that
 * is not all digits.
 */
#include "LineList.h"

#include <QStringList>

namespace zarno::shipping {

namespace {

// A number of 18 nines is below the largest signed 64-bit value, so toLongLong cannot overflow.
constexpr int kMaxDigits = 18; // every such number fits a 64-bit integer

bool isWholeNumber(const QString& entry)
{
    if (entry.isEmpty() || entry.size() > kMaxDigits)
        return false;
    for (const QChar c : entry) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace

LineList LineList::parse(const QString& text)
{
    LineList list;
    // An empty text or a trailing comma yields an empty entry, which fails the check.
    for (const QString& raw : text.split(QLatin1Char(','))) {
        const QString entry = raw.trimmed();
        if (!isWholeNumber(entry)) {
            // Codes read before the bad entry are dropped, so an invalid list never carries
            // partial codes.
            list.m_codes.clear();
            list.m_invalidEntry = entry;
            return list;
        }
        list.m_codes.push_back(entry.toLongLong());
    }
    return list;
}

QString LineList::errorMessage() const
{
    return QStringLiteral("Código de linha inválido na lista de linhas: \"%1\"!!!")
        .arg(m_invalidEntry.value_or(QString()));
}

} // namespace zarno::shipping
