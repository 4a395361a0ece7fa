/*
 * Writes a file whole or not at all. The constructor checks the target, records what it would
 * replace and creates a hidden temporary file beside it. Writes collect in a buffer that goes out
 * in runs of at least 64 KiB. complete() flushes, syncs and sets permissions, and commit() renames
 * the temporary file over the target. Descriptor, temporary path and registry slot are each
 * cleared once handled, so discard() undoes only what still exists.
 */
#include "OutputFile.h"

#include "FileError.h"
#include "TemporaryFileRegistry.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarno::file {

namespace {

constexpr qsizetype kBufferSize = 64 * 1024;
constexpr int kNameAttempts = 16;
// Room left in a file name for the dot before it and the random suffix after it.
constexpr qsizetype kLongestKeptName = 200;

// Draws twelve characters from the system generator. The bound leaves out the array's terminating
// NUL, so only the listed characters are picked.
QByteArray randomSuffix()
{
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray suffix(12, '\0');
    for (char& letter : suffix)
        letter = kLetters[QRandomGenerator::system()->bounded(static_cast<int>(sizeof(kLetters) - 1))];
    return suffix;
}

// Syncs the folder that holds the path so that the rename's new entry reaches the disk. A folder
// that cannot be opened is left unsynced, with no error.
void syncFolder(const QByteArray& path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(path)).path());
    const int descriptor = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    // Some file systems cannot sync a folder; the rename itself has been done.
    ::fsync(descriptor);
    ::close(descriptor);
}

} // namespace

void OutputFile::checkTarget(const QString& target)
{
    if (target.isEmpty())
        throw FileError(QStringLiteral("Não foi informado o caminho do arquivo a gravar"));
    // stat follows links, so a link to a regular file passes. A target ending in a slash is
    // refused even when nothing exists there yet.
    struct stat status;
    if (::stat(QFile::encodeName(target).constData(), &status) == 0 && !S_ISREG(status.st_mode))
        throw FileError::notRegularFile(target);
    if (target.endsWith(QLatin1Char('/')))
        throw FileError::notRegularFile(target);
}

// Order matters: readTarget sets m_replacedPath, whose folder createTemporary uses. The device is
// opened Unbuffered because writeData keeps its own buffer.
OutputFile::OutputFile(const QString& target) : m_target(target)
{
    checkTarget(target);
    readTarget();
    createTemporary();
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

OutputFile::~OutputFile()
{
    discard();
}

void OutputFile::readTarget()
{
    const QByteArray target = QFile::encodeName(m_target);
    m_replacedPath = target;
    struct stat status;
    // With nothing at the target, the path is used as given and m_replacing stays false, so the
    // new file's mode comes from createTemporary.
    if (::stat(target.constData(), &status) != 0)
        return;
    struct stat link;
    // realpath resolves the whole chain of links, so the rename later replaces the final file and
    // every link keeps pointing at it.
    if (::lstat(target.constData(), &link) == 0 && S_ISLNK(link.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(target.constData(), resolved) != nullptr)
            m_replacedPath = resolved;
    }
    if (::access(m_replacedPath.constData(), W_OK) != 0)
        throw FileError::fromErrno(errno, m_target);
    m_replacing = true;
    m_mode = status.st_mode & 07777;
    m_owner = status.st_uid;
    m_group = status.st_gid;
}

void OutputFile::createTemporary()
{
    const QFileInfo replaced(QFile::decodeName(m_replacedPath));
    const QByteArray folder = QFile::encodeName(replaced.path());
    // The name is cut to 200 bytes so the two dots and the 12-character suffix still fit. The
    // temporary file sits in the same folder so that the final rename stays within one file
    // system.
    const QByteArray name = QFile::encodeName(replaced.fileName()).left(kLongestKeptName);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        QByteArray candidate = folder + "/." + name + "." + randomSuffix();
        // Listed before it exists, so that no moment passes with the file there and unlisted.
        m_registrySlot = TemporaryFileRegistry::add(candidate);
        // Created as any new file would be, to learn what the umask (and a folder's default
        // permissions) give one; private while it is being written.
        const int descriptor = ::open(candidate.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        const int error = errno;
        if (descriptor >= 0) {
            m_descriptor = descriptor;
            m_temporaryPath = std::move(candidate);
            struct stat status;
            if (!m_replacing && ::fstat(descriptor, &status) == 0)
                m_mode = status.st_mode & 07777;
            else if (!m_replacing)
                m_mode = 0644;
            ::fchmod(descriptor, S_IRUSR | S_IWUSR);
            return;
        }
        TemporaryFileRegistry::remove(m_registrySlot);
        m_registrySlot = -1;
        // Only a name collision is retried. Any other error, such as ENOENT for a missing folder,
        // fails at once, and after 16 collisions EEXIST is reported.
        if (error != EEXIST)
            throw FileError::fromErrno(error, m_target);
    }
    throw FileError::fromErrno(EEXIST, m_target);
}

QString OutputFile::temporaryPath() const
{
    return QFile::decodeName(m_temporaryPath);
}

qint64 OutputFile::writeData(const char* data, qint64 size)
{
    if (m_writeError != 0 || m_descriptor < 0)
        return -1;
    m_buffer.append(data, size);
    // The call reports size as written even while the bytes are still buffered; a failure shows up
    // on this call or a later one.
    if (m_buffer.size() >= kBufferSize && !writeOutBuffer())
        return -1;
    return size;
}

bool OutputFile::writeOutBuffer()
{
    const char* next = m_buffer.constData();
    qsizetype left = m_buffer.size();
    while (left > 0) {
        const ssize_t written = ::write(m_descriptor, next, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        // A write that returns 0 made no progress and is counted as a full disk. On any failure
        // the buffer is dropped, since m_writeError now makes every later write fail.
        if (written <= 0) {
            m_writeError = written < 0 ? errno : ENOSPC;
            setErrorString(FileError::fromErrno(m_writeError, m_target).message());
            m_buffer.clear();
            return false;
        }
        next += written;
        left -= written;
    }
    m_buffer.clear();
    return true;
}

void OutputFile::applyPermissions()
{
    if (m_replacing && ::geteuid() == 0)
        // Only the superuser may give a file away; the file it replaces keeps its owner.
        (void)::fchown(m_descriptor, m_owner, m_group);
    // A file system without permissions refuses this; the file then keeps the private mode.
    (void)::fchmod(m_descriptor, m_mode);
}

void OutputFile::complete()
{
    if (m_completed)
        return;
    if (m_descriptor < 0) // discarded
        throw FileError(QStringLiteral("Gravação de %1 cancelada").arg(m_target));
    if (m_writeError == 0)
        writeOutBuffer();
    if (m_writeError != 0)
        throw FileError::fromErrno(m_writeError, m_target);
    if (::fsync(m_descriptor) != 0)
        throw FileError::fromErrno(errno, m_target);
    applyPermissions();
    // The member is cleared before close, so a discard after a failed close does not close the
    // same number again.
    const int descriptor = m_descriptor;
    m_descriptor = -1;
    // Not retried on EINTR: on Linux the descriptor is released either way.
    if (::close(descriptor) != 0)
        throw FileError::fromErrno(errno, m_target);
    m_completed = true;
    QIODevice::close();
}

void OutputFile::commit()
{
    if (m_committed)
        return;
    complete();
    // This is the only step that touches the target. On failure the temporary file is removed
    // before the error is thrown.
    if (::rename(m_temporaryPath.constData(), m_replacedPath.constData()) != 0) {
        const int error = errno;
        discard();
        throw FileError::fromErrno(error, m_target);
    }
    m_committed = true;
    TemporaryFileRegistry::remove(m_registrySlot);
    m_registrySlot = -1;
    // Cleared so that the destructor's discard does not unlink the file that now sits at the
    // target.
    m_temporaryPath.clear();
    syncFolder(m_replacedPath);
}

void OutputFile::discard()
{
    if (m_descriptor >= 0) {
        ::close(m_descriptor);
        m_descriptor = -1;
    }
    if (!m_temporaryPath.isEmpty()) {
        ::unlink(m_temporaryPath.constData());
        m_temporaryPath.clear();
    }
    if (m_registrySlot >= 0) {
        TemporaryFileRegistry::remove(m_registrySlot);
        m_registrySlot = -1;
    }
    m_buffer.clear();
    if (isOpen())
        QIODevice::close();
}

} // namespace zarno::file
