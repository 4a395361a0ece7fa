/*
 * Locates and reads the module's settings file and refuses it unless only its owner can reach it.
 * defaultPath picks the path from the environment. load opens the file, checks the type and mode
 * of the open descriptor, and then passes each line to readLine. readLine fills the four known
 * values and throws SettingsError on any line it cannot place.
 */
#include "ModuleSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace zarno {

namespace {

QString envValue(const char* name)
{
    return QString::fromLocal8Bit(qgetenv(name));
}

// The error text carries only the path and the reason, never a value read from the file.
[[noreturn]] void refuse(const QString& path, const QString& reason)
{
    throw SettingsError(QStringLiteral("settings file %1: %2").arg(path, reason).toStdString());
}

// Checked on the open descriptor so that the file read is the file checked.
void checkOwnerOnly(const QString& path, int fd)
{
    struct stat info
    {
    };
    if (fstat(fd, &info) != 0)
        refuse(path, QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISREG(info.st_mode))
        refuse(path, QStringLiteral("not a regular file"));
    // Any group or other permission bit (read, write or execute) refuses the file. The mode prints
    // as three octal digits, e.g. 0640 shows as "640", while 0600 passes.
    if (info.st_mode & (S_IRWXG | S_IRWXO))
        refuse(path,
               QStringLiteral("group or others may access it (mode %1); allow the owner only (chmod 600)")
                   .arg(info.st_mode & 0777, 3, 8, QLatin1Char('0')));
}

} // namespace

QString ModuleSettings::defaultPath()
{
    const QString explicitPath = envValue("ZARNO_EXPEDICAO_SETTINGS");
    if (!explicitPath.isEmpty())
        return explicitPath;
    QString configHome = envValue("XDG_CONFIG_HOME");
    // If HOME is also unset, the path becomes "/.config/zarno/expedicao.conf".
    if (configHome.isEmpty())
        configHome = envValue("HOME") + QStringLiteral("/.config");
    return configHome + QStringLiteral("/zarno/expedicao.conf");
}

ModuleSettings ModuleSettings::load(const QString& path)
{
    ModuleSettings settings;
    settings.m_path = path;
    // A missing file gives empty values with fileFound false. A file that vanishes between this
    // check and the open is refused by the open.
    if (!QFileInfo::exists(path))
        return settings;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        refuse(path, file.errorString());
    // The check runs on the handle already opened, after the open, so a file swapped in between is
    // still the one judged.
    checkOwnerOnly(path, file.handle());
    settings.m_fileFound = true;

    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    int lineNumber = 0;
    // Line numbers start at 1 and count blank and comment lines, so error texts point at the
    // file's own lines.
    while (!in.atEnd())
        settings.readLine(in.readLine(), ++lineNumber);
    return settings;
}

void ModuleSettings::readLine(const QString& line, int lineNumber)
{
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
        return;
    // The line is split at the first '=', so a value may itself contain '='.
    const int equals = line.indexOf(QLatin1Char('='));
    if (equals < 0)
        refuse(m_path, QStringLiteral("line %1 has no \"=\"").arg(lineNumber));
    // Names match case-insensitively after trimming, but inner blanks must match: "user name" is
    // accepted, while "USER  NAME" with two blanks is refused as unknown. A repeated name keeps
    // its last value.
    const QString name = line.left(equals).trimmed().toUpper();
    const QString value = line.mid(equals + 1);
    if (name == QLatin1String("SERVER NAME"))
        m_serverName = value.trimmed();
    else if (name == QLatin1String("USER NAME"))
        m_userName = value.trimmed();
    else if (name == QLatin1String("PASSWORD"))
        m_password = value.trimmed();
    else if (name == QLatin1String("ROLE PASSWORD"))
        m_rolePassword = value.trimmed();
    else
        refuse(m_path, QStringLiteral("line %1: unknown setting \"%2\"").arg(lineNumber).arg(name));
}

} // namespace zarno
