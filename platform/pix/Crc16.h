#pragma once
// CRC-16/CCITT-FALSE as the BR Code uses it: polynomial 0x1021, initial value 0xFFFF, no
// reflection, no final xor. crc16Hex gives the four upper-case hexadecimal digits, leading zeros
// kept ("123456789" gives "29B1").

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace zarno::pix {

std::uint16_t crc16CcittFalse(const QByteArray& data);
QString crc16Hex(const QByteArray& data);

} // namespace zarno::pix
