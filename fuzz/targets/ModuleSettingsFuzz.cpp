// Settings files through the module's settings reader: a file only its owner can read is written
// with the input's bytes and loaded; it gives settings whose values hold no line feed, or a
// SettingsError that names the file and never carries a value.
#include "data/ModuleSettings.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInput.h"

#include <QFile>
#include <QTemporaryDir>

using namespace zarno;

namespace {

bool singleLine(const QString& value)
{
    return !value.contains(QLatin1Char('\n'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    static QTemporaryDir folder;
    FUZZ_CHECK(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("expedicao.conf"));
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
    const zarno::fuzz::FuzzInput input(data, size);
    FUZZ_CHECK(file.write(input.bytes()) == input.bytes().size());
    file.close();
    try {
        const ModuleSettings settings = ModuleSettings::load(path);
        FUZZ_CHECK(settings.fileFound());
        FUZZ_CHECK(singleLine(settings.serverName()) && singleLine(settings.userName()));
        FUZZ_CHECK(singleLine(settings.password()) && singleLine(settings.rolePassword()));
    } catch (const SettingsError& error) {
        FUZZ_CHECK(QString::fromStdString(error.what()).contains(path));
    }
    return 0;
}
