#include "update/Installer.h"

#include "support/TextFunctions.h"
#include "update/VersionList.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>

namespace Installer {

QStringList arguments()
{
    return {QStringLiteral("/SP-"), QStringLiteral("/silent"), QStringLiteral("/noicons")};
}

QString displayName(const QString& downloadName)
{
    QString name = RemoveDigits(PartBeforeFirstDot(downloadName));
    const QString prefix = QString::fromLatin1(kMakerPrefix);
    const qsizetype at = name.startsWith(prefix) ? prefix.size() : 0;
    if (at < name.size())
        name[at] = name.at(at).toUpper();
    return name;
}

QString sha256Hex(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {};
    return QString::fromLatin1(hash.result().toHex());
}

StartResult start(const QString& path, const QString& expectedDigest, Language language)
{
    StartResult result;
    const QString expected = expectedDigest.trimmed().toLower();
    if (expected.size() != 64 || QByteArray::fromHex(expected.toLatin1()).toHex() != expected.toLatin1()) {
        result.reason = pick(language, "Voor dit bestand is geen geldige controlesom gepubliceerd.",
            "No valid checksum was published for this file.");
        return result;
    }
    const QString actual = sha256Hex(path);
    if (actual.isEmpty()) {
        result.reason
            = pick(language, "Het gedownloade bestand kan niet worden gelezen.", "The downloaded file cannot be read.");
        return result;
    }
    if (actual != expected) {
        result.reason = pick(language, "Het gedownloade bestand komt niet overeen met de gepubliceerde controlesom.",
            "The downloaded file does not match its published checksum.");
        return result;
    }
    if (!QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        result.reason = pick(language, "Het gedownloade bestand kan niet uitvoerbaar worden gemaakt.",
            "The downloaded file cannot be made executable.");
        return result;
    }
    if (!QProcess::startDetached(path, arguments(), QString())) {
        result.reason
            = pick(language, "Het installatieprogramma kan niet worden gestart.", "The installer cannot be started.");
        return result;
    }
    result.started = true;
    return result;
}

} // namespace Installer
