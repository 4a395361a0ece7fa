/*
 * Writes a zip archive to a QIODevice in one forward pass, with no seeking. begin() writes an
 * entry's local header, add() deflates the entry's bytes straight to the device, and end() writes
 * the checksum and sizes in a data descriptor. finish() writes the central directory from the
 * entries recorded along the way. Each entry needs begin, any number of adds, then end; finish
 * comes once, after the last entry.
 */
#include "ZipWriter.h"

#include <QIODevice>
#include <limits>
#include <stdexcept>

namespace zarno::forms {

namespace {

constexpr std::uint32_t kLocalHeader = 0x04034b50;
constexpr std::uint32_t kDataDescriptor = 0x08074b50;
constexpr std::uint32_t kDirectoryHeader = 0x02014b50;
constexpr std::uint32_t kDirectoryEnd = 0x06054b50;
constexpr std::uint16_t kVersion = 20;      // 2.0: deflate
constexpr std::uint16_t kSizesFollow = 0x0008; // checksum and sizes in the data descriptor
constexpr std::uint16_t kDeflated = 8;
// Every entry gets this date and a time of 0, so the archive's timestamps do not depend on when it
// was written.
constexpr std::uint16_t kDosDate = (0 << 9) | (1 << 5) | 1; // 01/01/1980, the format's first day
// This is the largest value a 4-byte field holds; put32 throws on anything above it instead of
// cutting it.
constexpr std::uint64_t kLimit = std::numeric_limits<std::uint32_t>::max();
constexpr std::size_t kChunk = 256 * 1024;

void put16(std::string& out, std::uint16_t value)
{
    // Zip fields are little-endian, so the low byte goes first.
    out.push_back(static_cast<char>(value & 0xff));
    out.push_back(static_cast<char>(value >> 8));
}

void put32(std::string& out, std::uint64_t value)
{
    if (value > kLimit) {
        throw std::runtime_error("zip entry over 4 GB");
    }
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<char>((value >> shift) & 0xff));
    }
}

} // namespace

ZipWriter::ZipWriter(QIODevice& device, int level) : m_device(device), m_level(level), m_buffer(kChunk)
{
}

ZipWriter::~ZipWriter()
{
    // An entry left open, as after an exception between begin and end, still has its zlib state
    // released.
    if (m_open) {
        deflateEnd(&m_stream);
    }
}

void ZipWriter::put(const std::string& bytes)
{
    m_device.write(bytes.data(), static_cast<qint64>(bytes.size()));
    m_written += bytes.size();
}

void ZipWriter::begin(const std::string& name)
{
    Entry entry;
    entry.name = name;
    entry.offset = m_written;
    entry.crc = static_cast<std::uint32_t>(crc32(0L, Z_NULL, 0));
    std::string header;
    put32(header, kLocalHeader);
    put16(header, kVersion);
    // Bit 3 is set: the header's checksum and sizes are written as zero, since they are unknown
    // until the data is deflated, and the data descriptor after the data carries them.
    put16(header, kSizesFollow);
    put16(header, kDeflated);
    put16(header, 0); // time
    put16(header, kDosDate);
    put32(header, 0); // checksum and sizes: in the data descriptor
    put32(header, 0);
    put32(header, 0);
    put16(header, static_cast<std::uint16_t>(name.size()));
    put16(header, 0);
    header += name;
    put(header);
    m_entries.push_back(std::move(entry));

    m_stream = z_stream{};
    // Negative window bits give a raw deflate stream with no zlib header or trailer, the form zip
    // stores; 8 is zlib's default memory level.
    if (deflateInit2(&m_stream, m_level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("zlib could not start");
    }
    m_open = true;
}

void ZipWriter::deflateInto(int flush)
{
    Entry& entry = m_entries.back();
    // Each pass gives deflate the whole buffer. With Z_NO_FLUSH the loop stops once deflate leaves
    // room in the buffer, which means it has taken all the input; with Z_FINISH it goes on until
    // the stream ends.
    do {
        m_stream.next_out = m_buffer.data();
        m_stream.avail_out = static_cast<uInt>(m_buffer.size());
        const int result = deflate(&m_stream, flush);
        if (result == Z_STREAM_ERROR) {
            throw std::runtime_error("zlib failed");
        }
        const std::size_t produced = m_buffer.size() - m_stream.avail_out;
        m_device.write(reinterpret_cast<const char*>(m_buffer.data()), static_cast<qint64>(produced));
        m_written += produced;
        entry.compressedSize += produced;
        if (flush == Z_FINISH && result == Z_STREAM_END) {
            return;
        }
    } while (m_stream.avail_out == 0 || (flush == Z_FINISH));
}

void ZipWriter::add(const char* data, std::size_t size)
{
    Entry& entry = m_entries.back();
    while (size > 0) {
        // avail_in is a uInt, so input goes in parts of at most 1 GiB: 3 GiB goes in as three
        // parts of 1 GiB, and the checksum and size grow with each part.
        const uInt part = static_cast<uInt>(std::min<std::size_t>(size, 1u << 30));
        entry.crc = static_cast<std::uint32_t>(
            crc32(entry.crc, reinterpret_cast<const Bytef*>(data), part));
        entry.size += part;
        m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        m_stream.avail_in = part;
        deflateInto(Z_NO_FLUSH);
        data += part;
        size -= part;
    }
}

void ZipWriter::end()
{
    m_stream.next_in = nullptr;
    m_stream.avail_in = 0;
    deflateInto(Z_FINISH);
    deflateEnd(&m_stream);
    m_open = false;
    const Entry& entry = m_entries.back();
    std::string descriptor;
    put32(descriptor, kDataDescriptor);
    put32(descriptor, entry.crc);
    put32(descriptor, entry.compressedSize);
    put32(descriptor, entry.size);
    put(descriptor);
}

void ZipWriter::finish()
{
    const std::uint64_t start = m_written;
    std::string directory;
    for (const Entry& entry : m_entries) {
        put32(directory, kDirectoryHeader);
        put16(directory, kVersion); // made by: MS-DOS attributes, version 2.0
        put16(directory, kVersion);
        put16(directory, kSizesFollow);
        put16(directory, kDeflated);
        put16(directory, 0);
        put16(directory, kDosDate);
        put32(directory, entry.crc);
        put32(directory, entry.compressedSize);
        put32(directory, entry.size);
        put16(directory, static_cast<std::uint16_t>(entry.name.size()));
        put16(directory, 0); // extra field
        put16(directory, 0); // comment
        put16(directory, 0); // disk
        put16(directory, 0); // internal attributes
        put32(directory, 0); // external attributes
        put32(directory, entry.offset);
        directory += entry.name;
    }
    put(directory);
    std::string end;
    put32(end, kDirectoryEnd);
    put16(end, 0);
    put16(end, 0);
    // With a single disk, the entry count for this disk and the total count are the same.
    put16(end, static_cast<std::uint16_t>(m_entries.size()));
    put16(end, static_cast<std::uint16_t>(m_entries.size()));
    put32(end, m_written - start);
    put32(end, start);
    put16(end, 0);
    put(end);
}

} // namespace zarno::forms
