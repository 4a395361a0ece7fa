#pragma once
// Certificates made at test time with the openssl command: a test CA, a server certificate for
// 127.0.0.1 and a client certificate (CN "zarno-pix-client"), both signed by the CA, and a second,
// unrelated CA. All files live in a temporary folder removed with the object.

#include <QString>
#include <QTemporaryDir>

namespace zarno::pix::testing {

class TestCertificates
{
public:
    TestCertificates();

    bool isValid() const { return m_valid; }
    const QString& error() const { return m_error; }

    QString caFile() const { return path("ca.pem"); }
    QString otherCaFile() const { return path("other-ca.pem"); }
    QString serverCertificate() const { return path("server.pem"); }
    QString serverKey() const { return path("server.key"); }
    QString clientCertificate() const { return path("client.pem"); }
    QString clientKey() const { return path("client.key"); }

private:
    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    bool run(const QStringList& arguments);
    bool makeCa(const char* name, const char* subject);
    bool makeSigned(const char* name, const char* subject, const char* extensions);

    QTemporaryDir m_dir;
    bool m_valid = false;
    QString m_error;
};

} // namespace zarno::pix::testing
