/*
 * Reads one translation file into per-language lookup tables and answers Qt's translation requests
 * from the selected language. The constructor runs readTranslationFile for the raw bytes, then
 * decode to choose UTF-8 or the Windows-1252 fallback (recorded in m_encoding), then parse. parse
 * builds one Language per section, with context-qualified entries in byContext and the rest in
 * anyContext. translate answers only after both setActive(true) and setLanguageIndex with an index
 * into languages(), which lists the sections in file order. Lines that parse cannot use are kept
 * for problemSummary.
 */
#include "Localizer.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
        // Consumes the escaped character so the loop does not look at it again.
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
            // Skips the escaped character: in the key a\=b=c the = at index 2 is passed over and 4
            // is returned.
            ++i;
        } else if (text.at(i) == separator) {
            return i;
        }
    }
    return -1;
}

[[noreturn]] void refuse(const QString& path, const QString& reason)
{
    throw Localizer::Error(
        QStringLiteral("%1: the translation file cannot be read (%2)").arg(path, reason).toStdString());
}

// Only a regular file of a sensible size is read. The type is checked on the opened descriptor
// (opened without waiting, so a named pipe cannot hold start-up) and the read stops at the cap, so
// neither a pipe, a device such as /dev/zero nor a file growing meanwhile can hang or exhaust the
// process.
QByteArray readTranslationFile(const QString& path)
{
    // O_NONBLOCK keeps open from blocking on a named pipe with no writer; O_CLOEXEC keeps the
    // descriptor out of child processes.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        refuse(path, QString::fromLocal8Bit(std::strerror(errno)));
    // Closes the descriptor on every exit, including the throws from refuse.
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat status = {};
    if (::fstat(fd, &status) != 0)
        refuse(path, QString::fromLocal8Bit(std::strerror(errno)));
    if (S_ISDIR(status.st_mode))
        refuse(path, QStringLiteral("it is a folder"));
    if (!S_ISREG(status.st_mode))
        refuse(path, QStringLiteral("it is not a regular file"));
    const auto tooLarge = [&path] {
        refuse(path, QStringLiteral("it is larger than %1 bytes").arg(Localizer::kMaximumFileSize));
    };
    // The size reported by fstat is checked first, and the running total is checked again in the
    // loop, since the file may grow after fstat.
    if (status.st_size > Localizer::kMaximumFileSize)
        tooLarge();
    QByteArray bytes;
    char buffer[65536];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A read interrupted by a signal is retried.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            refuse(path, QString::fromLocal8Bit(std::strerror(errno)));
        if (n == 0)
            return bytes;
        // Refuses before appending, so bytes never holds more than kMaximumFileSize: once 1048576
        // bytes are read, even one more byte throws.
        if (bytes.size() + n > Localizer::kMaximumFileSize)
            tooLarge();
        bytes.append(buffer, n);
    }
}

} // namespace

QString Localizer::pathBesideExecutable()
{
    // On Linux, /proc/self/exe is a link to the running program; canonicalFilePath resolves it, so
    // a symlinked executable gives the folder of the real file.
    const QFileInfo executable(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
    return executable.absolutePath() + QLatin1Char('/') + fileName();
}

std::unique_ptr<Localizer> Localizer::loadBesideExecutable()
{
    const QString path = pathBesideExecutable();
    // Only a missing file yields nullptr; a file that exists but cannot be read makes the
    // constructor throw Error.
    if (!QFileInfo(path).exists()) {
        return nullptr;
    }
    return std::make_unique<Localizer>(path);
}

Localizer::Localizer(const QString& path) : m_path(path)
{
    parse(decode(readTranslationFile(path)));
}

QString Localizer::decode(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    // One decode covers the whole buffer. hasError tells whether any sequence was invalid UTF-8,
    // and only then is the Windows-1252 path taken.
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        m_encoding = Encoding::Utf8;
        return text;
    }
    // Files written on the host's original platform are in its Windows code page.
    m_encoding = Encoding::Windows1252;
    return fromWindows1252(bytes);
}

QString Localizer::fromWindows1252(const QByteArray& bytes)
{
    // 0x80 to 0x9F are printable characters in Windows-1252 (not Latin-1's control codes); the
    // five bytes the code page leaves undefined keep their own code points, as Windows maps them.
    static const char16_t high[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QString text;
    text.reserve(bytes.size());
    // Bytes below 0x80 and from 0xA0 up keep their own code point. Bytes 0x80 to 0x9F are looked
    // up at code - 0x80, e.g. 0x85 reads entry 5.
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        text += code >= 0x80 && code <= 0x9F ? QChar(high[code - 0x80]) : QChar(code);
    }
    return text;
}

void Localizer::parse(const QString& text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype number = 0; number < lines.size(); ++number) {
        QString line = lines.at(number);
        // Files with CRLF endings leave a trailing carriage return after the split on line feeds.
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
        const auto skip = [&](const QString& reason) {
            m_skippedLines.push_back(SkippedLine{static_cast<int>(number + 1), reason});
        };
        if (trimmed.startsWith(QLatin1Char('['))) {
            // "[]" has size 2 and is refused; a section line needs at least one character between
            // its brackets.
            if (!trimmed.endsWith(QLatin1Char(']')) || trimmed.size() < 3) {
                skip(QStringLiteral("a language section must read [name]"));
                continue;
            }
            // Each section line appends a new Language, even one that repeats an earlier name, and
            // later entries go to the newest one.
            m_languages.push_back(Language{trimmed.mid(1, trimmed.size() - 2).trimmed(), {}, {}});
            continue;
        }
        // The search runs on the untrimmed line and skips escaped equals signs, so \= stays part
        // of the key; the key is trimmed afterwards.
        const qsizetype equals = unescapedIndexOf(line, QLatin1Char('='));
        if (equals < 0 || line.left(equals).trimmed().isEmpty()) {
            skip(QStringLiteral("an entry must read Source=Translation"));
            continue;
        }
        // Checked after the format test, so a line with no = reports the format reason rather than
        // this one.
        if (m_languages.empty()) {
            skip(QStringLiteral("an entry comes before the first language section"));
            continue;
        }
        const QString key = line.left(equals).trimmed();
        const QString translation = unescape(line.mid(equals + 1).trimmed());
        const qsizetype bar = unescapedIndexOf(key, QLatin1Char('|'));
        Language& language = m_languages.back();
        // A key with no unescaped bar applies in every context. QHash::insert replaces, so a
        // source given twice in one section keeps its last translation.
        if (bar < 0) {
            language.anyContext.insert(unescape(key), translation);
        } else {
            // Stored as, for example, "QLineEdit|&Copy", the same form translate builds from Qt's
            // context and source.
            language.byContext.insert(unescape(key.left(bar)) + QLatin1Char('|') + unescape(key.mid(bar + 1)),
                                      translation);
        }
    }
}

QString Localizer::problemSummary() const
{
    if (m_skippedLines.empty()) {
        return QString();
    }
    QStringList numbers;
    for (const SkippedLine& skipped : m_skippedLines) {
        // At most ten numbers are listed. The ellipsis is added only when an eleventh line exists,
        // so exactly ten skipped lines show no ellipsis.
        if (numbers.size() == 10) {
            numbers << QStringLiteral("...");
            break;
        }
        numbers << QString::number(skipped.line);
    }
    const SkippedLine& first = m_skippedLines.front();
    return QStringLiteral(
               "%1: %2 line(s) that are not translation entries were skipped (lines %3; line %4: %5)")
        .arg(m_path)
        .arg(m_skippedLines.size())
        .arg(numbers.join(QStringLiteral(", ")))
        .arg(first.line)
        .arg(first.reason);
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
    // Any index outside 0 to languages().size() - 1 selects no language; with two sections, 2
    // becomes -1.
    m_index = index >= 0 && index < static_cast<int>(m_languages.size()) ? index : -1;
}

QString Localizer::translate(const char* context, const char* sourceText, const char*, int) const
{
    // An empty answer makes Qt ask the next installed translator.
    if (!m_active || m_index < 0 || sourceText == nullptr) {
        return QString();
    }
    const Language& language = m_languages[static_cast<std::size_t>(m_index)];
    const QString source = QString::fromUtf8(sourceText);
    // For the same source, the context-specific entry wins over the generic one.
    const auto specific =
        language.byContext.constFind(QString::fromUtf8(context) + QLatin1Char('|') + source);
    if (specific != language.byContext.constEnd()) {
        return specific.value();
    }
    return language.anyContext.value(source);
}

bool Localizer::isEmpty() const
{
    // Reports empty whenever translate would answer nothing, however many entries were read.
    return !m_active || m_index < 0;
}

} // namespace zarno::i18n
