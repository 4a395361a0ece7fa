// OutputFile, the one way the module writes a file: the target replaced only by a complete file,
// nothing left behind by a failure, permissions kept or taken from the umask, targets that can
// never be written refused; and the identity of paths the report command compares.
#include "SmallDisk.h"
#include "platform/file/FileError.h"
#include "platform/file/FileIdentity.h"
#include "platform/file/OutputFile.h"
#include "platform/file/TemporaryFileRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using zarno::file::FileError;
using zarno::file::FileIdentity;
using zarno::file::OutputFile;
using zarno::file::TemporaryFileRegistry;

namespace {

// Reads the whole file, or returns the marker "<unreadable>" when it cannot be opened, so a
// missing target fails a comparison with real text instead of matching an empty array.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The ASSERTs sit in a void helper, so a failure stops only this helper and the calling test goes
// on.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Lists every entry, hidden and system ones too, sorted by name, so a leftover temporary file of
// an OutputFile shows up in a comparison whatever it is named.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// Keeps the permission and special bits (07777) and drops the file-type bits; a failed stat gives
// 0, which none of the tested modes equals.
mode_t modeOf(const QString& path)
{
    struct stat status;
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// Returns the message of the FileError the step throws, or "<no error>" when the step finishes;
// any other exception passes through.
QString messageOf(const std::function<void()>& step)
{
    try {
        step();
    } catch (const FileError& error) {
        return error.message();
    }
    return QStringLiteral("<no error>");
}

// umask returns the mask it replaces, and the destructor puts that mask back, so the changed umask
// lasts one scope only.
class ScopedUmask
{
public:
    explicit ScopedUmask(mode_t mask) : m_previous(::umask(mask)) {}
    ~ScopedUmask() { ::umask(m_previous); }

private:
    mode_t m_previous;
};

const QByteArray kEarlier("conteúdo anterior\n");
const QByteArray kNew("conteúdo novo\n");

} // namespace

// Between complete() and commit() the folder holds two entries, the untouched target and the
// written temporary; after commit() only the target is left, holding the new bytes.
TEST(OutputFile, ReplacesTheTargetOnlyWhenCommitted)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("relatorio.pdf");
    writeBytes(target, kEarlier);
    OutputFile output(target);
    EXPECT_EQ(output.write(kNew), kNew.size());
    output.complete();
    EXPECT_EQ(bytesOf(target), kEarlier) << "the target changed before the commit";
    EXPECT_EQ(entries(dir.path()).size(), 2) << entries(dir.path()).join(' ').toStdString();
    output.commit();
    EXPECT_EQ(bytesOf(target), kNew);
    EXPECT_EQ(entries(dir.path()), QStringList{"relatorio.pdf"});
}

TEST(OutputFile, AnOutputNotCommittedLeavesNothingAndTheEarlierFile)
{
    // Three ways an output can end without a commit; each one is tried with and without an earlier
    // file at the target.
    const std::vector<std::pair<const char*, std::function<void(OutputFile&)>>> endings{
        {"discarded", [](OutputFile& output) { output.discard(); }},
        {"completed, then discarded", [](OutputFile& output) {
             output.complete();
             output.discard();
         }},
        {"destroyed without a commit", [](OutputFile&) {}},
    };
    for (const auto& [name, ending] : endings) {
        SCOPED_TRACE(name);
        for (const bool earlierFile : {true, false}) {
            QTemporaryDir dir;
            const QString target = dir.filePath("dados.csv");
            if (earlierFile)
                writeBytes(target, kEarlier);
            const QStringList before = entries(dir.path());
            {
                OutputFile output(target);
                output.write(QByteArray(100000, 'z'));
                ending(output);
            }
            // The listing must match the one taken before the output existed: no temporary is left
            // behind, and with no earlier file no empty target is created either.
            EXPECT_EQ(entries(dir.path()), before);
            if (earlierFile) {
                EXPECT_EQ(bytesOf(target), kEarlier);
            }
        }
    }
}

TEST(OutputFile, AReplacedFileKeepsItsPermissions)
{
    // Each mode is set on the earlier file and then the strict umask 077 applies; the replaced
    // file must keep the old mode instead of getting 0600, so for example 0664 stays 0664.
    for (const mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0664), mode_t(0755)}) {
        SCOPED_TRACE(mode);
        QTemporaryDir dir;
        const QString target = dir.filePath("planilha.xlsx");
        writeBytes(target, kEarlier);
        ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), mode), 0);
        ScopedUmask umask(077);
        OutputFile output(target);
        output.write(kNew);
        output.commit();
        EXPECT_EQ(modeOf(target), mode);
    }
}

TEST(OutputFile, ANewFileTakesWhatTheUmaskLeaves)
{
    // The expected mode is 0666 with the mask bits cleared: 0666 & ~022 = 0644, 0666 & ~027 =
    // 0640, 0666 & ~077 = 0600 and 0666 & ~002 = 0664.
    for (const auto& [mask, expected] :
         std::vector<std::pair<mode_t, mode_t>>{{022, 0644}, {027, 0640}, {077, 0600}, {002, 0664}}) {
        SCOPED_TRACE(mask);
        QTemporaryDir dir;
        const QString target = dir.filePath("novo.pdf");
        ScopedUmask umask(mask);
        OutputFile output(target);
        output.write(kNew);
        output.commit();
        EXPECT_EQ(modeOf(target), expected);
    }
}

// Writing through a symbolic link replaces the file it points to in "real" and keeps the link
// itself; the listing of "real" shows that no temporary was left beside the real file.
TEST(OutputFile, ALinkAtTheTargetStaysAndTheFileItPointsToIsReplaced)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("real"));
    const QString real = dir.filePath("real/relatorio.pdf");
    const QString link = dir.filePath("atalho.pdf");
    writeBytes(real, kEarlier);
    ASSERT_TRUE(QFile::link(real, link));
    OutputFile output(link);
    output.write(kNew);
    output.commit();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(bytesOf(real), kNew);
    EXPECT_EQ(entries(dir.filePath("real")), QStringList{"relatorio.pdf"});
}

TEST(OutputFile, RefusesTargetsThatCanNeverBeWritten)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("pasta"));
    const QString fifo = dir.filePath("fila");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    // Each case pairs a target with the exact FileError message the constructor must throw, in the
    // Portuguese the module uses.
    struct Case
    {
        const char* name;
        QString target;
        QString message;
    };
    // "a name under a file" treats the pipe as a folder, and the message it expects names the pipe
    // as the folder that does not exist.
    std::vector<Case> cases{
        {"empty path", QString(), "Não foi informado o caminho do arquivo a gravar"},
        {"a folder", dir.filePath("pasta"), dir.filePath("pasta") + " não é um arquivo comum"},
        {"a folder, written with a slash", dir.filePath("pasta/"), dir.filePath("pasta/") + " não é um arquivo comum"},
        {"a pipe", fifo, fifo + " não é um arquivo comum"},
        {"a missing folder", dir.filePath("falta/r.pdf"), "A pasta " + dir.filePath("falta") + " não existe"},
        {"a name under a file", dir.filePath("fila/r.pdf"), "A pasta " + fifo + " não existe"},
    };
    // Making a character device with mknod needs root, so the device case is added only when
    // running as root.
    if (::geteuid() == 0) {
        // A device node of its own: the null device, which a broken writer could not harm.
        const QString device = dir.filePath("dispositivo");
        ASSERT_EQ(::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
        cases.push_back({"a device", device, device + " não é um arquivo comum"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList before = entries(dir.path());
        // Constructing the output is enough to throw, and the listing check after it shows that
        // the refusal created nothing.
        EXPECT_EQ(messageOf([&] { OutputFile output(c.target); }), c.message);
        EXPECT_EQ(entries(dir.path()), before);
    }
    // After every case the pipe must still be a FIFO, so no refused target was replaced by a
    // regular file.
    struct stat status;
    ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

// A full disk, whether it shows while writing (more than the buffer) or only at the final
// flush (all of it still in the buffer).
TEST(OutputFile, AFullDiskIsAnErrorAndLeavesTheDiskAsItWas)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a small disk needs root (CI runs as root)";
    // Both sizes exceed the 4096 bytes that fill leaves free; 300000 is also larger than the whole
    // 64 KiB disk, while 20000 is not.
    for (const qint64 size : {qint64(300000), qint64(20000)}) {
        SCOPED_TRACE(size);
        SmallDisk disk(64);
        ASSERT_TRUE(disk.mounted()) << disk.error().toStdString();
        const QString target = disk.filePath("relatorio.pdf");
        writeBytes(target, kEarlier);
        // The listing is taken after the filler file exists, so the later comparison checks only
        // for files the output leaves.
        ASSERT_TRUE(disk.fill(4096));
        const QStringList before = entries(disk.path());
        {
            OutputFile output(target);
            output.write(QByteArray(size, 'p'));
            // The full disk must surface as an error at commit(), and hasFailed() must stay true
            // afterwards; destroying the failed output must then leave the earlier file and
            // nothing else.
            EXPECT_EQ(messageOf([&] { output.commit(); }), "Disco cheio ao gravar " + target);
            EXPECT_TRUE(output.hasFailed());
        }
        EXPECT_EQ(entries(disk.path()), before);
        EXPECT_EQ(bytesOf(target), kEarlier);
    }
}

// What a SIGINT or SIGTERM handler does before the program ends.
TEST(TemporaryFileRegistry, RemoveAllTakesTheTemporaryFilesOfOutputsBeingWritten)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("relatorio.pdf");
    writeBytes(target, kEarlier);
    // Each OutputFile has a temporary in the folder as soon as it is constructed, even with no
    // write, so with the target there are three entries; removeAll deletes both temporaries and
    // leaves the target as it was.
    OutputFile first(target);
    OutputFile second(dir.filePath("novo.csv"));
    first.write(kNew);
    ASSERT_EQ(entries(dir.path()).size(), 3);
    TemporaryFileRegistry::removeAll();
    EXPECT_EQ(entries(dir.path()), QStringList{"relatorio.pdf"});
    EXPECT_EQ(bytesOf(target), kEarlier);
}

TEST(FileIdentity, TellsWhetherTwoPathsAreOneFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    const QString file = dir.filePath("banco.db");
    writeBytes(file, kEarlier);
    ASSERT_TRUE(QFile::link(file, dir.filePath("atalho.db")));
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(dir.filePath("outro.db")).constData()), 0);
    const QString current = QDir::currentPath();
    // The current folder moves to "sub" so that the relative spellings in the cases resolve there;
    // it is set back at the end.
    ASSERT_TRUE(QDir::setCurrent(dir.filePath("sub")));
    struct Case
    {
        const char* name;
        QString a, b;
        bool same;
    };
    // The rows cover relative paths, "..", a symbolic link and a hard link to one file; a folder
    // against a file; and names not on disk, which compare equal only when they differ in spelling
    // alone, even through a missing folder.
    const std::vector<Case> cases{
        {"relative and absolute", "../banco.db", file, true},
        {"through another folder", dir.filePath("sub/../banco.db"), file, true},
        {"a symbolic link", dir.filePath("atalho.db"), file, true},
        {"a hard link", dir.filePath("outro.db"), file, true},
        {"another file", dir.filePath("sub"), file, false},
        {"a file not there yet, two spellings", "novo.pdf", dir.filePath("sub/./novo.pdf"), true},
        {"two names not there yet", "novo.pdf", "novo.xlsx", false},
        {"in a missing folder, two spellings", "falta/x.pdf", dir.filePath("sub/falta/../falta/x.pdf"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FileIdentity::of(c.a) == FileIdentity::of(c.b), c.same);
    }
    QDir::setCurrent(current);
}
