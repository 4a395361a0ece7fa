#pragma once
// FileIdentity: the file a path names, to tell whether two paths are one file however they are
// spelt ("a.pdf", "./a.pdf", "../out/a.pdf", a symbolic link to it, another hard link of it).
// An existing file is known by its device and inode; a path with nothing there yet by its
// folder's device and inode and its own name; a path in a folder that does not exist by its
// absolute, cleaned text.

#include <QString>
#include <sys/types.h>

namespace zarno::file {

class FileIdentity
{
public:
    static FileIdentity of(const QString& path);

    bool exists() const { return m_exists; }
    bool operator==(const FileIdentity& other) const;
    bool operator!=(const FileIdentity& other) const { return !(*this == other); }

private:
    bool m_exists = false;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    QString m_name; // the name in the folder, or the whole path, for a file not there yet
};

} // namespace zarno::file
