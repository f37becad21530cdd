// The built help files: a page for every topic of the program in both languages, links that lead somewhere,
// and how the reader takes files that are missing, damaged or without a topic map.
#include "help/ChmFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Every topic number the program's windows and controls ask for.
const quint32 kTopics[] = {1000, 32000, 32020, 32030, 32040, 32070, 32080, 32081, 32083, 32090, 33000, 34000, 40000,
    41000, 45000, 50000, 50100, 60000, 70000, 70100, 80000, 90000};

// The topics whose page is a chapter of its own rather than a topic page.
QString pageOfTopic(quint32 topic)
{
    switch (topic) {
    case 80000:
        return QStringLiteral("/backup.html");
    case 90000:
        return QStringLiteral("/update.html");
    default:
        return ChmFile::pageNameForTopic(topic);
    }
}

QString helpFile(const char* name)
{
    return QStringLiteral(KALVENTO_HELP_DIR "/") + QLatin1String(name);
}

// The folder of a page inside the help file, ending in "/".
QString folderOf(const QString& page)
{
    return page.left(page.lastIndexOf(QLatin1Char('/')) + 1);
}

// The targets of a page's href and src attributes.
QStringList linksOf(const QByteArray& html)
{
    static const QRegularExpression link(QStringLiteral("(?:href|src)\\s*=\\s*\"([^\"]*)\""));
    QStringList targets;
    for (const auto& match : link.globalMatch(QString::fromUtf8(html)))
        targets << match.captured(1);
    return targets;
}

bool isExternal(const QString& target)
{
    return target.startsWith(QLatin1String("https:")) || target.startsWith(QLatin1String("http:"))
        || target.startsWith(QLatin1String("mailto:"));
}

} // namespace

class TestHelpFiles : public QObject
{
    Q_OBJECT

private slots:
    void everyTopicHasItsPage_data();
    void everyTopicHasItsPage();
    void wholeFile_data();
    void wholeFile();
    void everyLinkLeadsToAPage_data();
    void everyLinkLeadsToAPage();
    void bothLanguagesHaveTheSamePages();
    void pageNamesStandInForAMissingMap();
    void unusableFiles_data();
    void unusableFiles();
};

void TestHelpFiles::everyTopicHasItsPage_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<quint32>("topic");
    for (const char* name : {"Kalvento_e.chm", "Kalvento_n.chm"})
        for (quint32 topic : kTopics)
            QTest::addRow("%s %u", name, topic) << helpFile(name) << topic;
}

void TestHelpFiles::everyTopicHasItsPage()
{
    QFETCH(QString, file);
    QFETCH(quint32, topic);
    ChmFile chm;
    QVERIFY2(chm.open(file), qPrintable(file));
    // The file's own map and the page names agree, so either way finds the same page.
    QVERIFY(chm.topicMap().contains(topic));
    QCOMPARE(chm.pageForTopic(topic), pageOfTopic(topic));
    const std::optional<QByteArray> page = chm.read(chm.pageForTopic(topic));
    QVERIFY(page);
    static const QRegularExpression title(QStringLiteral("<title>([^<]+)</title>"));
    QVERIFY(title.match(QString::fromUtf8(*page)).hasMatch());
    QVERIFY(page->contains("<h1>"));
}

void TestHelpFiles::wholeFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("title");
    QTest::newRow("English") << helpFile("Kalvento_e.chm") << QStringLiteral("Kalvento Help");
    QTest::newRow("Dutch") << helpFile("Kalvento_n.chm") << QStringLiteral("Kalvento Hulp");
}

void TestHelpFiles::wholeFile()
{
    QFETCH(QString, file);
    QFETCH(QString, title);
    ChmFile chm;
    QVERIFY(chm.open(file));
    QCOMPARE(chm.title(), title);
    QCOMPARE(chm.defaultPage(), QStringLiteral("/index.html"));
    // No topic in the map that the program does not know.
    QList<quint32> topics(std::begin(kTopics), std::end(kTopics));
    std::sort(topics.begin(), topics.end());
    QCOMPARE(chm.topicMap().keys(), topics);
    QCOMPARE(chm.pageForTopic(12345), QString());
}

void TestHelpFiles::everyLinkLeadsToAPage_data()
{
    wholeFile_data();
}

void TestHelpFiles::everyLinkLeadsToAPage()
{
    QFETCH(QString, file);
    ChmFile chm;
    QVERIFY(chm.open(file));
    QSet<QString> fromContents;
    const QStringList pages = chm.pages();
    QVERIFY(pages.size() > int(std::size(kTopics)));
    for (const QString& page : pages) {
        const QByteArray html = *chm.read(page);
        for (const QString& target : linksOf(html)) {
            if (isExternal(target))
                continue;
            const qsizetype hash = target.indexOf(QLatin1Char('#'));
            const QString path = hash < 0 ? target : target.left(hash);
            const QString resolved = path.isEmpty() ? page : ChmFile::normalisePath(folderOf(page) + path);
            QVERIFY2(chm.contains(resolved), qPrintable(page + QStringLiteral(" links to ") + target));
            if (hash >= 0) {
                const QByteArray anchor = "id=\"" + target.mid(hash + 1).toUtf8() + '"';
                QVERIFY2(
                    chm.read(resolved)->contains(anchor), qPrintable(page + QStringLiteral(" links to ") + target));
            }
            if (page == chm.defaultPage())
                fromContents.insert(resolved);
        }
    }
    // The contents page leads to every other page.
    for (const QString& page : pages)
        if (page != chm.defaultPage())
            QVERIFY2(fromContents.contains(page), qPrintable(page + QStringLiteral(" is not in the contents")));
}

void TestHelpFiles::bothLanguagesHaveTheSamePages()
{
    ChmFile english;
    ChmFile dutch;
    QVERIFY(english.open(helpFile("Kalvento_e.chm")));
    QVERIFY(dutch.open(helpFile("Kalvento_n.chm")));
    QCOMPARE(dutch.pages(), english.pages());
}

void TestHelpFiles::pageNamesStandInForAMissingMap()
{
    ChmFile chm;
    QVERIFY(chm.open(QStringLiteral(KALVENTO_HELP_FIXTURE)));
    QVERIFY(chm.topicMap().isEmpty());
    QCOMPARE(chm.pageForTopic(10), QStringLiteral("/topic_10.html"));
    QCOMPARE(chm.pageForTopic(11), QString());
    QCOMPARE(chm.defaultPage(), QStringLiteral("/index.html"));
    QVERIFY(chm.contains(QStringLiteral("sub/page.html")));
    QVERIFY(!chm.contains(QStringLiteral("/sub/")));
}

void TestHelpFiles::unusableFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("error");
    QTest::newRow("missing") << QStringLiteral("missing") << int(ChmFile::Error::NotFound);
    QTest::newRow("folder") << QStringLiteral("folder") << int(ChmFile::Error::NotAFile);
    QTest::newRow("no permission") << QStringLiteral("unreadable") << int(ChmFile::Error::NotReadable);
    QTest::newRow("empty") << QStringLiteral("empty") << int(ChmFile::Error::NotHelpFile);
    QTest::newRow("text") << QStringLiteral("text") << int(ChmFile::Error::NotHelpFile);
    QTest::newRow("cut short") << QStringLiteral("truncated") << int(ChmFile::Error::Damaged);
}

void TestHelpFiles::unusableFiles()
{
    QFETCH(QString, kind);
    QFETCH(int, error);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Kalvento_e.chm"));
    QFile real(helpFile("Kalvento_e.chm"));
    QVERIFY(real.open(QIODevice::ReadOnly));
    const QByteArray whole = real.readAll();

    QFile out(path);
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Kalvento_e.chm")));
    } else if (kind != QLatin1String("missing")) {
        QVERIFY(out.open(QIODevice::WriteOnly));
        if (kind == QLatin1String("text"))
            out.write(QByteArray("<html><body>not compiled</body></html>\n").repeated(50));
        else if (kind == QLatin1String("truncated"))
            out.write(whole.left(whole.size() / 3));
        else if (kind == QLatin1String("unreadable"))
            out.write(whole);
        out.close();
    }
    if (kind == QLatin1String("unreadable")) {
        QVERIFY(out.setPermissions(QFileDevice::WriteOwner));
        QFile probe(path);
        if (probe.open(QIODevice::ReadOnly))
            QSKIP("this user reads files without read permission");
    }

    ChmFile chm;
    QVERIFY(!chm.open(path));
    QCOMPARE(int(chm.error()), error);
    QVERIFY(!chm.isOpen());
    QCOMPARE(chm.pageForTopic(1000), QString());
    QVERIFY(!chm.read(QStringLiteral("/index.html")));
}

QTEST_GUILESS_MAIN(TestHelpFiles)
#include "tst_helpfiles.moc"
