#pragma once
// Compresses page display lists for the spool with one zlib stream kept open for the whole run:
// setting up and tearing down a stream for every page cost more than compressing the page (its
// quarter-megabyte state was allocated and returned to the system each time). The output is in
// the form qUncompress() reads: the size before compression, big-endian, then the zlib data.

#include <QByteArray>
#include <memory>

namespace zarno::report {

class PageCompressor
{
public:
    PageCompressor();
    ~PageCompressor();
    PageCompressor(const PageCompressor&) = delete;
    PageCompressor& operator=(const PageCompressor&) = delete;

    // Replaces `out` with `raw` compressed; `out` keeps its storage from call to call.
    void compress(const QByteArray& raw, QByteArray& out);

private:
    struct Stream;
    std::unique_ptr<Stream> m_stream;
};

} // namespace zarno::report
