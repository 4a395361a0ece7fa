#pragma once
// The module's data module: its only database component `Database1` (database name "Data_Base",
// driver "ORACLE", no login prompt), the language dispatcher `siLangDispatcher_Main` and the
// control localizer `cxLocalizer`. One instance, `DataModule_Library`, lives from the library's
// start-up to LibExit.
//
// - Database1 starts detached with the parameter list below; the host's hand-over (DBSync)
//   replaces the whole list. While neither attached nor connected, the first query that needs it
//   makes it log in with its list; Database1AfterConnect then prepares that session (role,
//   language settings, company from "DEFAULT COMPANY", 1 when absent or not a number). Attaching
//   to the host's connection runs no preparation.
// - "SERVER NAME", "USER NAME", "PASSWORD" and the role password come from the module's settings
//   file (ModuleSettings). A refused settings file does not stop the start-up: its values stay
//   empty, and the first attempt of Database1 to log in by itself fails with an error that names
//   the refused file and the reason (not only the line written to standard error at load).
// - The role password is never logged nor shown: an error of the role statement carries the
//   statement with the password masked.
// - Creation loads "traducaodevexpress.ini" from the host executable's folder into the localizer
//   when the file exists. The host's file is its own and may be old: a file that cannot be read is
//   reported on standard error and left out, lines that are not entries are skipped and reported
//   in one line; neither stops the module from starting.
// - Destruction lets an attached host connection go without closing it and closes a connection
//   Database1 opened itself.

#include "ModuleSettings.h"
#include "platform/db/Database.h"
#include "platform/i18n/LanguageDispatcher.h"

#include <QString>
#include <memory>
#include <optional>

namespace zarno {

class TDataModule_Library
{
public:
    explicit TDataModule_Library(const QString& settingsPath = ModuleSettings::defaultPath(),
                                 const QString& hostExecutableDir = hostExecutableFolder());
    ~TDataModule_Library();

    TDataModule_Library(const TDataModule_Library&) = delete;
    TDataModule_Library& operator=(const TDataModule_Library&) = delete;

    db::Database& Database1() { return m_database1; }
    i18n::LanguageDispatcher& siLangDispatcher_Main() { return *m_siLangDispatcher_Main; }
    // The localizer loaded from the translation file; null when there was no file.
    i18n::Localizer* cxLocalizer() const { return m_siLangDispatcher_Main->localizer(); }

    // The active language of siLangDispatcher_Main: 1 Portuguese, 2 Spanish, 3 English.
    int activeLanguage() const;
    void setActiveLanguage(int language);

    void Database1AfterConnect(db::Database& sender);
    void SetEmpresa(double codigo_empresa);

    // The parameter list Database1 holds at creation, deployment values filled in.
    static db::ParamList initialParams(const ModuleSettings& settings);
    // The company code of "DEFAULT COMPANY" in a parameter list; 1 when absent or not a number.
    static double defaultCompany(const db::ParamList& params);
    // The folder of the process's main program (not of this library).
    static QString hostExecutableFolder();

    // Why the settings file was refused, when it was.
    const std::optional<QString>& settingsProblem() const { return m_settingsProblem; }

private:
    void DataModuleCreate(const QString& hostExecutableDir);
    void loadSettings(const QString& settingsPath);
    void refuseLoginWithoutSettings() const;
    QString roleStatement() const;
    std::string masked(const std::string& text) const;
    std::string maskedRoleStatement(const std::string& statement) const;

    ModuleSettings m_settings;
    std::optional<QString> m_settingsProblem;
    db::Database m_database1;
    std::unique_ptr<i18n::LanguageDispatcher> m_siLangDispatcher_Main;
};

// The module-wide reference; null outside the library's start-up..LibExit span.
extern TDataModule_Library* DataModule_Library;

} // namespace zarno
