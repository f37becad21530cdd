// The maker's address: the setting may point elsewhere, but only to HTTPS or to this machine.
#include "platform/SettingsStore.h"
#include "support/Maker.h"

#include <QTest>
#include <QUrl>

class TestMaker : public QObject
{
    Q_OBJECT

private slots:
    void addressFromSetting_data();
    void addressFromSetting();
};

void TestMaker::addressFromSetting_data()
{
    QTest::addColumn<QString>("setting"); // "-" leaves it out
    QTest::addColumn<QString>("expected"); // "default": the compiled-in address

    QTest::newRow("missing") << "-"
                             << "default";
    QTest::newRow("empty") << ""
                           << "default";
    QTest::newRow("https") << "https://mirror.example.net/kalvento"
                           << "https://mirror.example.net/kalvento/";
    QTest::newRow("loopback http") << "http://127.0.0.1:8123/"
                                   << "http://127.0.0.1:8123/";
    QTest::newRow("localhost http") << "http://localhost:8123/x/"
                                    << "http://localhost:8123/x/";
    QTest::newRow("remote http") << "http://mirror.example.net/"
                                 << "default";
    QTest::newRow("file") << "file:///tmp/"
                          << "default";
    QTest::newRow("no host") << "https:///x/"
                             << "default";
    QTest::newRow("user info") << "https://user:secret@mirror.example.net/"
                               << "default";
    QTest::newRow("query") << "https://mirror.example.net/?a=b"
                           << "default";
    QTest::newRow("not an address") << "mirror"
                                    << "default";
}

void TestMaker::addressFromSetting()
{
    QFETCH(QString, setting);
    QFETCH(QString, expected);

    MemorySettingsStore store;
    if (setting != QLatin1String("-"))
        store.setText(QLatin1String(Maker::kAddressSetting), setting);
    const QString address = Maker::address(store);
    QCOMPARE(address, expected == QLatin1String("default") ? Maker::defaultAddress() : expected);
    QVERIFY(address.endsWith(QLatin1Char('/')));
    QVERIFY(Maker::isAcceptableAddress(Maker::defaultAddress()));
    QCOMPARE(Maker::host(store), QUrl(address).host());
}

QTEST_GUILESS_MAIN(TestMaker)
#include "tst_maker.moc"
