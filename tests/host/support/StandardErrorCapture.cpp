/*
 * The constructor points file descriptor 2 at a file in a temporary folder and keeps a copy of the
 * real one. restore() puts the real descriptor back, reads the file and writes its text on to the
 * real standard error. text() and the destructor both go through restore(), and m_saved set to -1
 * marks the capture as ended.
 */
#include "StandardErrorCapture.h"

#include <QFile>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace zarno::test {

StandardErrorCapture::StandardErrorCapture()
{
    std::fflush(stderr);
    m_saved = dup(STDERR_FILENO);
    const int file = ::open(m_dir.filePath(QStringLiteral("stderr")).toLocal8Bit().constData(),
                            O_CREAT | O_WRONLY | O_TRUNC, 0600);
    dup2(file, STDERR_FILENO);
    ::close(file);
}

StandardErrorCapture::~StandardErrorCapture()
{
    restore();
}

void StandardErrorCapture::restore()
{
    // After the first restore this returns at once, so text() can be called again and still
    // returns the same capture.
    if (m_saved < 0)
        return;
    std::fflush(stderr);
    dup2(m_saved, STDERR_FILENO);
    ::close(m_saved);
    m_saved = -1;
    QFile file(m_dir.filePath(QStringLiteral("stderr")));
    if (file.open(QIODevice::ReadOnly))
        m_text = QString::fromLocal8Bit(file.readAll());
    // The captured text is echoed so it stays visible in the test's own output.
    std::fputs(m_text.toLocal8Bit().constData(), stderr);
}

QString StandardErrorCapture::text()
{
    restore();
    return m_text;
}

} // namespace zarno::test
