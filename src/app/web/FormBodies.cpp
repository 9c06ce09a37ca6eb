#include "app/web/FormBodies.h"

namespace {

QByteArray Part(const QByteArray& name, const QByteArray& value, const QByteArray& afterName = {})
{
    return QByteArray("--") + kFormBoundary + "\r\nContent-Disposition: form-data; name=\"" + name + '"' + afterName +
           "\r\n\r\n" + value + "\r\n";
}

QByteArray End()
{
    return QByteArray("--") + kFormBoundary + "--\r\n";
}

QByteArray Quoted(QByteArray text)
{
    return '"' + text.replace('"', "%22").replace('\\', "%5C").replace('\r', "%0D").replace('\n', "%0A") + '"';
}

} // namespace

QByteArray MakeVersionCheckBody(const QByteArray& version, const QByteArray& system, const QByteArray& installationId)
{
    return Part("current_version", version) + Part("os", system) + Part("id", installationId) + End();
}

QByteArray MakeReportBody(const QByteArray& version, const QByteArray& system, const QByteArray& fileName,
                          const QByteArray& content)
{
    // The service expects the type after the empty line, in front of the file's bytes.
    const QByteArray file = "Content-type: application/octet-stream\r\n\r\n" + content;
    return Part("version", version) + Part("system", system) + Part("file", file, ";filename=" + Quoted(fileName)) +
           End();
}
