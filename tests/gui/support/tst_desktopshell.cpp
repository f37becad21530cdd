// The desktop shell: addresses reach the desktop unchanged; the mail program as xdg-mime reports it, the first
// line of a successful answer, else nothing.
#include "platform/posix/DesktopShell.h"
#include "support/UrlCatcher.h"

#include <QDesktopServices>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using TestSupport::UrlCatcher;

class TestDesktopShell : public QObject
{
    Q_OBJECT

private slots:
    void openUrlPassesTheAddressUnchanged();
    void mailtoHandler_data();
    void mailtoHandler();
    void missingQueryProgram();
};

void TestDesktopShell::openUrlPassesTheAddressUnchanged()
{
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &catcher, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    const QUrl mail(QStringLiteral("mailto:a@b.example?Subject=Program Kalvento, version 2.21c&Body=Hi%0D%0A....."),
        QUrl::TolerantMode);
    const QUrl page(QStringLiteral("https://kalvento.example/downloads_e.html#Kalvento"));
    DesktopShell shell;
    QVERIFY(shell.openUrl(mail));
    QVERIFY(shell.openUrl(page));
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));

    QCOMPARE(catcher.urls, QList<QUrl>({mail, page}));
    QCOMPARE(catcher.urls.first().toEncoded(),
        QByteArray("mailto:a@b.example?Subject=Program%20Kalvento,%20version%202.21c&Body=Hi%0D%0A....."));
}

void TestDesktopShell::mailtoHandler_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QString>("handler"); // "?": the desktop could not be asked
    QTest::newRow("registered") << QByteArray("echo thunderbird.desktop\n") << QStringLiteral("thunderbird.desktop");
    QTest::newRow("first line only, trimmed")
        << QByteArray("printf '  evolution.desktop \\nmore\\n'\n") << QStringLiteral("evolution.desktop");
    QTest::newRow("none registered") << QByteArray("exit 0\n") << QString();
    QTest::newRow("query fails") << QByteArray("echo thunderbird.desktop; exit 4\n") << QStringLiteral("?");
    QTest::newRow("wrong question") << QByteArray("[ \"$*\" = 'query default x-scheme-handler/mailto' ] || exit 1\n"
                                                  "echo kmail.desktop\n")
                                    << QStringLiteral("kmail.desktop");
}

void TestDesktopShell::mailtoHandler()
{
    QFETCH(QByteArray, script);
    QFETCH(QString, handler);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("xdg-mime")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n" + script);
    file.close();
    QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));

    const DesktopShell shell(file.fileName());
    const std::optional<QString> answer = shell.mailtoHandler();
    QCOMPARE(answer.has_value(), handler != QLatin1String("?"));
    if (answer)
        QCOMPARE(*answer, handler);
}

void TestDesktopShell::missingQueryProgram()
{
    QTemporaryDir dir;
    const DesktopShell shell(dir.filePath(QStringLiteral("no-such-xdg-mime")));
    QVERIFY(!shell.mailtoHandler().has_value());
}

QTEST_MAIN(TestDesktopShell)
#include "tst_desktopshell.moc"
