#pragma once
// Packs the pages of the spool with LZ4: a page lives only for one run and is read back once or
// twice, so the codec is chosen for speed (about a tenth of the work of zlib's fastest level on
// the same pages). The packed form is the size before packing and the CRC-32 of the block
// (4 bytes each, little-endian), then one LZ4 block.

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

    // Replaces `out` with `raw` packed; `out` keeps its storage from call to call.
    void compress(const QByteArray& raw, QByteArray& out);

    // Replaces `raw` with what `packed` holds; false when `packed` is damaged (cut short, altered
    // or not of this form), `raw` then empty.
    static bool decompress(const QByteArray& packed, QByteArray& raw);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace zarno::report
