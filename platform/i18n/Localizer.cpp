#include "Localizer.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace zarno::i18n {

namespace {

QString unescape(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\\') || i + 1 == text.size()) {
            result += c;
            continue;
        }
        const QChar next = text.at(++i);
        if (next == QLatin1Char('n')) {
            result += QLatin1Char('\n');
        } else if (next == QLatin1Char('t')) {
            result += QLatin1Char('\t');
        } else {
            result += next;
        }
    }
    return result;
}

// Position of the first `separator` not preceded by a backslash, or -1.
qsizetype unescapedIndexOf(const QString& text, QChar separator)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\\')) {
            ++i;
        } else if (text.at(i) == separator) {
            return i;
        }
    }
    return -1;
}

} // namespace

QString Localizer::pathBesideExecutable()
{
    const QFileInfo executable(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
    return executable.absolutePath() + QLatin1Char('/') + fileName();
}

std::unique_ptr<Localizer> Localizer::loadBesideExecutable()
{
    const QString path = pathBesideExecutable();
    if (!QFileInfo(path).exists()) {
        return nullptr;
    }
    return std::make_unique<Localizer>(path);
}

Localizer::Localizer(const QString& path) : m_path(path)
{
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
        throw Error(
            QStringLiteral("%1: the translation file cannot be read (%2)")
                .arg(path, QFileInfo(path).isDir() ? QStringLiteral("it is a folder") : file.errorString())
                .toStdString());
    }
    const QByteArray bytes = file.readAll();
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        throw Error(QStringLiteral("%1: the translation file is not UTF-8 text").arg(path).toStdString());
    }
    parse(text);
}

void Localizer::parse(const QString& text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype number = 0; number < lines.size(); ++number) {
        QString line = lines.at(number);
        if (line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
        }
        if (number == 0 && line.startsWith(QChar(0xFEFF))) {
            line.remove(0, 1);
        }
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')) ||
            trimmed.startsWith(QLatin1Char('#'))) {
            continue;
        }
        const auto fail = [&](const QString& reason) {
            throw Error(
                QStringLiteral("%1, line %2: %3").arg(m_path).arg(number + 1).arg(reason).toStdString());
        };
        if (trimmed.startsWith(QLatin1Char('['))) {
            if (!trimmed.endsWith(QLatin1Char(']')) || trimmed.size() < 3) {
                fail(QStringLiteral("a language section must read [name]"));
            }
            m_languages.push_back(Language{trimmed.mid(1, trimmed.size() - 2).trimmed(), {}, {}});
            continue;
        }
        const qsizetype equals = unescapedIndexOf(line, QLatin1Char('='));
        if (equals <= 0) {
            fail(QStringLiteral("an entry must read Source=Translation"));
        }
        if (m_languages.empty()) {
            fail(QStringLiteral("an entry comes before the first language section"));
        }
        const QString key = line.left(equals).trimmed();
        const QString translation = unescape(line.mid(equals + 1).trimmed());
        const qsizetype bar = unescapedIndexOf(key, QLatin1Char('|'));
        Language& language = m_languages.back();
        if (bar < 0) {
            language.anyContext.insert(unescape(key), translation);
        } else {
            language.byContext.insert(unescape(key.left(bar)) + QLatin1Char('|') + unescape(key.mid(bar + 1)),
                                      translation);
        }
    }
}

QStringList Localizer::languages() const
{
    QStringList names;
    for (const Language& language : m_languages) {
        names << language.name;
    }
    return names;
}

void Localizer::setLanguageIndex(int index)
{
    m_index = index >= 0 && index < static_cast<int>(m_languages.size()) ? index : -1;
}

QString Localizer::translate(const char* context, const char* sourceText, const char*, int) const
{
    if (!m_active || m_index < 0 || sourceText == nullptr) {
        return QString();
    }
    const Language& language = m_languages[static_cast<std::size_t>(m_index)];
    const QString source = QString::fromUtf8(sourceText);
    const auto specific =
        language.byContext.constFind(QString::fromUtf8(context) + QLatin1Char('|') + source);
    if (specific != language.byContext.constEnd()) {
        return specific.value();
    }
    return language.anyContext.value(source);
}

bool Localizer::isEmpty() const
{
    return !m_active || m_index < 0;
}

} // namespace zarno::i18n
