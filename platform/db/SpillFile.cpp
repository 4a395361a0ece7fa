/*
 * Holds spilled row blocks in a temporary file with no name: the constructor tries an unnamed
 * file, falls back to a named one it unlinks at once, and throws when both fail. append writes at
 * the end and returns the offset; read fetches bytes back by offset and size.
 */
#include "SpillFile.h"

#include "DatabaseError.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarno::db {

namespace {

// A file with no name in `folder`, where the kernel and the file system support it.
int openUnnamed(const QByteArray& folder)
{
#ifdef O_TMPFILE
    return ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, S_IRUSR | S_IWUSR);
#else
    (void)folder;
    errno = EOPNOTSUPP;
    return -1;
#endif
}

// A named file in `folder`, unlinked as soon as it is open.
int openAndUnlink(const QByteArray& folder)
{
    QByteArray pattern = folder + "/zarno-rows-XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd >= 0)
        ::unlink(pattern.constData());
    return fd;
}

bool unnamedUnsupported(int error)
{
    // Only these errors send the constructor to the named fallback; any other failure, such as no
    // permission, is reported as it is.
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

} // namespace

SpillFile::SpillFile() : m_folder(QDir::tempPath())
{
    const QByteArray folder = QFile::encodeName(m_folder);
    m_fd = openUnnamed(folder);
    if (m_fd < 0 && unnamedUnsupported(errno))
        m_fd = openAndUnlink(folder);
    if (m_fd < 0)
        fail("create", errno);
}

SpillFile::~SpillFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void SpillFile::fail(const char* what, int error) const
{
    throw DatabaseError(DatabaseError::Category::Database,
                        std::string("Could not ") + what + " the temporary file for the query's rows in \"" +
                            QDir::toNativeSeparators(m_folder).toStdString() + "\": " + std::strerror(error));
}

std::int64_t SpillFile::append(const char* data, std::size_t size)
{
    const std::int64_t start = m_size;
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(m_fd, data + done, size - done, static_cast<off_t>(start + done));
        if (n < 0 && errno == EINTR)
            continue;
        // Loops over short writes and retries on EINTR; a write of zero bytes is reported as a
        // full disk. The size grows only after the whole block is written, so a failed append
        // leaves the next offset unchanged.
        if (n <= 0)
            fail("write", n < 0 ? errno : ENOSPC);
        done += static_cast<std::size_t>(n);
    }
    m_size += static_cast<std::int64_t>(size);
    return start;
}

void SpillFile::read(std::int64_t offset, std::size_t size, std::string& out) const
{
    out.resize(size);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(m_fd, out.data() + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        // Reaching the end of the file before size bytes is reported as an I/O error.
        if (n <= 0)
            fail("read", n < 0 ? errno : EIO);
        done += static_cast<std::size_t>(n);
    }
}

} // namespace zarno::db
