// The version list rules: the program's line, its fields, the version comparison and the texts.
#include "update/Installer.h"
#include "update/VersionCheck.h"
#include "update/VersionList.h"

#include <QTest>

namespace {

const QString kNul = QString(QChar(0));
const QString kName = QStringLiteral("Kalvento");

QString crlf(const QString& s)
{
    return QString(s).replace(QLatin1String("|"), QLatin1String("\r\n"));
}

} // namespace

class TestVersionList : public QObject
{
    Q_OBJECT

private slots:
    void splitsFields_data();
    void splitsFields();
    void currentVersion_data();
    void currentVersion();
    void compares_data();
    void compares();
    void readsProgramLine_data();
    void readsProgramLine();
    void evaluatesDownloadResult_data();
    void evaluatesDownloadResult();
    void latestVersionText_data();
    void latestVersionText();
    void resultTexts_data();
    void resultTexts();
    void displayName_data();
    void displayName();
    void fileUrlStaysBelowBase_data();
    void fileUrlStaysBelowBase();
};

void TestVersionList::splitsFields_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("plain") << "a,b,c" << QStringList {"a", "b", "c"};
    QTest::newRow("empty field is NUL") << "a,,c" << QStringList {"a", kNul, "c"};
    QTest::newRow("two empty fields") << "a,,,d" << QStringList {"a", kNul, kNul, "d"};
    QTest::newRow("empty last field dropped") << "a,b," << QStringList {"a", "b"};
    QTest::newRow("empty before last dropped") << "a,," << QStringList {"a", kNul};
    QTest::newRow("leading empty field") << ",b" << QStringList {kNul, "b"};
    QTest::newRow("one field") << "a" << QStringList {"a"};
    QTest::newRow("nothing") << "" << QStringList {};
    QTest::newRow("blanks kept") << " a , b" << QStringList {" a ", " b"};
}

void TestVersionList::splitsFields()
{
    QFETCH(QString, line);
    QFETCH(QStringList, fields);
    QCOMPARE(SplitVersionFields(line), fields);
}

void TestVersionList::currentVersion_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("letter");
    QTest::newRow("english") << "version 2.21c"
                             << "221"
                             << "c";
    QTest::newRow("dutch") << "versie 2.21c"
                           << "221"
                           << "c";
    QTest::newRow("ends in a digit") << "version 2.21"
                                     << "221"
                                     << "";
    QTest::newRow("upper-case letter is none") << "version 2.21C"
                                               << "221"
                                               << "";
    QTest::newRow("second dot kept") << "version 2.2.1b"
                                     << "22.1"
                                     << "b";
}

void TestVersionList::currentVersion()
{
    QFETCH(QString, text);
    QFETCH(QString, digits);
    QFETCH(QString, letter);
    const CurrentVersion v = CurrentVersionOf(text);
    QCOMPARE(v.digits, digits);
    QCOMPARE(v.letter, letter);
}

void TestVersionList::compares_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("letter");
    QTest::addColumn<int>("code");
    QTest::newRow("same version") << "version 2.21c"
                                  << "221"
                                  << "c" << 0;
    QTest::newRow("later letter") << "version 2.21c"
                                  << "221"
                                  << "d" << 4;
    QTest::newRow("earlier letter") << "version 2.21c"
                                    << "221"
                                    << "b" << 0;
    QTest::newRow("higher digits, earlier letter") << "version 2.21c"
                                                   << "230"
                                                   << "a" << 4;
    QTest::newRow("lower digits, later letter") << "version 2.21c"
                                                << "220"
                                                << "z" << 0;
    QTest::newRow("no current letter, any letter") << "version 2.21"
                                                   << "221"
                                                   << "a" << 4;
    QTest::newRow("no current letter, empty field") << "version 2.21"
                                                    << "221" << kNul << 4;
    QTest::newRow("empty field below a letter") << "version 2.21c"
                                                << "221" << kNul << 0;
    QTest::newRow("digits compare as texts") << "version 2.21c"
                                             << "1000"
                                             << "z" << 0;
    QTest::newRow("prefix is smaller") << "version 2.21c"
                                       << "22"
                                       << "z" << 0;
    QTest::newRow("longer with prefix is greater") << "version 2.21c"
                                                   << "2210"
                                                   << "a" << 4;
}

void TestVersionList::compares()
{
    QFETCH(QString, current);
    QFETCH(QString, digits);
    QFETCH(QString, letter);
    QFETCH(int, code);
    QCOMPARE(CompareVersions(CurrentVersionOf(current), digits, letter), code);
}

void TestVersionList::readsProgramLine_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("downloadName");
    QTest::addColumn<QString>("latestDigits");
    QTest::addColumn<QString>("letter");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("digest");

    QTest::newRow("middle line") << crlf("Agenda,agenda1.exe,a,1,0|Kalvento,kalvento230a.exe,b,300,ABCD,nl,en|") << true
                                 << "kalvento230a.exe"
                                 << "230"
                                 << "b" << 300 << "ABCD";
    QTest::newRow("first occurrence inside another line")
        << crlf("Agenda,a.exe,a,1,0,see Kalvento,kalvento300.exe,d,5,0|Kalvento,kalvento221.exe,c,9,0|") << true
        << "kalvento300.exe"
        << "300"
        << "d" << 5 << "0";
    QTest::newRow("comma in the name shifts the fields") << crlf("Kalvento,kal2,3.1.exe,a,7,0|") << false << ""
                                                         << ""
                                                         << "" << 0 << "";
    QTest::newRow("name without dot") << crlf("Kalvento,kalvento231,a,7,0|") << true << "kalvento231"
                                      << "231"
                                      << "a" << 7 << "0";
    QTest::newRow("empty letter field") << crlf("Kalvento,kalvento231.exe,,7,0|") << true << "kalvento231.exe"
                                        << "231" << kNul << 7 << "0";
    QTest::newRow("empty digest field") << crlf("Kalvento,kalvento231.exe,a,7,,x,y|") << true << "kalvento231.exe"
                                        << "231"
                                        << "a" << 7 << "";
    QTest::newRow("line feed only") << "Kalvento,kalvento231.exe,a,7,0\n"
                                    << false << ""
                                    << ""
                                    << "" << 0 << "";
    QTest::newRow("no line end") << "Kalvento,kalvento231.exe,a,7,0" << false << ""
                                 << ""
                                 << "" << 0 << "";
    QTest::newRow("four fields") << crlf("Kalvento,kalvento231.exe,a,7|") << false << ""
                                 << ""
                                 << "" << 0 << "";
    QTest::newRow("size not a number") << crlf("Kalvento,kalvento231.exe,a,7k,0|") << false << ""
                                       << ""
                                       << "" << 0 << "";
    QTest::newRow("missing") << crlf("Agenda,agenda1.exe,a,1,0|") << false << ""
                             << ""
                             << "" << 0 << "";
    QTest::newRow("name at the end") << "Agenda,agenda1.exe,a,1,0\r\nKalvento," << false << ""
                                     << ""
                                     << "" << 0 << "";
    QTest::newRow("name without comma") << crlf("Kalvento kalvento231.exe,a,7,0|") << false << ""
                                        << ""
                                        << "" << 0 << "";
    QTest::newRow("letter case of the name counts") << crlf("kalvento,kalvento231.exe,a,7,0|") << false << ""
                                                    << ""
                                                    << "" << 0 << "";
    QTest::newRow("folder in download name") << crlf("Kalvento,../kalvento231.exe,a,7,0|") << false << ""
                                             << ""
                                             << "" << 0 << "";
    QTest::newRow("backslash in download name") << crlf("Kalvento,..\\kalvento231.exe,a,7,0|") << false << ""
                                                << ""
                                                << "" << 0 << "";
    QTest::newRow("dot-dot download name") << crlf("Kalvento,..,a,7,0|") << false << ""
                                           << ""
                                           << "" << 0 << "";
    QTest::newRow("empty download name") << crlf("Kalvento,,a,7,0|") << false << ""
                                         << ""
                                         << "" << 0 << "";
}

void TestVersionList::readsProgramLine()
{
    QFETCH(QString, list);
    QFETCH(bool, found);
    QFETCH(QString, downloadName);
    QFETCH(QString, latestDigits);
    QFETCH(QString, letter);
    QFETCH(int, size);
    QFETCH(QString, digest);

    VersionEntry entry;
    QCOMPARE(ReadProgramEntry(list, kName, entry), found);
    if (!found)
        return;
    QCOMPARE(entry.downloadName, downloadName);
    QCOMPARE(entry.latestDigits, latestDigits);
    QCOMPARE(entry.latestLetter, letter);
    QCOMPARE(entry.installerSize, size);
    QCOMPARE(entry.digest, digest);
}

void TestVersionList::evaluatesDownloadResult_data()
{
    QTest::addColumn<QString>("downloaded");
    QTest::addColumn<int>("code");
    QTest::newRow("no reaction") << "1" << 1;
    QTest::newRow("too small") << "2" << 2;
    QTest::newRow("missing line") << crlf("Agenda,agenda1.exe,a,1,0,padding padding padding padding|") << 3;
    QTest::newRow("same version") << crlf("Kalvento,kalvento221.exe,c,9,0,padding padding padding|") << 0;
    QTest::newRow("newer version") << crlf("Kalvento,kalvento221.exe,d,9,0,padding padding padding|") << 4;
}

void TestVersionList::evaluatesDownloadResult()
{
    QFETCH(QString, downloaded);
    QFETCH(int, code);
    VersionEntry entry;
    QCOMPARE(EvaluateVersionList(downloaded, kName, QStringLiteral("version 2.21c"), entry), code);
}

void TestVersionList::latestVersionText_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("letter");
    QTest::addColumn<QString>("text");
    QTest::newRow("230a") << "230"
                          << "a"
                          << "2.30a";
    QTest::newRow("no letter") << "221"
                               << ""
                               << "2.21";
    QTest::newRow("empty letter field shows none") << "221" << kNul << "2.21";
    QTest::newRow("short digits") << "3"
                                  << "b"
                                  << "3.b";
}

void TestVersionList::latestVersionText()
{
    QFETCH(QString, digits);
    QFETCH(QString, letter);
    QFETCH(QString, text);
    QCOMPARE(LatestVersionText(digits, letter), text);
}

void TestVersionList::resultTexts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("dutch");
    QTest::addColumn<QStringList>("lines");
    const QString v = QStringLiteral("version 2.21c");
    QTest::newRow("0 en") << 0 << false
                          << QStringList {"No Update is needed,", "you are using the latest version.",
                                 "Your current version is version 2.21c."};
    QTest::newRow("0 nl") << 0 << true
                          << QStringList {"Een Update is niet nodig,", "u heeft de nieuwste versie.",
                                 "Uw huidige versie is version 2.21c."};
    QTest::newRow("1 en") << 1 << false << QStringList {"No reaction from Server"};
    QTest::newRow("1 nl") << 1 << true << QStringList {"De server reageert niet"};
    QTest::newRow("2 en") << 2 << false << QStringList {"File not downloaded correctly"};
    QTest::newRow("2 nl") << 2 << true << QStringList {"Het bestand is te klein"};
    QTest::newRow("3 en") << 3 << false << QStringList {"Program Name not found"};
    QTest::newRow("3 nl") << 3 << true << QStringList {"Programma-naam niet gevonden"};
    QTest::newRow("4 en") << 4 << false << QStringList {"Update is advised"};
    QTest::newRow("4 nl") << 4 << true << QStringList {"Een Update wordt aanbevolen"};
    QTest::newRow("5 en") << 5 << false << QStringList {"Ping to update.example gives Time-out"};
    QTest::newRow("5 nl") << 5 << true << QStringList {"Ping naar update.example geeft Time-out"};
}

void TestVersionList::resultTexts()
{
    QFETCH(int, code);
    QFETCH(bool, dutch);
    QFETCH(QStringList, lines);
    QCOMPARE(ResultLines(code, dutch ? Language::Dutch : Language::English, QStringLiteral("version 2.21c"),
                 QStringLiteral("update.example")),
        lines);
}

void TestVersionList::displayName_data()
{
    QTest::addColumn<QString>("downloadName");
    QTest::addColumn<QString>("shown");
    QTest::newRow("first letter") << "kalvento230a.exe"
                                  << "Kalventoa";
    QTest::newRow("digits removed") << "kalvento2.30.exe"
                                    << "Kalvento";
    QTest::newRow("maker prefix") << "kvagenda105.exe"
                                  << "kvAgenda";
    QTest::newRow("prefix only") << "kv"
                                 << "kv";
    QTest::newRow("already upper") << "Notes3.exe"
                                   << "Notes";
}

void TestVersionList::displayName()
{
    QFETCH(QString, downloadName);
    QFETCH(QString, shown);
    QCOMPARE(Installer::displayName(downloadName), shown);
}

void TestVersionList::fileUrlStaysBelowBase_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("url");
    QTest::newRow("plain") << "kalvento230a.exe"
                           << "https://host.example/dl/kalvento230a.exe";
    QTest::newRow("scheme-like name") << "http:evil"
                                      << "https://host.example/dl/http%3Aevil";
    QTest::newRow("query-like name") << "a?b#c"
                                     << "https://host.example/dl/a%3Fb%23c";
}

void TestVersionList::fileUrlStaysBelowBase()
{
    QFETCH(QString, name);
    QFETCH(QString, url);
    QCOMPARE(FileUrl(QStringLiteral("https://host.example/dl/"), name).toString(QUrl::FullyEncoded), url);
}

QTEST_GUILESS_MAIN(TestVersionList)
#include "tst_versionlist.moc"
