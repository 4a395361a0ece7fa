#include "PageCompressor.h"

#include "ReportError.h"

#include <QtEndian>
#include <lz4.h>
#include <vector>
#include <zlib.h>

namespace zarno::report {
namespace {
constexpr qsizetype kSizeBytes = 4;
constexpr qsizetype kSumBytes = 4;
constexpr qsizetype kHeaderBytes = kSizeBytes + kSumBytes;
constexpr int kAcceleration = 1; // LZ4's default: faster settings packed these pages worse and saved little

// CRC-32 of the packed block: LZ4 itself decodes many altered bytes without noticing.
quint32 checksum(const char* data, qsizetype size)
{
    return static_cast<quint32>(crc32(0, reinterpret_cast<const Bytef*>(data), static_cast<uInt>(size)));
}
} // namespace

// The encoder's hash table, kept for the whole run rather than set up on the stack for each page.
struct PageCompressor::State
{
    std::vector<char> table = std::vector<char>(static_cast<size_t>(LZ4_sizeofState()));
};

PageCompressor::PageCompressor() : m_state(std::make_unique<State>()) {}

PageCompressor::~PageCompressor() = default;

void PageCompressor::compress(const QByteArray& raw, QByteArray& out)
{
    if (raw.size() > LZ4_MAX_INPUT_SIZE)
        throw ReportError(QStringLiteral("Não foi possível compactar a página do relatório."));
    const int rawSize = static_cast<int>(raw.size());
    const int bound = LZ4_compressBound(rawSize);
    out.resize(kHeaderBytes + bound);
    char* block = out.data() + kHeaderBytes;
    const int packed = LZ4_compress_fast_extState(m_state->table.data(), raw.constData(), block, rawSize,
                                                  bound, kAcceleration);
    if (packed <= 0)
        throw ReportError(QStringLiteral("Não foi possível compactar a página do relatório."));
    qToLittleEndian(static_cast<quint32>(rawSize), out.data());
    qToLittleEndian(checksum(block, packed), out.data() + kSizeBytes);
    out.resize(kHeaderBytes + packed);
}

bool PageCompressor::decompress(const QByteArray& packed, QByteArray& raw)
{
    raw.clear();
    if (packed.size() < kHeaderBytes)
        return false;
    const quint32 size = qFromLittleEndian<quint32>(packed.constData());
    const char* block = packed.constData() + kHeaderBytes;
    const qsizetype body = packed.size() - kHeaderBytes;
    if (qFromLittleEndian<quint32>(packed.constData() + kSizeBytes) != checksum(block, body))
        return false;
    // LZ4 expands at most 255 times; a larger stated size is damage, not a page.
    if (size > quint32(LZ4_MAX_INPUT_SIZE) || qsizetype(size) > body * 255 + 16)
        return false;
    raw.resize(static_cast<qsizetype>(size));
    const int got = LZ4_decompress_safe(block, raw.data(), static_cast<int>(body), static_cast<int>(size));
    if (got != static_cast<int>(size)) {
        raw.clear();
        return false;
    }
    return true;
}

} // namespace zarno::report
