#include "update/VersionCheck.h"

#include "platform/Ping.h"
#include "platform/SettingsStore.h"
#include "platform/Win1252.h"
#include "support/Maker.h"
#include "support/TextFunctions.h"
#include "update/Installer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryFile>
#include <QTimer>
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

VersionCheck::Fetched VersionCheck::fetch(
    const QUrl& url, const std::function<bool(const QByteArray&)>& sink, int deadlineMs, int stallMs)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // A redirect to another host is refused.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("Pragma", "no-cache");
    request.setHeader(QNetworkRequest::UserAgentHeader, kAgent);
    request.setTransferTimeout(m_receiveTimeoutMs);

    QNetworkReply* reply = m_network.get(request);
    m_reply = reply;
    Fetched result;
    bool sinkRefused = false;
    qint64 sinceStallCheck = 0;

    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QTimer stall;
    stall.setSingleShot(true);
    auto timeUp = [&] {
        result.timedOut = true;
        reply->abort();
    };
    connect(&deadline, &QTimer::timeout, &loop, timeUp);
    connect(&stall, &QTimer::timeout, &loop, timeUp);

    auto drain = [&] {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        while (reply->bytesAvailable() > 0) {
            const QByteArray block = reply->read(kBlockSize);
            if (block.isEmpty())
                break;
            sinceStallCheck += block.size();
            if (stallMs > 0 && sinceStallCheck >= 1024) {
                sinceStallCheck = 0;
                stall.start(stallMs);
            }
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

    connect(reply, &QNetworkReply::readyRead, &loop, drain);
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (deadlineMs > 0)
        deadline.start(deadlineMs);
    if (stallMs > 0)
        stall.start(stallMs);
    if (!reply->isFinished())
        loop.exec();
    deadline.stop();
    stall.stop();
    if (reply->error() == QNetworkReply::NoError)
        drain();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    result.answered = status.isValid() && status.toInt() > 0;
    result.ok
        = reply->error() == QNetworkReply::NoError && isSuccess(status.toInt()) && !sinkRefused && !result.timedOut;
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
    bool tooLarge = false;
    m_listFailure = 0;
    // Both attempts together keep to one deadline.
    const QDeadlineTimer deadline(m_checkDeadlineMs);
    for (int attempt = 0; attempt < 2 && !produced && !tooLarge; ++attempt) {
        const qint64 left = deadline.remainingTime();
        if (left <= 0) {
            m_listFailure = CodeCheckTooSlow;
            break;
        }
        data.clear();
        const Fetched f = fetch(
            url,
            [&](const QByteArray& block) {
                if (data.size() + block.size() > m_maxListBytes) {
                    tooLarge = true;
                    return false;
                }
                data += block;
                return true;
            },
            static_cast<int>(std::max<qint64>(1, left)), 0);
        answered = answered || f.answered;
        produced = f.ok && !data.isEmpty();
        if (f.timedOut)
            m_listFailure = CodeCheckTooSlow;
    }
    if (tooLarge)
        m_listFailure = CodeListTooLarge;
    if (m_listFailure != 0)
        return kListTooSmall;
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
    if (m_listFailure != 0)
        return m_listFailure;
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
    if (m_downloaded && !m_installerPath.isEmpty())
        return m_installerPath;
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
    return files;
}

QString VersionCheck::nameDownload(const QString& tempPath, const QString& downloadName) const
{
    const qsizetype dot = downloadName.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? downloadName.left(dot) : downloadName;
    const QString extension = dot > 0 ? downloadName.mid(dot) : QString();
    for (int n = 0; n < 1000; ++n) {
        const QString name = n == 0 ? downloadName : stem + QStringLiteral(" (%1)").arg(n) + extension;
        const QString path = m_ctx.downloadsFolder + name;
        // rename() never replaces an existing file.
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink() && QFile::rename(tempPath, path))
            return path;
    }
    return {};
}

bool VersionCheck::DownloadInstaller(const QString& downloadName, const QString& baseAddress)
{
    if (isDownloading() || !IsPlainFileName(downloadName))
        return false;
    m_downloadError.clear();
    m_aborted = false;
    const Language language = m_ctx.language;
    const auto fail = [&](const char* dutch, const char* english) {
        m_downloadError = pick(language, dutch, english);
        return false;
    };
    const qint64 limitKb = m_maxInstallerBytes / 1024;
    const QString tooLarge = QStringLiteral("%1 MB").arg(m_maxInstallerBytes / (1024 * 1024));
    if (m_entry.installerSize > limitKb) {
        m_downloadError = pick(language, "Het installatieprogramma is groter dan ", "The installer is larger than ")
            + tooLarge + pick(language, " en wordt niet gedownload.", " and is not downloaded.");
        return false;
    }
    const int maximum = std::max(1, m_entry.installerSize);
    emit downloadStarted(maximum);
    emit downloadProgress(0);

    for (const QString& file : earlierInstallers(downloadName))
        QFile::remove(file);

    QDir().mkpath(m_ctx.downloadsFolder);
    // A new file of the program's own; no file of the user's is written over.
    QTemporaryFile file(m_ctx.downloadsFolder + QStringLiteral("kalvento-download-XXXXXX.part"));
    if (!file.open())
        return fail("Het bestand kan niet in de map Downloads worden aangemaakt.",
            "The file cannot be created in the Downloads folder.");

    qint64 bytes = 0;
    bool writeFailed = false;
    bool overLimit = false;
    const Fetched f = fetch(
        FileUrl(baseAddress, downloadName),
        [&](const QByteArray& block) {
            if (bytes + block.size() > m_maxInstallerBytes) {
                overLimit = true;
                return false;
            }
            if (file.write(block) != block.size()) {
                writeFailed = true;
                return false;
            }
            bytes += block.size();
            emit downloadProgress(static_cast<int>(std::min<qint64>(bytes / 1024 + 1, maximum)));
            return true;
        },
        0, m_stallTimeoutMs);
    // flush() reports a failed write of the last buffered bytes (a full disk).
    if (!writeFailed && f.ok && !file.flush())
        writeFailed = true;
    file.close();
    if (overLimit) {
        m_downloadError = pick(language, "Het installatieprogramma is groter dan ", "The installer is larger than ")
            + tooLarge + pick(language, "; de download is gestopt.", "; the download was stopped.");
        return false;
    }
    if (f.timedOut)
        return fail("De server levert te traag; de download is gestopt.",
            "The server delivers too slowly; the download was stopped.");
    if (writeFailed)
        return fail("Het bestand kan niet worden opgeslagen.", "The file cannot be saved.");
    // Stopped on purpose: nothing to tell.
    if (m_aborted)
        return false;
    if (!f.ok || bytes / 1024 <= 1)
        return fail("Het bestand is niet goed gedownload.", "The file was not downloaded correctly.");
    const QString expected = m_entry.digest.trimmed().toLower();
    if (expected.size() != 64 || QByteArray::fromHex(expected.toLatin1()).toHex() != expected.toLatin1())
        return fail("Voor dit bestand is geen geldige controlesom gepubliceerd.",
            "No valid checksum was published for this file.");
    if (Installer::sha256Hex(file.fileName()) != expected)
        return fail("Het gedownloade bestand komt niet overeen met de gepubliceerde controlesom.",
            "The downloaded file does not match its published checksum.");
    const QString path = nameDownload(file.fileName(), downloadName);
    if (path.isEmpty())
        return fail("Het bestand kan niet in de map Downloads worden opgeslagen.",
            "The file cannot be saved in the Downloads folder.");
    file.setAutoRemove(false);
    m_installerPath = path;
    m_downloaded = true;
    return true;
}

void VersionCheck::abortDownload()
{
    if (m_reply) {
        m_aborted = true;
        m_reply->abort();
    }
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
    case CodeListTooLarge:
        return {pick(language, "De versielijst is te groot", "The version list is too large")};
    case CodeCheckTooSlow:
        return {pick(language, "De server antwoordt te traag", "The server answers too slowly")};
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
