#pragma once
// The language dispatcher: switches every translated window of the module between the three
// languages, numbered from 1: 1 "Portuguese", 2 "Spanish", 3 "English".
//
// The dispatcher works through Qt translations. For the active language it installs, in this
// order (a translator installed later is asked first):
// 1. Qt's own texts of the standard dialogs and controls, where Qt has them (qtbase_pt_BR,
//    qtbase_es; English needs none);
// 2. the module's catalogues: every file ":/i18n/<name>_<code>.qm" embedded by the module's
//    libraries, <code> being pt, es or en;
// 3. the localizer, when one is set: its texts replace Qt's own.
//
// Windows attach by translating their texts with tr() when they are built and again on
// QEvent::LanguageChange, which Qt sends to every window when the translators change; a window
// built later takes the active language. activeLanguageChanged() tells anything else.
//
// The active language is 1 at creation. A number outside 1 to 3 selects Portuguese. Translators
// are installed only while a Qt application object exists; the dispatcher removes its own when
// it is destroyed (before the application object goes). Number formats follow QLocale and do not
// change with the language.

#include "Localizer.h"

#include <QObject>
#include <QStringList>
#include <QTranslator>
#include <memory>
#include <vector>

namespace zarno::i18n {

class LanguageDispatcher : public QObject
{
    Q_OBJECT
public:
    static constexpr int Portuguese = 1;
    static constexpr int Spanish = 2;
    static constexpr int English = 3;
    static constexpr int LanguageCount = 3;

    explicit LanguageDispatcher(QObject* parent = nullptr);
    ~LanguageDispatcher() override;

    int activeLanguage() const { return m_active; }
    QString activeLanguageName() const { return languageName(m_active); }
    void setActiveLanguage(int language);

    static QString languageName(int language); // "Portuguese", "Spanish", "English"
    static QString languageCode(int language); // "pt", "es", "en"

    // The localizer of the controls' built-in texts; the dispatcher keeps it installed on top.
    void setLocalizer(std::unique_ptr<Localizer> localizer);
    Localizer* localizer() const { return m_localizer.get(); }

    // The translation files installed for the active language, for diagnostics.
    QStringList installedFiles() const { return m_installedFiles; }

signals:
    void activeLanguageChanged(int language);

private:
    void installTranslators();
    void removeTranslators();
    void install(std::unique_ptr<QTranslator> translator, const QString& file);

    int m_active = Portuguese;
    std::vector<std::unique_ptr<QTranslator>> m_translators;
    std::unique_ptr<Localizer> m_localizer;
    QStringList m_installedFiles;
};

} // namespace zarno::i18n
