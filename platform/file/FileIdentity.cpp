/*
 * Works out an identity for a path with stat, which follows symbolic links. An existing file gets
 * its device and inode; otherwise the folder's device and inode plus the file name; failing that,
 * the cleaned absolute path. Equality compares all four fields.
 */
#include "FileIdentity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace zarno::file {

FileIdentity FileIdentity::of(const QString& path)
{
    FileIdentity identity;
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) == 0) {
        identity.m_exists = true;
        identity.m_device = status.st_dev;
        identity.m_inode = status.st_ino;
        return identity;
    }
    const QFileInfo info(path);
    const QString folder = info.path().isEmpty() ? QStringLiteral(".") : info.path();
    if (::stat(QFile::encodeName(folder).constData(), &status) == 0) {
        identity.m_device = status.st_dev;
        identity.m_inode = status.st_ino;
        identity.m_name = info.fileName();
        return identity;
    }
    // Device and inode stay 0 here, so this identity equals only another one with the same cleaned
    // absolute path.
    identity.m_name = QDir::cleanPath(info.absoluteFilePath());
    return identity;
}

bool FileIdentity::operator==(const FileIdentity& other) const
{
    return m_exists == other.m_exists && m_device == other.m_device && m_inode == other.m_inode &&
           m_name == other.m_name;
}

} // namespace zarno::file
