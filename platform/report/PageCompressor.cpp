#include "PageCompressor.h"

#include "ReportError.h"

#include <QtEndian>
#include <zlib.h>

namespace zarno::report {
namespace {
constexpr int kLevel = 1; // the spool is read back once or twice: speed over size
constexpr qsizetype kSizeBytes = 4;
} // namespace

struct PageCompressor::Stream
{
    z_stream z{};
    bool ready = false;
};

PageCompressor::PageCompressor() : m_stream(std::make_unique<Stream>())
{
    m_stream->ready = deflateInit(&m_stream->z, kLevel) == Z_OK;
}

PageCompressor::~PageCompressor()
{
    if (m_stream->ready)
        deflateEnd(&m_stream->z);
}

void PageCompressor::compress(const QByteArray& raw, QByteArray& out)
{
    z_stream& z = m_stream->z;
    if (!m_stream->ready || deflateReset(&z) != Z_OK)
        throw ReportError(QStringLiteral("Não foi possível compactar a página do relatório."));
    const uLong bound = deflateBound(&z, static_cast<uLong>(raw.size()));
    out.resize(kSizeBytes + static_cast<qsizetype>(bound));
    qToBigEndian(static_cast<quint32>(raw.size()), out.data());
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.constData()));
    z.avail_in = static_cast<uInt>(raw.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data() + kSizeBytes);
    z.avail_out = static_cast<uInt>(bound);
    if (deflate(&z, Z_FINISH) != Z_STREAM_END)
        throw ReportError(QStringLiteral("Não foi possível compactar a página do relatório."));
    out.resize(kSizeBytes + static_cast<qsizetype>(z.total_out));
}

} // namespace zarno::report
