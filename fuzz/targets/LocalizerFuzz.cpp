// Translation files through the localizer's reader: a file is written with the input's bytes and
// loaded; it gives languages (every one selectable, each translation asked for without harm) or a
// Localizer::Error, nothing else.
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInput.h"
#include "platform/i18n/Localizer.h"

#include <QFile>
#include <QTemporaryDir>

using namespace zarno::i18n;

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    static QTemporaryDir folder;
    FUZZ_CHECK(folder.isValid());
    const QString path = folder.filePath(Localizer::fileName());
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    const zarno::fuzz::FuzzInput input(data, size);
    FUZZ_CHECK(file.write(input.bytes()) == input.bytes().size());
    file.close();
    try {
        Localizer localizer(path);
        const QStringList languages = localizer.languages();
        localizer.setActive(true);
        for (int index = -1; index <= languages.size(); ++index) {
            localizer.setLanguageIndex(index);
            FUZZ_CHECK(localizer.languageIndex() == (index < languages.size() ? index : -1));
            localizer.translate("QLineEdit", "&Copy");
            localizer.translate("", "Select All");
        }
    } catch (const Localizer::Error&) {
    }
    return 0;
}
