// The module's deployment settings file: where it is looked for, what it holds, and the files it
// refuses, without ever putting a value into an error text.

#include "data/ModuleSettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using zarno::ModuleSettings;
using zarno::SettingsError;

namespace {

class SettingsFile : public ::testing::Test
{
protected:
    // The file is written first and its exact mode set afterwards with chmod, so each case gets
    // the permission bits it lists.
    QString write(const QByteArray& content, mode_t mode)
    {
        const QString path = m_dir.filePath(QStringLiteral("expedicao.conf"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        ::chmod(path.toLocal8Bit().constData(), mode);
        return path;
    }
    QTemporaryDir m_dir;
};

TEST_F(SettingsFile, MissingFileGivesEmptyValuesWithoutError)
{
    // A missing file is not an error: fileFound() is false and the values stay empty.
    const ModuleSettings settings = ModuleSettings::load(m_dir.filePath(QStringLiteral("none.conf")));
    EXPECT_FALSE(settings.fileFound());
    EXPECT_TRUE(settings.serverName().isEmpty());
    EXPECT_TRUE(settings.rolePassword().isEmpty());
}

TEST_F(SettingsFile, OwnerOnlyFileIsRead)
{
    // Comment and blank lines are skipped, and spaces and tabs around keys and values are trimmed.
    // Keys match regardless of letter case ("user name"), and '#' or '$' inside a value are kept.
    const QString path = write("# deployment\n\nSERVER NAME = /srv/zarno.db \nuser name=ZARNO\n"
                               "PASSWORD= with spaces \nROLE PASSWORD=s3cr#t$ \t\n",
                               0600);
    const ModuleSettings settings = ModuleSettings::load(path);
    EXPECT_TRUE(settings.fileFound());
    EXPECT_EQ(settings.serverName(), QStringLiteral("/srv/zarno.db"));
    EXPECT_EQ(settings.userName(), QStringLiteral("ZARNO"));
    EXPECT_EQ(settings.password(), QStringLiteral("with spaces"));
    EXPECT_EQ(settings.rolePassword(), QStringLiteral("s3cr#t$"));
}

TEST_F(SettingsFile, RefusedFilesNameTheReasonAndNeverTheValues)
{
    struct Case
    {
        const char* title;
        QByteArray content;
        mode_t mode;
        const char* reason;
    };
    // Files are refused for any group or other permission bit, read or write alike, for a
    // misspelled key, and for a line without '='. Every file holds topsecret, so any leak of a
    // value into the message shows.
    const std::vector<Case> cases = {
        {"readable by the group", "ROLE PASSWORD=topsecret\n", 0640, "group or others"},
        {"readable by others", "ROLE PASSWORD=topsecret\n", 0604, "group or others"},
        {"writable by the group", "ROLE PASSWORD=topsecret\n", 0620, "group or others"},
        {"unknown setting", "ROLE PASSWORD=topsecret\nPASWORD=topsecret\n", 0600, "unknown setting"},
        {"line without equals", "ROLE PASSWORD=topsecret\ntopsecret\n", 0600, "has no"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const QString path = write(c.content, c.mode);
        try {
            ModuleSettings::load(path);
            ADD_FAILURE() << "accepted";
        } catch (const SettingsError& e) {
            const std::string text = e.what();
            // The message must name the file and the reason, and must never hold the value.
            EXPECT_NE(text.find(path.toStdString()), std::string::npos) << text;
            EXPECT_NE(text.find(c.reason), std::string::npos) << text;
            EXPECT_EQ(text.find("topsecret"), std::string::npos) << text;
        }
    }
}

TEST(SettingsPath, FollowsTheEnvironment)
{
    struct Case
    {
        const char* title;
        const char* explicitPath;
        const char* configHome;
        const char* expected;
    };
    // Precedence: ZARNO_EXPEDICAO_SETTINGS as given, then XDG_CONFIG_HOME/zarno/expedicao.conf,
    // then HOME/.config/zarno/expedicao.conf.
    const std::vector<Case> cases = {
        {"explicit file", "/etc/zarno/expedicao.conf", "/cfg", "/etc/zarno/expedicao.conf"},
        {"XDG config folder", nullptr, "/cfg", "/cfg/zarno/expedicao.conf"},
        {"home folder", nullptr, nullptr, "/home/op/.config/zarno/expedicao.conf"},
    };
    // HOME is fixed so that the last case has a known answer.
    qputenv("HOME", "/home/op");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        c.explicitPath ? qputenv("ZARNO_EXPEDICAO_SETTINGS", c.explicitPath)
                       : qunsetenv("ZARNO_EXPEDICAO_SETTINGS");
        c.configHome ? qputenv("XDG_CONFIG_HOME", c.configHome) : qunsetenv("XDG_CONFIG_HOME");
        EXPECT_EQ(ModuleSettings::defaultPath(), QString::fromLatin1(c.expected));
    }
}

} // namespace
