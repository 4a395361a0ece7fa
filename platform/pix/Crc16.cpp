/*
 * Computes the CRC-16 bit by bit, most significant bit first, with no lookup table. crc16Hex
 * formats that number as text.
 */
#include "Crc16.h"

namespace zarno::pix {

std::uint16_t crc16CcittFalse(const QByteArray& data)
{
    std::uint16_t crc = 0xFFFF;
    for (const char c : data) {
        // Each byte enters the high half of the register, then eight shifts feed the polynomial in
        // whenever the top bit falls out.
        crc ^= static_cast<std::uint16_t>(static_cast<unsigned char>(c)) << 8;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 0x8000) ? static_cast<std::uint16_t>((crc << 1) ^ 0x1021)
                                 : static_cast<std::uint16_t>(crc << 1);
        }
    }
    return crc;
}

QString crc16Hex(const QByteArray& data)
{
    // Width 4 with '0' padding turns 0xA3 into "00A3".
    return QStringLiteral("%1").arg(crc16CcittFalse(data), 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace zarno::pix
