#pragma once
// SpillFile: a temporary file that holds byte blocks for the life of one object.
//
// The file is made in the system's temporary folder (TMPDIR, else /tmp) without a name where the
// file system allows it, or is unlinked right after it is made, so nothing is left behind when the
// object is destroyed or the process ends, however it ends. Readable and writable by its owner only.
//
// Every failure (no temporary folder, no permission, a full disk) is a DatabaseError of category
// Database naming the folder and the system's reason.

#include <QString>

#include <cstdint>
#include <string>

namespace zarno::db {

class SpillFile
{
public:
    SpillFile(); // creates the file; throws DatabaseError
    ~SpillFile();
    SpillFile(const SpillFile&) = delete;
    SpillFile& operator=(const SpillFile&) = delete;

    // Writes `size` bytes at the end of the file; returns the offset they start at.
    std::int64_t append(const char* data, std::size_t size);
    // Reads `size` bytes from `offset` into `out` (resized to `size`).
    void read(std::int64_t offset, std::size_t size, std::string& out) const;

    std::int64_t size() const { return m_size; }
    const QString& folder() const { return m_folder; }

private:
    [[noreturn]] void fail(const char* what, int error) const;

    QString m_folder;
    int m_fd = -1;
    std::int64_t m_size = 0;
};

} // namespace zarno::db
