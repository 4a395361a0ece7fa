/*
 * Builds write-failure messages for the user, each ending in the path with native separators.
 * fromErrno maps a system error number either to one of the named builders or to a sentence of its
 * own. It shows the raw number only for codes it does not know.
 */
#include "FileError.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>

namespace zarno::file {

namespace {

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Gives the folder part of the path, or "." when there is none, so that missingFolder names the
// missing folder rather than the file. For example, "/tmp/out/r.pdf" gives "/tmp/out".
QString folderOf(const QString& path)
{
    const QString folder = QFileInfo(path).path();
    return folder.isEmpty() ? QStringLiteral(".") : folder;
}

} // namespace

FileError FileError::diskFull(const QString& path)
{
    return FileError(QStringLiteral("Disco cheio ao gravar %1").arg(shown(path)));
}

FileError FileError::noPermission(const QString& path)
{
    return FileError(QStringLiteral("Sem permissão para gravar %1").arg(shown(path)));
}

FileError FileError::missingFolder(const QString& path)
{
    return FileError(QStringLiteral("A pasta %1 não existe").arg(shown(folderOf(path))));
}

FileError FileError::notRegularFile(const QString& path)
{
    return FileError(QStringLiteral("%1 não é um arquivo comum").arg(shown(path)));
}

// Errors with one cause share one wording: ENOSPC and EDQUOT both read as a full disk, and EACCES
// and EPERM both read as no permission.
FileError FileError::fromErrno(int error, const QString& path)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return diskFull(path);
    case EACCES:
    case EPERM:
        return noPermission(path);
    case EROFS:
        return FileError(QStringLiteral("Sem permissão para gravar %1: o disco é somente leitura").arg(shown(path)));
    case ENOENT:
    case ENOTDIR:
        return missingFolder(path);
    case EISDIR:
        return notRegularFile(path);
    case EIO:
        return FileError(QStringLiteral("Erro de leitura ou gravação no disco ao gravar %1").arg(shown(path)));
    case EFBIG:
        return FileError(QStringLiteral("Arquivo grande demais ao gravar %1").arg(shown(path)));
    case ENAMETOOLONG:
        return FileError(QStringLiteral("Nome de arquivo longo demais: %1").arg(shown(path)));
    case EMFILE:
    case ENFILE:
        return FileError(QStringLiteral("Arquivos abertos demais para gravar %1").arg(shown(path)));
    case ENOMEM:
        return FileError(QStringLiteral("Memória insuficiente para gravar %1").arg(shown(path)));
    default:
        break;
    }
    // Two arg() calls fill %1 with the path and %2 with the number, so an unknown error 5000 on
    // r.pdf ends in "(erro do sistema 5000)".
    return FileError(QStringLiteral("Não foi possível gravar %1 (erro do sistema %2)").arg(shown(path)).arg(error));
}

} // namespace zarno::file
