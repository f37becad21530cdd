// The version check against a web server of the test's own: the codes, the installer download and its start.
#include "HttpTestServer.h"
#include "UpdateFixtures.h"
#include "platform/SettingsStore.h"
#include "support/Fakes.h"
#include "support/Maker.h"
#include "update/Installer.h"
#include "update/VersionCheck.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace UpdateFixtures;

namespace {

const QString kName = QStringLiteral("Kalvento");

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestVersionCheck : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void codes_data();
    void codes();
    void deadServer();
    void failedPingAsksNothing();
    void asksWithForcedReload();
    void downloadShowsProgress();
    void failedDownloads_data();
    void failedDownloads();
    void hostileLists_data();
    void hostileLists();
    void earlierInstallers_data();
    void earlierInstallers();
    void installerStartsOnlyWithItsDigest_data();
    void installerStartsOnlyWithItsDigest();

private:
    std::unique_ptr<VersionCheck> makeCheck(Language language = Language::English);
    QString programFolder() const { return m_dir->path() + QStringLiteral("/program/"); }
    QString downloadsFolder() const { return m_dir->path() + QStringLiteral("/Downloads/"); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<HttpTestServer> m_server;
    MemorySettingsStore m_store;
    FakePing m_ping;
};

void TestVersionCheck::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir().mkpath(programFolder()));
    m_server = std::make_unique<HttpTestServer>();
    QVERIFY(m_server->start());
    m_store = MemorySettingsStore();
    m_store.setText(QString::fromLatin1(Maker::kAddressSetting), m_server->address());
    m_ping = FakePing(1);
}

void TestVersionCheck::cleanup()
{
    m_server.reset();
    m_dir.reset();
}

std::unique_ptr<VersionCheck> TestVersionCheck::makeCheck(Language language)
{
    auto check = std::make_unique<VersionCheck>(VersionCheck::Context {
        m_store, m_ping, language, QStringLiteral("version 2.21c"), programFolder(), downloadsFolder()});
    check->setReceiveTimeout(5000);
    return check;
}

void TestVersionCheck::codes_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QList<int>>("statuses");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("requests");
    QTest::addColumn<QString>("latest");

    QTest::newRow("same version") << listWith(programLine("kalvento221.exe", "c", 300)) << QList<int> {200} << 0 << 1
                                  << "2.21c";
    QTest::newRow("later letter") << listWith(programLine("kalvento221.exe", "d", 300)) << QList<int> {200} << 4 << 1
                                  << "2.21d";
    QTest::newRow("higher digits") << listWith(programLine("kalvento230.exe", "a", 300)) << QList<int> {200} << 4 << 1
                                   << "2.30a";
    QTest::newRow("program line missing") << listWith("Other,other1.exe,a,1,0") << QList<int> {200} << 3 << 1 << "";
    QTest::newRow("line without carriage return")
        << QByteArray("Agenda,agenda105.exe,b,120,0,Nederlands,English\nKalvento,kalvento230.exe,a,300,0\n")
        << QList<int> {200} << 3 << 1 << "";
    QTest::newRow("short list") << QByteArray("Kalvento,k230.exe,a,1,0\r\n") << QList<int> {200} << 2 << 1 << "";
    QTest::newRow("default page") << QByteArray("Default.htm") << QList<int> {200} << 2 << 1 << "";
    QTest::newRow("empty body twice") << QByteArray() << QList<int> {200} << 2 << 2 << "";
    QTest::newRow("error status twice") << listWith(programLine("kalvento230.exe", "a", 300)) << QList<int> {404} << 2
                                        << 2 << "";
    QTest::newRow("second attempt used") << listWith(programLine("kalvento230.exe", "a", 300)) << QList<int> {503, 200}
                                         << 4 << 2 << "2.30a";
}

void TestVersionCheck::codes()
{
    QFETCH(QByteArray, list);
    QFETCH(QList<int>, statuses);
    QFETCH(int, code);
    QFETCH(int, requests);
    QFETCH(QString, latest);

    m_server->serve("versions.dat", list, statuses);
    auto check = makeCheck();
    QCOMPARE(check->CheckVersion(kName), code);
    QCOMPARE(m_server->requests("versions.dat"), requests);
    QCOMPARE(check->latestVersionText(), latest);
    QCOMPARE(m_ping.hosts(), QStringList {QStringLiteral("127.0.0.1")});
    if (code == 0 || code == 4) {
        QCOMPARE(check->installerSize(), 300);
        QVERIFY(check->downloadName().startsWith(QLatin1String("kalvento2")));
    }
}

void TestVersionCheck::deadServer()
{
    m_store.setText(QString::fromLatin1(Maker::kAddressSetting),
        QStringLiteral("http://127.0.0.1:%1/").arg(HttpTestServer::deadPort()));
    auto check = makeCheck();
    QCOMPARE(check->DownloadVersionList(), QStringLiteral("1"));
    QCOMPARE(check->CheckVersion(kName), 1);
}

void TestVersionCheck::failedPingAsksNothing()
{
    m_server->serve("versions.dat", listWith(programLine("kalvento230.exe", "a", 300)));
    for (const int reply : {0, -1, -2}) {
        m_ping.setReply(reply);
        QCOMPARE(makeCheck()->CheckVersion(kName), 5);
    }
    QCOMPARE(m_server->requests("versions.dat"), 0);
}

void TestVersionCheck::asksWithForcedReload()
{
    m_server->serve("versions.dat", listWith(programLine("kalvento230.exe", "a", 300)));
    QCOMPARE(makeCheck()->CheckVersion(kName), 4);
    QCOMPARE(m_server->log().size(), 1);
    const QByteArray headers = m_server->log().front().headers.toLower();
    QVERIFY(headers.contains("cache-control: no-cache"));
    QVERIFY(headers.contains("user-agent: kalvento-update"));
}

void TestVersionCheck::downloadShowsProgress()
{
    QByteArray installer;
    for (int i = 0; installer.size() < 300 * 1024; ++i)
        installer += QByteArray::number(i) + ' ';
    installer.resize(300 * 1024);
    m_server->serve("versions.dat", listWith(programLine("kalvento230a.exe", "a", 300, sha256Hex(installer))));
    m_server->serve("kalvento230a.exe", installer);

    auto check = makeCheck();
    QCOMPARE(check->CheckVersion(kName), 4);
    QSignalSpy started(check.get(), &VersionCheck::downloadStarted);
    QSignalSpy progress(check.get(), &VersionCheck::downloadProgress);
    QVERIFY(check->DownloadInstaller(check->downloadName(), check->checkedAddress()));
    QVERIFY(check->downloaded());
    QCOMPARE(readFile(downloadsFolder() + QStringLiteral("kalvento230a.exe")), installer);
    QCOMPARE(check->installerPath(), downloadsFolder() + QStringLiteral("kalvento230a.exe"));

    QCOMPARE(started.size(), 1);
    QCOMPARE(started.front().front().toInt(), 300);
    QVERIFY(progress.size() > 2);
    int last = -1;
    for (const QList<QVariant>& p : progress) {
        QVERIFY(p.front().toInt() >= last);
        last = p.front().toInt();
    }
    QCOMPARE(progress.front().front().toInt(), 0);
    QCOMPARE(last, 300);

    // Only a check that misses the program's line forgets the download.
    m_server->serve("versions.dat", "short");
    QCOMPARE(check->CheckVersion(kName), 2);
    QVERIFY(check->downloaded());
    m_server->serve("versions.dat", listWith("Other,other1.exe,a,1,0"));
    QCOMPARE(check->CheckVersion(kName), 3);
    QVERIFY(!check->downloaded());
}

void TestVersionCheck::failedDownloads_data()
{
    QTest::addColumn<int>("kind"); // 0 served, 1 trickling, 2 redirected to another host
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<int>("listedKb");
    QTest::addColumn<bool>("rightDigest");
    QTest::addColumn<int>("requests");
    QTest::addColumn<QString>("error");
    const QString notDownloaded = QStringLiteral("The file was not downloaded correctly.");
    QTest::newRow("not found") << 0 << 404 << 10000 << 10 << true << 1 << notDownloaded;
    QTest::newRow("server error") << 0 << 500 << 10000 << 10 << true << 1 << notDownloaded;
    QTest::newRow("one unit only") << 0 << 200 << 2047 << 10 << true << 1 << notDownloaded;
    QTest::newRow("nothing") << 0 << 200 << 0 << 10 << true << 1 << notDownloaded;
    QTest::newRow("wrong digest") << 0 << 200 << 10000 << 10 << false << 1
                                  << "The downloaded file does not match its published checksum.";
    QTest::newRow("listed too large") << 0 << 200 << 10000 << 2048 << true << 0
                                      << "The installer is larger than 1 MB and is not downloaded.";
    QTest::newRow("larger than listed and allowed")
        << 0 << 200 << 1536 * 1024 << 10 << true << 1 << "The installer is larger than 1 MB; the download was stopped.";
    QTest::newRow("trickling") << 1 << 200 << 10000 << 10 << true << 1
                               << "The server delivers too slowly; the download was stopped.";
    QTest::newRow("redirect to another host") << 2 << 302 << 10000 << 10 << true << 1 << notDownloaded;
}

void TestVersionCheck::failedDownloads()
{
    QFETCH(int, kind);
    QFETCH(int, status);
    QFETCH(int, bytes);
    QFETCH(int, listedKb);
    QFETCH(bool, rightDigest);
    QFETCH(int, requests);
    QFETCH(QString, error);
    const QByteArray body(bytes, 'i');
    const QByteArray digest = sha256Hex(rightDigest ? body : body + "x");
    m_server->serve("versions.dat", listWith(programLine("kalvento230a.exe", "a", listedKb, digest)));
    if (kind == 1) {
        m_server->serveTrickling("kalvento230a.exe", bytes, 50);
    } else if (kind == 2) {
        const QByteArray elsewhere
            = m_server->address().replace(QStringLiteral("127.0.0.1"), QStringLiteral("localhost")).toUtf8();
        m_server->serveRedirect("kalvento230a.exe", elsewhere + "other.exe");
        m_server->serve("other.exe", body);
    } else {
        m_server->serve("kalvento230a.exe", body, {status});
    }
    QVERIFY(QDir().mkpath(downloadsFolder()));
    // A file of the user's by the listed name.
    QVERIFY(writeFile(downloadsFolder() + QStringLiteral("kalvento230a.exe"), "mine"));

    auto check = makeCheck();
    check->setMaxInstallerBytes(1024 * 1024);
    check->setStallTimeout(300);
    QCOMPARE(check->CheckVersion(kName), 4);
    QVERIFY(!check->DownloadInstaller(check->downloadName(), check->checkedAddress()));
    QCOMPARE(m_server->requests("kalvento230a.exe"), requests);
    QCOMPARE(m_server->requests("other.exe"), 0);
    QVERIFY(!check->downloaded());
    QCOMPARE(check->downloadError(), error);
    QCOMPARE(QDir(downloadsFolder()).entryList(QDir::Files | QDir::Hidden), QStringList {"kalvento230a.exe"});
    QCOMPARE(readFile(downloadsFolder() + QStringLiteral("kalvento230a.exe")), QByteArray("mine"));
}

void TestVersionCheck::hostileLists_data()
{
    QTest::addColumn<int>("kind"); // 0 served, 1 trickling, 2 redirected
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("location");
    QTest::addColumn<int>("code");
    const QByteArray list = listWith(programLine("kalvento230a.exe", "a", 10));
    QByteArray huge = list;
    while (huge.size() <= 64 * 1024)
        huge += "Other,other1.exe,a,1,0,nl,en\r\n";
    QTest::newRow("huge list") << 0 << 200 << huge << 6;
    QTest::newRow("trickling") << 1 << 200 << QByteArray() << 7;
    QTest::newRow("not found") << 0 << 404 << list << 2;
    QTest::newRow("redirect to another host") << 2 << 302 << QByteArray("localhost") << 2;
    QTest::newRow("redirect on the same server") << 2 << 302 << QByteArray("127.0.0.1") << 4;
}

void TestVersionCheck::hostileLists()
{
    QFETCH(int, kind);
    QFETCH(int, status);
    QFETCH(QByteArray, location);
    QFETCH(int, code);
    if (kind == 1) {
        m_server->serveTrickling("versions.dat", 1024 * 1024, 50);
    } else if (kind == 2) {
        const QByteArray target
            = m_server->address().replace(QStringLiteral("127.0.0.1"), QString::fromLatin1(location)).toUtf8();
        m_server->serveRedirect("versions.dat", target + "real.dat");
        m_server->serve("real.dat", listWith(programLine("kalvento230a.exe", "a", 10)));
    } else {
        m_server->serve("versions.dat", location, {status});
    }

    auto check = makeCheck();
    check->setMaxListBytes(64 * 1024);
    check->setCheckDeadline(800);
    const int result = check->CheckVersion(kName);
    QCOMPARE(result, code);
    QCOMPARE(m_server->requests("real.dat"), code == 4 ? 1 : 0);
    QVERIFY(!ResultLines(result, Language::English, check->versionText(), check->host()).isEmpty());
    QVERIFY(!ResultLines(result, Language::Dutch, check->versionText(), check->host()).isEmpty());
}

void TestVersionCheck::earlierInstallers_data()
{
    QTest::addColumn<QString>("downloadName");
    QTest::addColumn<bool>("inProgramFolder");
    QTest::addColumn<QStringList>("taken"); // more files of the user's in the Downloads folder
    QTest::addColumn<QString>("savedAs");
    QTest::newRow("installer name") << "kalvento230a.exe" << true << QStringList() << "kalvento230a (1).exe";
    QTest::newRow("upper-case installer name") << "Kalvento3.exe" << true << QStringList() << "Kalvento3 (1).exe";
    QTest::newRow("the program itself") << "kalvento" << false << QStringList() << "kalvento (1)";
    QTest::newRow("the companion") << "kalvento_sched" << false << QStringList() << "kalvento_sched (1)";
    QTest::newRow("another product") << "agenda105.exe" << false << QStringList() << "agenda105 (1).exe";
    QTest::newRow("a user's document") << "thesis9.pdf" << false << QStringList {"thesis9 (1).pdf"}
                                       << "thesis9 (2).pdf";
}

void TestVersionCheck::earlierInstallers()
{
    QFETCH(QString, downloadName);
    QFETCH(bool, inProgramFolder);
    QFETCH(QStringList, taken);
    QFETCH(QString, savedAs);
    const QString oldName = QStringLiteral("Kalvento2.21.exe");
    const QByteArray installer(4096, 'n');
    m_server->serve("versions.dat", listWith(programLine(downloadName.toUtf8(), "z", 3, sha256Hex(installer))));
    m_server->serve(downloadName.toUtf8(), installer);
    QVERIFY(QDir().mkpath(downloadsFolder()));
    for (const QString& folder : {programFolder(), downloadsFolder()})
        for (const QString& name : {oldName, downloadName})
            QVERIFY(writeFile(folder + name, "earlier"));
    for (const QString& name : taken)
        QVERIFY(writeFile(downloadsFolder() + name, "mine"));

    auto check = makeCheck();
    QVERIFY(check->CheckVersion(kName) == 4 || check->CheckVersion(kName) == 0);
    QVERIFY(check->DownloadInstaller(downloadName, check->checkedAddress()));
    QVERIFY(!QFile::exists(programFolder() + oldName));
    QCOMPARE(QFile::exists(programFolder() + downloadName), !inProgramFolder);
    // The user's files in the Downloads folder stay as they were.
    QCOMPARE(readFile(downloadsFolder() + oldName), QByteArray("earlier"));
    QCOMPARE(readFile(downloadsFolder() + downloadName), QByteArray("earlier"));
    for (const QString& name : taken)
        QCOMPARE(readFile(downloadsFolder() + name), QByteArray("mine"));
    QCOMPARE(check->installerPath(), downloadsFolder() + savedAs);
    QCOMPARE(readFile(downloadsFolder() + savedAs), installer);
    QCOMPARE(QDir(downloadsFolder()).entryList(QDir::Files | QDir::Hidden).size(), taken.size() + 3);
}

void TestVersionCheck::installerStartsOnlyWithItsDigest_data()
{
    QTest::addColumn<int>("digestKind"); // 0 its own, upper case; 1 another file's; 2 none; 3 not hexadecimal
    QTest::addColumn<bool>("starts");
    QTest::addColumn<QString>("reason");
    QTest::newRow("matching digest") << 0 << true << "";
    QTest::newRow("wrong digest") << 1 << false << "The downloaded file does not match its published checksum.";
    QTest::newRow("no digest") << 2 << false << "No valid checksum was published for this file.";
    QTest::newRow("not a digest") << 3 << false << "No valid checksum was published for this file.";
}

void TestVersionCheck::installerStartsOnlyWithItsDigest()
{
    QFETCH(int, digestKind);
    QFETCH(bool, starts);
    QFETCH(QString, reason);
    const QString args = m_dir->filePath(QStringLiteral("args.txt"));
    const QByteArray script = standInInstaller(args);
    const QString path = m_dir->filePath(QStringLiteral("kalvento230a.exe"));
    QVERIFY(writeFile(path, script));
    const QByteArray digests[]
        = {sha256Hex(script).toUpper(), sha256Hex(script + "x"), QByteArray(), QByteArray(64, 'g')};

    const Installer::StartResult r
        = Installer::start(path, QString::fromLatin1(digests[digestKind]), Language::English);
    QCOMPARE(r.started, starts);
    QCOMPARE(r.reason, reason);
    if (starts) {
        QTRY_VERIFY(QFile::exists(args) && readFile(args).endsWith('\n'));
        QCOMPARE(readFile(args), QByteArray("/SP-\n/silent\n/noicons\n"));
        QCOMPARE(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    } else {
        QTest::qWait(200);
        QVERIFY(!QFile::exists(args));
        QVERIFY(!(QFile::permissions(path) & QFile::ExeOwner));
    }
}

QTEST_GUILESS_MAIN(TestVersionCheck)
#include "tst_versioncheck.moc"
