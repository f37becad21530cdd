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
    // Bounds against a hostile or broken server.
    static constexpr qint64 kMaxListBytes = 1024 * 1024;
    static constexpr qint64 kMaxInstallerBytes = 200 * 1024 * 1024;
    static constexpr int kCheckDeadlineMs = 60000;
    // A download that gets less than 1,024 bytes in this time stops.
    static constexpr int kStallTimeoutMs = 20000;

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
    // Downloads base address + download name into a new file in the Downloads folder, after deleting earlier
    // installers in the program folder. True when more than one unit of 1,024 bytes arrived with a success status
    // and the published digest matched; the file then gets the download name, or that name with " (1)", " (2)"
    // ... when a file of that name exists. A failed download leaves no file and sets downloadError().
    bool DownloadInstaller(const QString& downloadName, const QString& baseAddress);
    // Stops a running download; it then fails.
    void abortDownload();
    bool isDownloading() const { return !m_reply.isNull(); }

    const VersionEntry& entry() const { return m_entry; }
    QString downloadName() const { return m_entry.downloadName; }
    QString latestVersionText() const { return m_latestVersionText; }
    int installerSize() const { return m_entry.installerSize; }
    bool downloaded() const { return m_downloaded; }
    // Why the last download failed, in the program's language; "" when it was stopped or succeeded.
    QString downloadError() const { return m_downloadError; }
    // The base address that the last check used.
    QString checkedAddress() const { return m_checkedAddress; }
    QString host() const;
    QString versionText() const { return m_ctx.versionText; }
    Language language() const { return m_ctx.language; }
    // The downloaded installer; before a download, Downloads folder + download name.
    QString installerPath() const;
    // The earlier installers in the program folder that a download deletes first.
    QStringList earlierInstallers(const QString& downloadName) const;

    void setReceiveTimeout(int ms) { m_receiveTimeoutMs = ms; }
    void setCheckDeadline(int ms) { m_checkDeadlineMs = ms; }
    void setStallTimeout(int ms) { m_stallTimeoutMs = ms; }
    void setMaxListBytes(qint64 bytes) { m_maxListBytes = bytes; }
    void setMaxInstallerBytes(qint64 bytes) { m_maxInstallerBytes = bytes; }

signals:
    // The download of the installer begins; the progress runs from 0 to `maximum` units.
    void downloadStarted(int maximum);
    void downloadProgress(int received);

private:
    struct Fetched
    {
        bool ok = false; // no error and a success status
        bool answered = false; // the server sent a status
        bool timedOut = false; // the deadline passed or the transfer stalled
    };
    // One GET with a forced reload; each block goes to `sink` while the status is a success. It ends at
    // `deadlineMs` (none when 0) and when less than 1,024 bytes arrive within `stallMs` (none when 0).
    Fetched fetch(const QUrl& url, const std::function<bool(const QByteArray&)>& sink, int deadlineMs, int stallMs);
    // Renames the finished download to the first free name of the download name's form; "" when none.
    QString nameDownload(const QString& tempPath, const QString& downloadName) const;

    Context m_ctx;
    QNetworkAccessManager m_network;
    QPointer<QNetworkReply> m_reply;
    int m_receiveTimeoutMs = kReceiveTimeoutMs;
    int m_checkDeadlineMs = kCheckDeadlineMs;
    int m_stallTimeoutMs = kStallTimeoutMs;
    qint64 m_maxListBytes = kMaxListBytes;
    qint64 m_maxInstallerBytes = kMaxInstallerBytes;
    // CodeListTooLarge or CodeCheckTooSlow when the last version list download ended so; else 0.
    int m_listFailure = 0;
    QString m_installerPath;
    QString m_downloadError;
    bool m_aborted = false;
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
