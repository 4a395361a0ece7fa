#pragma once
// SmallDisk: a tmpfs of a few KiB mounted on a folder of its own, to fill a disk on purpose in the
// tests of the files the module writes. Mounting needs root (CI runs as root); mounted() says
// whether it worked and error() why not. fill(room) leaves `room` bytes free with a filler file.

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

class SmallDisk
{
public:
    explicit SmallDisk(int kib = 64)
    {
        const QByteArray options = "size=" + QByteArray::number(kib) + "k,mode=0755";
        if (::mount("tmpfs", QFile::encodeName(m_folder.path()).constData(), "tmpfs", 0, options.constData()) == 0)
            m_mounted = true;
        else
            m_error = QStringLiteral("mount tmpfs: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder.path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return m_mounted; }
    const QString& error() const { return m_error; }
    QString path() const { return m_folder.path(); }
    QString filePath(const QString& name) const { return m_folder.filePath(name); }

    qint64 freeBytes() const
    {
        struct statvfs space;
        if (::statvfs(QFile::encodeName(path()).constData(), &space) != 0)
            return -1;
        return static_cast<qint64>(space.f_bavail) * static_cast<qint64>(space.f_frsize);
    }

    bool fill(qint64 room)
    {
        QFile filler(filePath(QStringLiteral("enchimento")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append))
            return false;
        const qint64 size = freeBytes() - room;
        if (size > 0 && filler.write(QByteArray(size, 'x')) != size)
            return false;
        filler.close();
        return freeBytes() <= room;
    }

private:
    QTemporaryDir m_folder;
    bool m_mounted = false;
    QString m_error;
};
