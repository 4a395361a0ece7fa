/*
 * Flushes the Qt stream and then stdout, resetting errno before each so that only that flush's
 * error is kept. When no errno was set, a generic message is thrown.
 */
#include "StandardOutput.h"

#include "FileError.h"

#include <cerrno>
#include <cstdio>

namespace zarno::file {

void StandardOutput::finish(QTextStream& out)
{
    const QString name = QStringLiteral("a saída padrão");
    errno = 0;
    out.flush();
    int error = out.status() == QTextStream::Ok ? 0 : errno;
    errno = 0;
    if (std::fflush(stdout) != 0 && errno != 0)
        error = errno;
    if (out.status() == QTextStream::Ok && !std::ferror(stdout))
        return;
    if (error == 0)
        throw FileError(QStringLiteral("Não foi possível gravar %1").arg(name));
    throw FileError::fromErrno(error, name);
}

} // namespace zarno::file
