/*
 * Creates test certificates by running the openssl command inside a temporary folder: first two
 * self-signed CAs, then a server and a client certificate, each with its own key and signed by the
 * first CA. Each step goes through run(), which stores the command and its error output in m_error
 * on failure. The constructor chains the steps with &&, so the first failure stops the rest and
 * leaves m_valid false. makeSigned needs ca.pem and ca.key, which is why the CA is made first.
 */
#include "TestCertificates.h"

#include <QFile>
#include <QProcess>

namespace zarno::pix::testing {

namespace {

// Arguments shared by every key: a new P-256 elliptic-curve key, written without a passphrase
// (-nodes) so the server and client can load it directly.
const QStringList kEcKey = {QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                            QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};

} // namespace

TestCertificates::TestCertificates()
{
    // Without a working folder, no file name would resolve, so the constructor stops here and
    // m_valid stays false.
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    m_valid =
        makeCa("ca", "/CN=Zarno PIX Test CA") && makeCa("other-ca", "/CN=Unrelated Test CA") &&
        makeSigned("server", "/CN=127.0.0.1", "subjectAltName=IP:127.0.0.1\nextendedKeyUsage=serverAuth\n") &&
        makeSigned("client", "/CN=zarno-pix-client", "extendedKeyUsage=clientAuth\n");
}

bool TestCertificates::run(const QStringList& arguments)
{
    QProcess openssl;
    // Every file name passed to openssl is relative, so setting the working directory is what
    // places the files in the temporary folder.
    openssl.setWorkingDirectory(m_dir.path());
    openssl.start(QStringLiteral("openssl"), arguments);
    // Fails on a time-out (60 s), on a crash, or on a non-zero exit, and keeps stderr so the test
    // can report why.
    if (!openssl.waitForFinished(60000) || openssl.exitStatus() != QProcess::NormalExit ||
        openssl.exitCode() != 0) {
        m_error = QStringLiteral("openssl %1 failed: %2")
                      .arg(arguments.join(QLatin1Char(' ')),
                           QString::fromLocal8Bit(openssl.readAllStandardError()));
        return false;
    }
    return true;
}

bool TestCertificates::makeCa(const char* name, const char* subject)
{
    const QString base = QString::fromLatin1(name);
    // Makes a self-signed certificate (req -x509) valid for two days, written as <name>.key and
    // <name>.pem.
    return run(QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + kEcKey +
               QStringList{QStringLiteral("-keyout"), base + QStringLiteral(".key"), QStringLiteral("-out"),
                           base + QStringLiteral(".pem"), QStringLiteral("-days"), QStringLiteral("2"),
                           QStringLiteral("-subj"), QString::fromLatin1(subject)});
}

bool TestCertificates::makeSigned(const char* name, const char* subject, const char* extensions)
{
    const QString base = QString::fromLatin1(name);
    // The absolute path written here and the relative base + ".ext" given to openssl name the same
    // file, because openssl runs inside the folder.
    QFile extensionFile(path(name) + QStringLiteral(".ext"));
    if (!extensionFile.open(QIODevice::WriteOnly) || extensionFile.write(extensions) < 0) {
        m_error = QStringLiteral("cannot write %1").arg(extensionFile.fileName());
        return false;
    }
    extensionFile.close();
    // Two steps: a key and certificate request in <name>.csr, then signing with the test CA using
    // the extension file. -CAcreateserial creates the CA serial file on first use.
    return run(QStringList{QStringLiteral("req")} + kEcKey +
               QStringList{QStringLiteral("-keyout"), base + QStringLiteral(".key"), QStringLiteral("-out"),
                           base + QStringLiteral(".csr"), QStringLiteral("-subj"),
                           QString::fromLatin1(subject)}) &&
           run({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                base + QStringLiteral(".csr"), QStringLiteral("-CA"), QStringLiteral("ca.pem"),
                QStringLiteral("-CAkey"), QStringLiteral("ca.key"), QStringLiteral("-CAcreateserial"),
                QStringLiteral("-out"), base + QStringLiteral(".pem"), QStringLiteral("-days"),
                QStringLiteral("2"), QStringLiteral("-extfile"), base + QStringLiteral(".ext")});
}

} // namespace zarno::pix::testing
