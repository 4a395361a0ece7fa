#pragma once
// Catches what the process writes to standard error while it lives; text() ends the capture and
// returns it (what was captured is passed on to the real standard error as well).

#include <QString>
#include <QTemporaryDir>

namespace zarno::test {

class StandardErrorCapture
{
public:
    StandardErrorCapture();
    ~StandardErrorCapture();
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

    QString text();

private:
    void restore();

    QTemporaryDir m_dir;
    int m_saved = -1;
    QString m_text;
};

} // namespace zarno::test
