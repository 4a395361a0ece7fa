#pragma once
// FileError: a file that could not be written, with a Portuguese text naming the cause and the
// path, fit to show the user as it is ("Disco cheio ao gravar /tmp/r.pdf").
//
// fromErrno(error, path) words the usual causes of a failed system call on `path`:
// - ENOSPC, EDQUOT: "Disco cheio ao gravar <path>"
// - EACCES, EPERM: "Sem permissão para gravar <path>"; EROFS adds that the disk is read-only
// - ENOENT, ENOTDIR: "A pasta <folder of path> não existe"
// - EISDIR: "<path> não é um arquivo comum"
// - others by their own words, and "Não foi possível gravar <path> (erro do sistema N)" for the rest.

#include <QString>
#include <stdexcept>

namespace zarno::file {

class FileError : public std::runtime_error
{
public:
    explicit FileError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}

    static FileError fromErrno(int error, const QString& path);
    static FileError diskFull(const QString& path);
    static FileError noPermission(const QString& path);
    static FileError missingFolder(const QString& path);
    static FileError notRegularFile(const QString& path);

    const QString& message() const { return m_message; }

private:
    QString m_message;
};

} // namespace zarno::file
