#include "update/VersionCheck.h"

#include "platform/Ping.h"
#include "platform/SettingsStore.h"
#include "platform/Win1252.h"
#include "support/Maker.h"
#include "support/TextFunctions.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <algorithm>

namespace {

const QByteArray kAgent = QByteArrayLiteral("Kalvento-Update");

bool isSuccess(int status)
{
    return status >= 200 && status < 300;
}

} // namespace

VersionCheck::VersionCheck(const Context& context, QObject* parent)
    : QObject(parent)
    , m_ctx(context)
{
    m_network.setProxy(QNetworkProxy::NoProxy);
}

VersionCheck::~VersionCheck()
{
    abortDownload();
}

QString VersionCheck::host() const
{
    return Maker::host(m_ctx.store);
}

int VersionCheck::PingServer()
{
    return m_ctx.ping.ping(host());
}

VersionCheck::Fetched VersionCheck::fetch(const QUrl& url, const std::function<bool(const QByteArray&)>& sink)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("Pragma", "no-cache");
    request.setHeader(QNetworkRequest::UserAgentHeader, kAgent);
    request.setTransferTimeout(m_receiveTimeoutMs);

    QNetworkReply* reply = m_network.get(request);
    m_reply = reply;
    Fetched result;
    bool sinkRefused = false;
    auto drain = [&] {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        while (reply->bytesAvailable() > 0) {
            const QByteArray block = reply->read(kBlockSize);
            if (block.isEmpty())
                break;
            // An error page is not what was asked for.
            if (!isSuccess(status) || sinkRefused)
                continue;
            if (!sink(block)) {
                sinkRefused = true;
                reply->abort();
                return;
            }
        }
    };

    QEventLoop loop;
    connect(reply, &QNetworkReply::readyRead, &loop, drain);
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    if (reply->error() == QNetworkReply::NoError)
        drain();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    result.answered = status.isValid() && status.toInt() > 0;
    result.ok = reply->error() == QNetworkReply::NoError && isSuccess(status.toInt()) && !sinkRefused;
    m_reply.clear();
    reply->deleteLater();
    return result;
}

QString VersionCheck::DownloadVersionList()
{
    const QUrl url = FileUrl(Maker::address(m_ctx.store), QStringLiteral("versions.dat"));
    QByteArray data;
    bool produced = false;
    bool answered = false;
    for (int attempt = 0; attempt < 2 && !produced; ++attempt) {
        data.clear();
        const Fetched f = fetch(url, [&data](const QByteArray& block) {
            data += block;
            return true;
        });
        answered = answered || f.answered;
        produced = f.ok && !data.isEmpty();
    }
    if (!produced)
        return answered ? kListTooSmall : kListNoReaction;
    const QString text = Win1252::decode(data);
    if (text == QLatin1String("Default.htm") || text.size() < kMinimumListLength)
        return kListTooSmall;
    return text;
}

int VersionCheck::CheckVersion(const QString& programName)
{
    m_programName = programName;
    m_checkedAddress = Maker::address(m_ctx.store);
    if (PingServer() <= 0)
        return CodePingTimeout;

    const QString list = DownloadVersionList();
    VersionEntry entry;
    const int code = EvaluateVersionList(list, programName, m_ctx.versionText, entry);
    if (code == CodeNoServerReaction || code == CodeFileTooSmall)
        return code;
    m_entry = entry;
    if (code == CodeProgramNotFound) {
        m_downloaded = false;
        m_latestVersionText.clear();
        return code;
    }
    m_latestVersionText = LatestVersionText(m_entry.latestDigits, m_entry.latestLetter);
    return code;
}

QString VersionCheck::installerPath() const
{
    return m_ctx.downloadsFolder + m_entry.downloadName;
}

QStringList VersionCheck::earlierInstallers(const QString& downloadName) const
{
    const QString oldName = m_programName + KeepNumberChars(m_ctx.versionText) + QStringLiteral(".exe");
    QStringList files {m_ctx.programFolder + oldName};
    // In the program's own folder only a name of the installers' form, so that the list cannot name the
    // program's own files.
    const QString prefix = m_programName;
    if (!prefix.isEmpty() && downloadName.size() > prefix.size() && downloadName.startsWith(prefix, Qt::CaseInsensitive)
        && downloadName.at(prefix.size()).isDigit())
        files << m_ctx.programFolder + downloadName;
    files << m_ctx.downloadsFolder + oldName << m_ctx.downloadsFolder + downloadName;
    return files;
}

bool VersionCheck::DownloadInstaller(const QString& downloadName, const QString& baseAddress)
{
    if (isDownloading() || !IsPlainFileName(downloadName))
        return false;
    const int maximum = std::max(1, m_entry.installerSize);
    emit downloadStarted(maximum);
    emit downloadProgress(0);

    for (const QString& file : earlierInstallers(downloadName))
        QFile::remove(file);

    QDir().mkpath(m_ctx.downloadsFolder);
    QSaveFile file(m_ctx.downloadsFolder + downloadName);
    if (!file.open(QIODevice::WriteOnly))
        return false;

    qint64 bytes = 0;
    const Fetched f = fetch(FileUrl(baseAddress, downloadName), [&](const QByteArray& block) {
        if (file.write(block) != block.size())
            return false;
        bytes += block.size();
        emit downloadProgress(static_cast<int>(std::min<qint64>(bytes / 1024 + 1, maximum)));
        return true;
    });
    const qint64 received = bytes / 1024;
    if (!f.ok || received <= 1) {
        file.cancelWriting();
        return false;
    }
    // commit() misses a failed write of the last buffered bytes (a full disk); flush reports it.
    if (!file.flush() || !file.commit()) {
        file.cancelWriting();
        return false;
    }
    m_downloaded = true;
    return true;
}

void VersionCheck::abortDownload()
{
    if (m_reply)
        m_reply->abort();
}

QStringList ResultLines(int code, Language language, const QString& versionText, const QString& host)
{
    const bool nl = language == Language::Dutch;
    switch (code) {
    case CodeNoUpdateNeeded:
        if (nl)
            return {QStringLiteral("Een Update is niet nodig,"), QStringLiteral("u heeft de nieuwste versie."),
                QStringLiteral("Uw huidige versie is ") + versionText + QLatin1Char('.')};
        return {QStringLiteral("No Update is needed,"), QStringLiteral("you are using the latest version."),
            QStringLiteral("Your current version is ") + versionText + QLatin1Char('.')};
    case CodeNoServerReaction:
        return {pick(language, "De server reageert niet", "No reaction from Server")};
    case CodeFileTooSmall:
        return {pick(language, "Het bestand is te klein", "File not downloaded correctly")};
    case CodeProgramNotFound:
        return {pick(language, "Programma-naam niet gevonden", "Program Name not found")};
    case CodeUpdateAdvised:
        return {pick(language, "Een Update wordt aanbevolen", "Update is advised")};
    case CodePingTimeout:
        return {pick(language, "Ping naar ", "Ping to ") + host + pick(language, " geeft Time-out", " gives Time-out")};
    default:
        return {};
    }
}

QUrl FileUrl(const QString& baseAddress, const QString& fileName)
{
    return QUrl(baseAddress).resolved(QUrl(QString::fromLatin1(QUrl::toPercentEncoding(fileName))));
}
