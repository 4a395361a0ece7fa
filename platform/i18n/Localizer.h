#pragma once
// The localizer: translations of the built-in texts of the controls (Qt's own texts: context
// menus of edit boxes, standard dialogs), read from "traducaodevexpress.ini" beside the host's
// executable when that file is present.
//
// File format (UTF-8 text, one entry a line):
//
//     ; a comment
//     [English]
//     [Português (Brasil)]
//     QLineEdit|&Copy=&Copiar
//     Select All=Selecionar tudo
//
// - each section "[name]" starts a language; languages are numbered from 0 in file order;
// - "Context|Source=Translation" translates a text of one Qt class; "Source=Translation" the
//   text in every context; the context is the class Qt translates under (QLineEdit, QDialog...);
// - inside keys and values "\n", "\t", "\=", "\|" and "\\" stand for a line break, a tab, "=",
//   "|" and a backslash; blank lines and lines starting with ";" or "#" are ignored.
//
// A missing file is no error (loadBesideExecutable() gives nothing). A file that exists but
// cannot be read (no permission, a folder, not UTF-8, a line that is none of the above, an entry
// before the first section) throws Localizer::Error naming the file and the line.
//
// The localizer is a QTranslator: installed (LanguageDispatcher::setLocalizer) and active, it
// answers with the selected language's texts and passes on every text it does not hold. It
// starts with no language selected (index -1) and inactive.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <memory>
#include <stdexcept>
#include <vector>

namespace zarno::i18n {

class Localizer : public QTranslator
{
    Q_OBJECT
public:
    class Error : public std::runtime_error
    {
    public:
        using std::runtime_error::runtime_error;
    };

    static QString fileName() { return QStringLiteral("traducaodevexpress.ini"); }
    // The file in the folder of the process's main program (not of the library).
    static QString pathBesideExecutable();
    // The localizer of the file beside the executable, or nothing when there is no such file.
    static std::unique_ptr<Localizer> loadBesideExecutable();

    explicit Localizer(const QString& path); // throws Error

    QString path() const { return m_path; }
    QStringList languages() const;
    int languageIndex() const { return m_index; }
    void setLanguageIndex(int index); // -1, or an index outside the file's languages: none
    bool isActive() const { return m_active; }
    void setActive(bool active) { m_active = active; }

    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override;

private:
    struct Language
    {
        QString name;
        QHash<QString, QString> byContext;  // "Context|Source"
        QHash<QString, QString> anyContext; // "Source"
    };

    void parse(const QString& text);

    QString m_path;
    std::vector<Language> m_languages;
    int m_index = -1;
    bool m_active = false;
};

} // namespace zarno::i18n
