#pragma once
// The files a run of expedicao-report needs in a test's folder: the stand-in's demo database (scale
// 2,000, seed 1) and a file with the demo user's password for --password-file.

#include "standin/DemoDataGenerator.h"

#include <QDir>
#include <QFile>
#include <QString>

namespace layouts_test {

// Writes DIR/demo.db and DIR/password; returns false when the password file cannot be written.
inline bool writeDemoFiles(const QDir& dir)
{
    zarno::standin::DemoOptions options;
    options.scale = 2000;
    options.seed = 1;
    options.hashIterations = 1000;
    zarno::standin::DemoDataGenerator(options).generateFile(dir.filePath(QStringLiteral("demo.db")).toStdString());
    QFile password(dir.filePath(QStringLiteral("password")));
    if (!password.open(QIODevice::WriteOnly))
        return false;
    return password.write(zarno::standin::DemoOptions::kDefaultUserPassword) > 0 && password.flush();
}

} // namespace layouts_test
