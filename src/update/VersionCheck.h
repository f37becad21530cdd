// The version check: the reachability test, the download of the version list and of the installer, and the
// state that the update window shows.
#pragma once

#include "platform/Language.h"
#include "update/VersionList.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

class Ping;
class QNetworkReply;
class SettingsStore;

class VersionCheck : public QObject
{
    Q_OBJECT

public:
    // How long a request may go without receiving anything.
    static constexpr int kReceiveTimeoutMs = 20000;
    static constexpr int kBlockSize = 2048;

    struct Context
    {
        // Holds "Update Address" when another web host is to be asked.
        const SettingsStore& store;
        Ping& ping;
        Language language;
        // The running program's version text, "version 2.21c".
        QString versionText;
        // Both end in "/".
        QString programFolder;
        QString downloadsFolder;
    };

    explicit VersionCheck(const Context& context, QObject* parent = nullptr);
    ~VersionCheck() override;

    // The reply time in milliseconds of the update server; 0 or less when it did not reply.
    int PingServer();
    // The version list text, or "1" when the server did not answer, "2" when the answer is no list.
    // Window events are handled while it waits.
    QString DownloadVersionList();
    // A CheckCode; sets the download name, the latest version text and the installer size.
    int CheckVersion(const QString& programName);
    // Downloads base address + download name into the Downloads folder, after deleting earlier installers.
    // True when more than one unit of 1,024 bytes arrived with a success status; a failed download leaves no file.
    bool DownloadInstaller(const QString& downloadName, const QString& baseAddress);
    // Stops a running download; it then fails.
    void abortDownload();
    bool isDownloading() const { return !m_reply.isNull(); }

    const VersionEntry& entry() const { return m_entry; }
    QString downloadName() const { return m_entry.downloadName; }
    QString latestVersionText() const { return m_latestVersionText; }
    int installerSize() const { return m_entry.installerSize; }
    bool downloaded() const { return m_downloaded; }
    // The base address that the last check used.
    QString checkedAddress() const { return m_checkedAddress; }
    QString host() const;
    QString versionText() const { return m_ctx.versionText; }
    Language language() const { return m_ctx.language; }
    // Downloads folder + download name.
    QString installerPath() const;
    // The earlier installers that a download deletes first.
    QStringList earlierInstallers(const QString& downloadName) const;

    void setReceiveTimeout(int ms) { m_receiveTimeoutMs = ms; }

signals:
    // The download of the installer begins; the progress runs from 0 to `maximum` units.
    void downloadStarted(int maximum);
    void downloadProgress(int received);

private:
    struct Fetched
    {
        bool ok = false; // no error and a success status
        bool answered = false; // the server sent a status
    };
    // One GET with a forced reload; each block goes to `sink` while the status is a success.
    Fetched fetch(const QUrl& url, const std::function<bool(const QByteArray&)>& sink);

    Context m_ctx;
    QNetworkAccessManager m_network;
    QPointer<QNetworkReply> m_reply;
    int m_receiveTimeoutMs = kReceiveTimeoutMs;
    QString m_programName;
    QString m_checkedAddress;
    VersionEntry m_entry;
    QString m_latestVersionText;
    bool m_downloaded = false;
};

// The lines of the text of a check code.
QStringList ResultLines(int code, Language language, const QString& versionText, const QString& host);
// The URL of a file below the base address; the name is one path segment.
QUrl FileUrl(const QString& baseAddress, const QString& fileName);
