#pragma once
// The identifiers the PIX layer puts into payloads and resource paths, and their checks.
//
// - A charge's transaction id (cob, cobv): 26 to 35 ASCII letters or digits.
// - The reference label of a static BR Code: 1 to 25 ASCII letters or digits, or "***" (none).
// - A location id: a positive decimal number (ASCII digits only) that fits 64 bits.
//
// The require...() forms throw a PixError that names the offending value, so that a stored id that
// went wrong is found before any request is made with it. Nothing is trimmed, cut or folded: an
// identifier that is not exactly valid is refused.

#include <QString>

namespace zarno::pix {

class PixIdentifier
{
public:
    static constexpr int kMinTxIdLength = 26;
    static constexpr int kMaxTxIdLength = 35;
    static constexpr int kMaxReferenceLabelLength = 25;
    static inline const QString kNoReferenceLabel = QStringLiteral("***");

    static bool isChargeTxId(const QString& txid);
    static bool isReferenceLabel(const QString& label);
    static bool isLocationId(const QString& id);

    static void requireChargeTxId(const QString& txid);
    static void requireReferenceLabel(const QString& label);
    static void requireLocationId(const QString& id);

    // Whether every character is printable ASCII (0x20 to 0x7E).
    static bool isPrintableAscii(const QString& text);
    // The value as it appears in an error text: quoted, control characters shown as '?', long
    // values cut with "...".
    static QString quoted(const QString& value);
};

} // namespace zarno::pix
