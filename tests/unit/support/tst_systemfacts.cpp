// The system facts: computed from the environment once, or set with chosen values.
#include "support/SystemFacts.h"

#include <QCoreApplication>
#include <QTest>

class TestSystemFacts : public QObject
{
    Q_OBJECT

private slots:
    void languageFromLocale_data();
    void languageFromLocale();
    void computed();
    void injected();
};

void TestSystemFacts::languageFromLocale_data()
{
    QTest::addColumn<QByteArray>("lcAll");
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<Language>("language");
    QTest::newRow("Dutch, Netherlands") << QByteArray("nl_NL.UTF-8") << QByteArray() << Language::Dutch;
    QTest::newRow("Dutch, Belgium") << QByteArray("nl_BE.UTF-8") << QByteArray() << Language::Dutch;
    QTest::newRow("Afrikaans") << QByteArray("af_ZA.UTF-8") << QByteArray() << Language::Dutch;
    QTest::newRow("English") << QByteArray("en_GB.UTF-8") << QByteArray() << Language::English;
    QTest::newRow("German") << QByteArray("de_DE") << QByteArray() << Language::English;
    QTest::newRow("LANG when LC_ALL is empty") << QByteArray() << QByteArray("nl_NL.UTF-8") << Language::Dutch;
}

void TestSystemFacts::languageFromLocale()
{
    QFETCH(QByteArray, lcAll);
    QFETCH(QByteArray, lang);
    QFETCH(Language, language);
    const QByteArray savedAll = qgetenv("LC_ALL");
    const QByteArray savedLang = qgetenv("LANG");
    const QByteArray savedMessages = qgetenv("LC_MESSAGES");
    qputenv("LC_ALL", lcAll);
    qputenv("LANG", lang);
    qunsetenv("LC_MESSAGES");
    const SystemFacts facts = SystemFacts::compute();
    qputenv("LC_ALL", savedAll);
    qputenv("LANG", savedLang);
    if (!savedMessages.isEmpty())
        qputenv("LC_MESSAGES", savedMessages);
    QCOMPARE(facts.LanguageFlag, language);
}

void TestSystemFacts::computed()
{
    const SystemFacts facts = SystemFacts::compute();
    QCOMPARE(facts.ProgramFolder, QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    QVERIFY(facts.IsNtFamily);
    QVERIFY(facts.DownloadsFolder.endsWith(QLatin1Char('/')));
    QVERIFY(facts.DaylightShift >= 0.0 && facts.DaylightShift < 1.0);
}

void TestSystemFacts::injected()
{
    SystemFacts facts;
    facts.ProgramFolder = QStringLiteral("/opt/kalvento/bin/");
    facts.LanguageFlag = Language::Dutch;
    facts.IsNtFamily = false;
    facts.DownloadsFolder = QStringLiteral("/home/anne/Downloads/");
    facts.DaylightActive = true;
    facts.DaylightShift = 30.0 / 1440;
    SystemFacts::setCurrent(facts);
    const SystemFacts& current = SystemFacts::current();
    QCOMPARE(current.ProgramFolder, facts.ProgramFolder);
    QCOMPARE(current.LanguageFlag, Language::Dutch);
    QCOMPARE(current.IsNtFamily, false);
    QCOMPARE(current.DownloadsFolder, facts.DownloadsFolder);
    QCOMPARE(current.DaylightActive, true);
    QCOMPARE(current.DaylightShift, 30.0 / 1440);
    QCOMPARE(&SystemFacts::current(), &current);
}

QTEST_GUILESS_MAIN(TestSystemFacts)
#include "tst_systemfacts.moc"
