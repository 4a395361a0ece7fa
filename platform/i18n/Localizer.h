#pragma once
// The localizer: translations of the built-in texts of the controls (Qt's own texts: context
// menus of edit boxes, standard dialogs), read from "traducaodevexpress.ini" beside the host's
// executable when that file is present.
//
// File format (text, one entry a line):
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
// The file is read as UTF-8; a file that is not valid UTF-8 is read as Windows-1252, the code page
// hosts of the original platform wrote it in. Lines that are none of the above (no "=", an entry
// before the first section, a broken section line) are skipped and listed (skippedLines(),
// problemSummary()): a file not quite in the expected form still gives the entries it holds.
//
// A missing file is no error (loadBesideExecutable() gives nothing). A file that exists but
// cannot be read (no permission, a folder, anything but a regular file such as a named pipe or a
// device, a file larger than kMaximumFileSize) throws Localizer::Error naming the file.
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
    // Far above any real translation file (a few hundred lines).
    static constexpr qint64 kMaximumFileSize = 1024 * 1024;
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

    enum class Encoding
    {
        Utf8,
        Windows1252
    };
    struct SkippedLine
    {
        int line; // from 1
        QString reason;
    };
    Encoding encoding() const { return m_encoding; }
    const std::vector<SkippedLine>& skippedLines() const { return m_skippedLines; }
    // One line for standard error naming the file and the skipped lines; empty when none were.
    QString problemSummary() const;

    static QString fromWindows1252(const QByteArray& bytes);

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

    QString decode(const QByteArray& bytes);
    void parse(const QString& text);

    QString m_path;
    std::vector<Language> m_languages;
    int m_index = -1;
    bool m_active = false;
    Encoding m_encoding = Encoding::Utf8;
    std::vector<SkippedLine> m_skippedLines;
};

} // namespace zarno::i18n
