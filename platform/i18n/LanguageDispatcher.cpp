/*
 * Keeps one set of Qt translators installed for the active language and owns each of them. Every
 * change goes through installTranslators, which first calls removeTranslators, then loads Qt's
 * catalogue and the embedded module catalogues, and finally reinstalls the localizer so that it is
 * asked first. The localizer is owned separately, and the destructor and setLocalizer remove it
 * explicitly.
 */
#include "LanguageDispatcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>

namespace zarno::i18n {

namespace {

bool isKnown(int language)
{
    // Relies on the three constants being consecutive: 1 and 3 pass, while 0 and 4 fail.
    return language >= LanguageDispatcher::Portuguese && language <= LanguageDispatcher::English;
}

// Qt ships no European Portuguese; Brazilian is what the module's users read.
QString qtCatalogue(int language)
{
    switch (language) {
    case LanguageDispatcher::Portuguese:
        return QStringLiteral("qtbase_pt_BR");
    case LanguageDispatcher::Spanish:
        return QStringLiteral("qtbase_es");
    default:
        return QString();
    }
}

} // namespace

LanguageDispatcher::LanguageDispatcher(QObject* parent) : QObject(parent)
{
    // With no application object yet, nothing is installed and m_translators stays empty, so a
    // later setActiveLanguage(1) is not skipped as a repeat.
    installTranslators();
}

LanguageDispatcher::~LanguageDispatcher()
{
    // removeTranslators only touches m_translators, so the localizer is removed here, while it
    // still exists.
    removeTranslators();
    if (m_localizer && QCoreApplication::instance() != nullptr) {
        QCoreApplication::removeTranslator(m_localizer.get());
    }
}

QString LanguageDispatcher::languageName(int language)
{
    switch (language) {
    case Portuguese:
        return QStringLiteral("Portuguese");
    case Spanish:
        return QStringLiteral("Spanish");
    case English:
        return QStringLiteral("English");
    default:
        return QString();
    }
}

QString LanguageDispatcher::languageCode(int language)
{
    switch (language) {
    case Portuguese:
        return QStringLiteral("pt");
    case Spanish:
        return QStringLiteral("es");
    case English:
        return QStringLiteral("en");
    default:
        return QString();
    }
}

void LanguageDispatcher::setActiveLanguage(int language)
{
    // A number out of range becomes Portuguese, e.g. 7 is stored as 1. The early return needs a
    // non-empty translator set, so while nothing is installed the same language is reinstalled and
    // the signal is sent again.
    const int chosen = isKnown(language) ? language : Portuguese;
    if (chosen == m_active && !m_translators.empty()) {
        return;
    }
    m_active = chosen;
    installTranslators();
    emit activeLanguageChanged(m_active);
}

void LanguageDispatcher::setLocalizer(std::unique_ptr<Localizer> localizer)
{
    // The old localizer leaves the application before the move-assignment below destroys it.
    if (m_localizer && QCoreApplication::instance() != nullptr) {
        QCoreApplication::removeTranslator(m_localizer.get());
    }
    m_localizer = std::move(localizer);
    // Without an application object the localizer is only kept, and the next installTranslators
    // puts it on top.
    if (m_localizer && QCoreApplication::instance() != nullptr) {
        QCoreApplication::installTranslator(m_localizer.get());
    }
}

void LanguageDispatcher::installTranslators()
{
    removeTranslators();
    if (QCoreApplication::instance() == nullptr) {
        return;
    }
    const QString qtName = qtCatalogue(m_active);
    if (!qtName.isEmpty()) {
        auto translator = std::make_unique<QTranslator>();
        const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        // A catalogue that fails to load is skipped and is not listed in installedFiles.
        if (translator->load(qtName, folder)) {
            install(std::move(translator), folder + QLatin1Char('/') + qtName + QLatin1String(".qm"));
        }
    }
    const QDir catalogues(QStringLiteral(":/i18n"));
    // For Spanish the pattern is "*_es.qm". Files install in name order, so when a text is held
    // twice, the catalogue that comes later by name wins.
    const QString pattern = QLatin1String("*_") + languageCode(m_active) + QLatin1String(".qm");
    for (const QString& file : catalogues.entryList({pattern}, QDir::Files, QDir::Name)) {
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(catalogues.filePath(file))) {
            install(std::move(translator), catalogues.filePath(file));
        }
    }
    if (m_localizer) {
        // Reinstalled so that it stays the first translator asked.
        QCoreApplication::removeTranslator(m_localizer.get());
        QCoreApplication::installTranslator(m_localizer.get());
    }
}

void LanguageDispatcher::install(std::unique_ptr<QTranslator> translator, const QString& file)
{
    // Installed before the move. Moving the unique_ptr keeps the same object, so the pointer given
    // to Qt stays valid.
    QCoreApplication::installTranslator(translator.get());
    m_translators.push_back(std::move(translator));
    m_installedFiles << file;
}

void LanguageDispatcher::removeTranslators()
{
    if (QCoreApplication::instance() != nullptr) {
        for (const auto& translator : m_translators) {
            QCoreApplication::removeTranslator(translator.get());
        }
    }
    // Ownership is cleared even without an application object, when there is nothing to remove.
    m_translators.clear();
    m_installedFiles.clear();
}

} // namespace zarno::i18n
