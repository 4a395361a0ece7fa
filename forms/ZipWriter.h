#pragma once
// ZipWriter: a zip archive written front to back into a device that cannot seek (an
// OutputFile). Each entry is deflated as it is given: begin(name), any number of add(), end();
// its checksum and sizes follow its data and are repeated in the directory that finish() writes.
// Entries and the archive stay under 4 GB (no ZIP64 records); larger content is refused.
//
// `level` is zlib's compression level (1 fastest .. 9 smallest). Failures of the device are left
// for the device to report; a failure of the compressor or an entry too large is a
// std::runtime_error.

#include <cstdint>
#include <string>
#include <vector>
#include <zlib.h>

class QIODevice;

namespace zarno::forms {

class ZipWriter
{
public:
    ZipWriter(QIODevice& device, int level);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    void begin(const std::string& name);
    void add(const char* data, std::size_t size);
    void add(const std::string& data) { add(data.data(), data.size()); }
    void end();
    void finish();

private:
    struct Entry
    {
        std::string name;
        std::uint32_t crc = 0;
        std::uint64_t compressedSize = 0;
        std::uint64_t size = 0;
        std::uint64_t offset = 0;
    };

    void deflateInto(int flush);
    void put(const std::string& bytes);

    QIODevice& m_device;
    int m_level;
    z_stream m_stream{};
    bool m_open = false;
    std::vector<Entry> m_entries;
    std::uint64_t m_written = 0;
    std::vector<unsigned char> m_buffer;
};

} // namespace zarno::forms
