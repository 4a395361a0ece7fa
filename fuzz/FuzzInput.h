#pragma once
// The bytes of one fuzz input, read as text fields: split on line feeds, so that a seed file with
// one value a line feeds a target that takes several values. Missing fields read as empty.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <string>

namespace zarno::fuzz {

class FuzzInput
{
public:
    FuzzInput(const std::uint8_t* data, std::size_t size);

    const QByteArray& bytes() const { return m_bytes; }
    std::string text() const { return m_bytes.toStdString(); }
    QString utf8() const { return QString::fromUtf8(m_bytes); }
    // Field `index` (from 0) of the line-feed separated fields, as UTF-8 text.
    QString field(int index) const;

private:
    QByteArray m_bytes;
    QList<QByteArray> m_fields;
};

} // namespace zarno::fuzz
