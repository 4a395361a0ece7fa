#pragma once
// StandardOutput: the end of a program's standard output, checked. finish(out) flushes `out` (a
// stream on stdout) and the C library's stdout, and throws a FileError ("Disco cheio ao gravar a
// saída padrão") when any of the output could not be written, so that a program whose output was
// lost does not end as if it had been delivered.

#include <QTextStream>

namespace zarno::file {

class StandardOutput
{
public:
    static void finish(QTextStream& out);
};

} // namespace zarno::file
