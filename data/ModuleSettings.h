#pragma once
// Deployment settings of the module: the values it needs only when it opens a database connection
// of its own (before the host hands over its connection). They are kept out of the code, in a
// file that only its owner may read:
//
//   $ZARNO_EXPEDICAO_SETTINGS                     when the variable is set, else
//   $XDG_CONFIG_HOME/zarno/expedicao.conf         when XDG_CONFIG_HOME is set, else
//   $HOME/.config/zarno/expedicao.conf
//
// Format: one "NAME=value" line per setting, names as the connection parameters spell them
// ("SERVER NAME", "USER NAME", "PASSWORD") plus "ROLE PASSWORD"; blank lines and lines starting
// with '#' are ignored; blanks around names and values are trimmed, passwords included. A missing file is no
// error: every value is then empty. A file that group or others may read or write, or that cannot be read, is
// refused: load() throws SettingsError, whose text names the file and the reason. Values are never logged nor
// put into an error text.

#include <QString>
#include <stdexcept>

namespace zarno {

class SettingsError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class ModuleSettings
{
public:
    static QString defaultPath();
    // Reads the file at `path`; a missing file gives empty settings.
    static ModuleSettings load(const QString& path);

    const QString& path() const { return m_path; }
    bool fileFound() const { return m_fileFound; }
    const QString& serverName() const { return m_serverName; }
    const QString& userName() const { return m_userName; }
    const QString& password() const { return m_password; }
    const QString& rolePassword() const { return m_rolePassword; }

private:
    void readLine(const QString& line, int lineNumber);

    QString m_path;
    bool m_fileFound = false;
    QString m_serverName;
    QString m_userName;
    QString m_password;
    QString m_rolePassword;
};

} // namespace zarno
