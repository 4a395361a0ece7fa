#pragma once
// OutputFile: one file written whole or not at all. Every file the module and its tools write
// goes through it.
//
// Construction refuses a target that can never be written (checkTarget(): an empty path, a
// folder, a device, a pipe, anything that is not a regular file) and an existing file the user
// may not write, then creates a temporary file in the target's folder, so that a missing folder or
// one without permission fails before any work. The content goes to the temporary file:
// - through the QIODevice interface (write(), for QPdfWriter and the CSV lines), buffered; the
//   first failed write is kept, every later write fails too, and complete() reports it;
// - or from a library that writes by name to temporaryPath() and leaves the file in place.
// complete() writes out the buffer, syncs the file to disk (fsync) and gives it its permissions:
// those of the file it replaces (and its owner, where the process may set it), or, for a new file,
// what the umask lets a new file have. commit() completes, renames the temporary file over the
// target (the one step that touches the target) and syncs the folder. Until then a file already
// at the target is untouched. discard(), and the destructor of an output that was not committed,
// removes the temporary file; while it exists it is listed in TemporaryFileRegistry for signal
// handlers.
//
// A target that is a symbolic link to a file is written through it: the file it points to is
// replaced and the link stays. Every failure is a FileError naming the target as given.

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <sys/types.h>

namespace zarno::file {

class OutputFile : public QIODevice
{
public:
    explicit OutputFile(const QString& target);
    ~OutputFile() override;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Throws FileError when nothing could ever be written at `target`.
    static void checkTarget(const QString& target);

    const QString& target() const { return m_target; }
    QString temporaryPath() const;

    // True once a write has failed: a long run may stop early; complete() reports the cause.
    bool hasFailed() const { return m_writeError != 0; }

    void complete();
    void commit();
    void discard();

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    void readTarget();
    void createTemporary();
    bool writeOutBuffer();
    void applyPermissions();

    QString m_target;
    QByteArray m_replacedPath; // the target, or the file a link at the target points to
    QByteArray m_temporaryPath;
    int m_descriptor = -1;
    int m_registrySlot = -1;
    bool m_replacing = false;
    mode_t m_mode = 0;
    uid_t m_owner = 0;
    gid_t m_group = 0;
    QByteArray m_buffer;
    int m_writeError = 0;
    bool m_completed = false;
    bool m_committed = false;
};

} // namespace zarno::file
