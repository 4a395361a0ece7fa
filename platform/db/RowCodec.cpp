/*
 * Converts rows of values to the tagged byte form and back. Writers append to a std::string; the
 * Reader walks a byte range, and any overrun, overlong varint or unknown tag ends in damaged(),
 * which throws. encode and decode take the previous row of the same block, so a column equal to
 * the one above costs one repeat byte, and both sides must start a block with no previous row.
 */
#include "RowCodec.h"

#include "DatabaseError.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace zarno::db {

namespace {

// kWholeNumber is a flag bit above the kinds 0 to 8, so 0x13 is a float stored as a varint;
// readValue masks it off to find the kind.
enum Tag : unsigned char {
    kNull = 0,
    kRepeat = 1,
    kInteger = 2,
    kFloat = 3,
    kDate = 4,
    kDateTime = 5,
    kLatin1 = 6,
    kUtf16 = 7,
    kBlob = 8,
    kWholeNumber = 0x10, // with kFloat, kDate, kDateTime: the payload is a varint
};

// Doubles up to 2^53 in magnitude are exact integers; beyond that the 8 bytes are as short.
constexpr double kLargestExactWhole = 9007199254740992.0;

std::uint64_t zigzag(std::int64_t v)
{
    // Maps small magnitudes of either sign to small unsigned values: 0→0, -1→1, 1→2, -2→3; v >> 63
    // is all ones for a negative v.
    return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}

std::int64_t unzigzag(std::uint64_t v)
{
    // The low bit carries the sign: 3 gives 1 ^ -1, which is -2.
    return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
}

// Seven bits a byte, low bits first, with the high bit set on all but the last: 300 is written as
// 0xAC 0x02.
void putVarint(std::uint64_t v, std::string& out)
{
    while (v >= 0x80) {
        out.push_back(static_cast<char>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
}

[[noreturn]] void damaged()
{
    throw DatabaseError(DatabaseError::Category::Engine, "The stored rows of the query are damaged");
}

class Reader
{
public:
    Reader(const char* in, const char* end) : m_in(in), m_end(end) {}

    const char* position() const { return m_in; }

    unsigned char byte()
    {
        if (m_in >= m_end)
            damaged();
        return static_cast<unsigned char>(*m_in++);
    }

    // Reads at most ten bytes (shifts 0 to 63); a tenth byte still marked as continuing means
    // damaged data.
    std::uint64_t varint()
    {
        std::uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const unsigned char b = byte();
            v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if ((b & 0x80) == 0)
                return v;
        }
        damaged();
    }

    const char* take(std::uint64_t size)
    {
        // Compares with the bytes left before moving the pointer, so a huge damaged length cannot
        // step past end.
        if (size > static_cast<std::uint64_t>(m_end - m_in))
            damaged();
        const char* start = m_in;
        m_in += size;
        return start;
    }

    double rawDouble()
    {
        double v;
        std::memcpy(&v, take(sizeof v), sizeof v);
        return v;
    }

private:
    const char* m_in;
    const char* m_end;
};

bool isExactWhole(double v)
{
    // -0.0 is left out because a varint would bring it back as +0.0; NaN and infinities fail the
    // magnitude test and keep their 8 bytes.
    return std::fabs(v) <= kLargestExactWhole && std::trunc(v) == v && !(v == 0 && std::signbit(v));
}

void putNumber(unsigned char tag, double v, std::string& out)
{
    // Example: a date of 45000 becomes tag 0x14 and the three-byte varint of 90000, against nine
    // bytes in the raw form.
    if (isExactWhole(v)) {
        out.push_back(static_cast<char>(tag | kWholeNumber));
        putVarint(zigzag(static_cast<std::int64_t>(v)), out);
        return;
    }
    out.push_back(static_cast<char>(tag));
    char bytes[sizeof v];
    std::memcpy(bytes, &v, sizeof v);
    out.append(bytes, sizeof v);
}

bool fitsLatin1(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() > 0xff)
            return false;
    return true;
}

void putText(const QString& text, std::string& out)
{
    const auto length = static_cast<std::uint64_t>(text.size());
    // The length counts UTF-16 code units in both branches: one byte each when all are at most
    // 0xFF, else two each in the machine's byte order.
    if (fitsLatin1(text)) {
        out.push_back(static_cast<char>(kLatin1));
        putVarint(length, out);
        const std::size_t at = out.size();
        out.resize(at + length);
        for (qsizetype i = 0; i < text.size(); ++i)
            out[at + static_cast<std::size_t>(i)] = static_cast<char>(text[i].unicode());
        return;
    }
    out.push_back(static_cast<char>(kUtf16));
    putVarint(length, out);
    out.append(reinterpret_cast<const char*>(text.constData()), length * sizeof(QChar));
}

void putValue(const Value& value, std::string& out)
{
    switch (value.type()) {
    case FieldType::Unknown:
        out.push_back(static_cast<char>(kNull));
        return;
    case FieldType::Integer:
        out.push_back(static_cast<char>(kInteger));
        putVarint(zigzag(value.asInteger()), out);
        return;
    case FieldType::Float:
        putNumber(kFloat, value.asFloat(), out);
        return;
    case FieldType::Date:
        putNumber(kDate, value.asFloat(), out);
        return;
    case FieldType::DateTime:
        putNumber(kDateTime, value.asFloat(), out);
        return;
    case FieldType::Text:
        putText(value.asString(), out);
        return;
    case FieldType::Blob: {
        const QByteArray bytes = value.asBytes();
        out.push_back(static_cast<char>(kBlob));
        putVarint(static_cast<std::uint64_t>(bytes.size()), out);
        out.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        return;
    }
    }
}

double readNumber(unsigned char tag, Reader& in)
{
    if (tag & kWholeNumber)
        return static_cast<double>(unzigzag(in.varint()));
    return in.rawDouble();
}

Value readValue(unsigned char tag, Reader& in)
{
    switch (tag & ~kWholeNumber) {
    case kNull:
        return Value();
    case kInteger:
        return Value::integer(unzigzag(in.varint()));
    case kFloat:
        return Value::floating(readNumber(tag, in));
    case kDate:
        return Value::date(readNumber(tag, in));
    case kDateTime:
        return Value::dateTime(readNumber(tag, in));
    case kLatin1: {
        const std::uint64_t length = in.varint();
        return Value::text(QString::fromLatin1(in.take(length), static_cast<qsizetype>(length)));
    }
    case kUtf16: {
        const std::uint64_t length = in.varint();
        // Lengths over 2^40 are refused before doubling into a byte count, so the product cannot
        // wrap.
        if (length > (std::uint64_t(1) << 40))
            damaged();
        const char* bytes = in.take(length * sizeof(QChar));
        QString text(static_cast<qsizetype>(length), Qt::Uninitialized);
        std::memcpy(text.data(), bytes, length * sizeof(QChar));
        return Value::text(text);
    }
    case kBlob: {
        const std::uint64_t length = in.varint();
        return Value::blob(QByteArray(in.take(length), static_cast<qsizetype>(length)));
    }
    }
    damaged();
}

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

bool RowCodec::identical(const Value& a, const Value& b)
{
    if (a.type() != b.type())
        return false;
    switch (a.type()) {
    case FieldType::Unknown:
        return true;
    case FieldType::Integer:
        return a.asInteger() == b.asInteger();
    case FieldType::Float:
    case FieldType::Date:
    case FieldType::DateTime:
        // Bit comparison, unlike operator==, tells -0.0 from 0.0 and matches a NaN with itself, so
        // a repeat byte never changes what decodes.
        return sameBits(a.asFloat(), b.asFloat());
    case FieldType::Text:
    case FieldType::Blob:
        return a == b;
    }
    return false;
}

void RowCodec::encode(const Value* row, const Value* previous, int columns, std::string& out)
{
    for (int column = 0; column < columns; ++column) {
        const Value& value = row[column];
        // A null is as short as the repeat tag, and equal values are shared only when they cost more.
        if (previous && !value.isNull() && identical(value, previous[column])) {
            out.push_back(static_cast<char>(kRepeat));
            continue;
        }
        putValue(value, out);
    }
}

const char* RowCodec::decode(const char* in, const char* end, const Value* previous, int columns, Value* row)
{
    Reader reader(in, end);
    for (int column = 0; column < columns; ++column) {
        const unsigned char tag = reader.byte();
        // A repeat copies the column from the previous row; at a block's first row there is none,
        // so it means damage. The return value is where the next row starts.
        if (tag == kRepeat) {
            if (!previous)
                damaged();
            row[column] = previous[column];
            continue;
        }
        row[column] = readValue(tag, reader);
    }
    return reader.position();
}

} // namespace zarno::db
