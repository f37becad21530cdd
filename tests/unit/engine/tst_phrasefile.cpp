// Loading and saving the phrase table file.
#include "engine/PhraseFile.h"

#include <QTest>

namespace {

QByteArray lines(std::initializer_list<const char*> list)
{
    QByteArray out;
    for (const char* l : list)
        out += QByteArray(l) + "\r\n";
    return out;
}

} // namespace

class TestPhraseFile : public QObject
{
    Q_OBJECT

private slots:
    void noFile_data()
    {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("first");
        QTest::newRow("English") << Language::English << "#Period ";
        QTest::newRow("Dutch") << Language::Dutch << "#Periode ";
    }
    void noFile()
    {
        QFETCH(Language, language);
        QFETCH(QString, first);
        PhraseTable table(language);
        QVERIFY(PhraseFile::LoadPhraseTable({}, table));
        QCOMPARE(table.slotTokens(), PhraseTable::defaultOrder(language));
        QCOMPARE(table.slot(0), first);
        QCOMPARE(table.word(PhraseTable::Text1), QStringLiteral("("));
        QCOMPARE(table.word(PhraseTable::Text2), QStringLiteral(")"));
        QCOMPARE(table.word(PhraseTable::Text3), QStringLiteral("-"));
        QCOMPARE(table.word(PhraseTable::DayBeforeYesterday), QStringLiteral("the day before yesterday"));
        QCOMPARE(table.word(PhraseTable::NoAlerts), QStringLiteral("No Alerts"));
        QCOMPARE(table.word(PhraseTable::Nine), QStringLiteral("nine"));
    }

    void onlyTranslationSection()
    {
        PhraseTable table(Language::Dutch);
        const QByteArray file = lines({"[Translation]", "In=over", "Today=vandaag", "Text1=<", "Text3=*"});
        QVERIFY(PhraseFile::LoadPhraseTable(file, table));
        QCOMPARE(table.word(PhraseTable::In), QStringLiteral("over"));
        QCOMPARE(table.word(PhraseTable::Today), QStringLiteral("vandaag"));
        QCOMPARE(table.word(PhraseTable::Text1), QStringLiteral("("));
        QCOMPARE(table.word(PhraseTable::Text3), QStringLiteral("-"));
        QCOMPARE(table.slotTokens(), PhraseTable::defaultOrder(Language::Dutch));
    }

    void placeholdersOfEitherLanguage_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("noOrder");
        QTest::newRow("Dutch placeholders in an English table") << lines(
            {"[Order]", "Text1=Tekst1", "Text2=Tekst2", "Text3=Tekst3", "Text4=Tekst4", "Text5=Tekst5", "Text6=Tekst6"})
                                                                << true;
        QTest::newRow("mixed placeholders") << lines({"[Order]", "Text2=Tekst2 ", "Text5=Text5"}) << true;
        QTest::newRow("placeholder in the wrong slot") << lines({"[Order]", "Text1=Text2"}) << false;
        QTest::newRow("one slot chosen") << lines({"[Order]", "Text3=#Date"}) << false;
    }
    void placeholdersOfEitherLanguage()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, noOrder);
        PhraseTable table(Language::English);
        QCOMPARE(PhraseFile::LoadPhraseTable(file, table), noOrder);
        if (noOrder)
            QCOMPARE(table.slotTokens(), PhraseTable::defaultOrder(Language::English));
    }

    void partialOrderKeepsPlaceholders()
    {
        PhraseTable table(Language::Dutch);
        QVERIFY(!PhraseFile::LoadPhraseTable(lines({"[Order]", "Text3=#Datum"}), table));
        QCOMPARE(table.slot(0), QStringLiteral("Tekst1 "));
        QCOMPARE(table.slot(2), QStringLiteral("#Datum "));
        QCOMPARE(table.slot(5), QStringLiteral("Tekst6 "));
        QCOMPARE(table.word(PhraseTable::Text1), QStringLiteral("Text1"));
    }

    void orderWithoutTrailingSpaceAndKeysInAnyCase()
    {
        const QByteArray file = lines({"; edited by hand", "[order]", "TEXT1=#Message", "text2 = #Period   ",
            "Text3=#Date", "Text4=-", "Text5=#Text1", "Text6=#Text2", "", "[TRANSLATION]",
            "the day before yesterday=eergisteren", "no alerts = \"Niets te melden \""});
        PhraseTable table(Language::English);
        QVERIFY(!PhraseFile::LoadPhraseTable(file, table));
        const std::array<QString, 6> expected = {QStringLiteral("#Message "), QStringLiteral("#Period "),
            QStringLiteral("#Date "), QStringLiteral("- "), QStringLiteral("#Text1 "), QStringLiteral("#Text2 ")};
        QCOMPARE(table.slotTokens(), expected);
        QCOMPARE(table.word(PhraseTable::DayBeforeYesterday), QStringLiteral("eergisteren"));
        QCOMPARE(table.word(PhraseTable::NoAlerts), QStringLiteral("Niets te melden "));
        QCOMPARE(table.word(PhraseTable::Text1), QStringLiteral("Text1"));
    }

    void freshFileHoldsBothSectionsInOrder()
    {
        PhraseTable table(Language::English);
        QVERIFY(PhraseFile::LoadPhraseTable({}, table));
        const QByteArray expected = lines({"[Order]", "Text1=#Period ", "Text2=#Text1 ", "Text3=#Date ",
            "Text4=#Text2 ", "Text5=#Message ", "Text6=- ", "[Translation]", "In=in",
            "The day before yesterday=the day before yesterday", "Yesterday=yesterday", "Today=today",
            "Tomorrow=tomorrow", "The day after tomorrow=the day after tomorrow", "Ago=ago", "Days=days", "Text1=(",
            "Text2=)", "Text3=-", "No Alerts=No Alerts", "One=one", "Two=two", "Three=three", "Four=four", "Five=five",
            "Six=six", "Seven=seven", "Eight=eight", "Nine=nine"});
        QCOMPARE(PhraseFile::SavePhraseTable({}, table), expected);
    }

    void saveInPlaceKeepsForeignLines()
    {
        const QByteArray existing = lines({"; my words", "[Other]", "Text1=keep me", "", "[ORDER]", "text1=#Date ",
            "Comment without equals", "", "[Translation]", "Days=dagen", "Extra=mine", "[Tail]", "x=1"});
        PhraseTable table(Language::English);
        QVERIFY(!PhraseFile::LoadPhraseTable(existing, table));
        table.setSlot(0, QStringLiteral("#Message "));
        const QString saved = QString::fromLatin1(PhraseFile::SavePhraseTable(existing, table));
        const QStringList out = saved.split(QStringLiteral("\r\n"));
        QCOMPARE(out.mid(0, 4), (QStringList {"; my words", "[Other]", "Text1=keep me", ""}));
        QCOMPARE(out.mid(4, 9),
            (QStringList {"[ORDER]", "Text1=#Message ", "Comment without equals", "Text2=Text2 ", "Text3=Text3 ",
                "Text4=Text4 ", "Text5=Text5 ", "Text6=Text6 ", ""}));
        QCOMPARE(out.at(13), QStringLiteral("[Translation]"));
        QCOMPARE(out.at(14), QStringLiteral("Days=dagen"));
        QCOMPARE(out.at(15), QStringLiteral("Extra=mine"));
        QCOMPARE(out.at(16), QStringLiteral("In=in"));
        QCOMPARE(out.at(out.size() - 4), QStringLiteral("Nine=nine"));
        QCOMPARE(out.mid(out.size() - 3), (QStringList {"[Tail]", "x=1", ""}));

        PhraseTable again(Language::English);
        QVERIFY(!PhraseFile::LoadPhraseTable(saved.toLatin1(), again));
        QCOMPARE(again.slotTokens(), table.slotTokens());
        for (int w = 0; w < PhraseTable::WordCount; ++w)
            QCOMPARE(again.word(PhraseTable::Word(w)), table.word(PhraseTable::Word(w)));
    }

    void windows1252Bytes()
    {
        PhraseTable table(Language::Dutch);
        QVERIFY(!PhraseFile::LoadPhraseTable(
            lines({"[Order]", "Text1=#Periode", "[Translation]", "Days=d\xe9\x80"}), table));
        QCOMPARE(table.word(PhraseTable::Days), QString::fromUtf8("d\u00e9\u20ac"));
        table.setWord(PhraseTable::Ago, QString::fromUtf8("\u00e0 \u0152"));
        const QByteArray saved = PhraseFile::SavePhraseTable({}, table);
        QVERIFY(saved.contains("Days=d\xe9\x80\r\n"));
        QVERIFY(saved.contains("Ago=\xe0 \x8c\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestPhraseFile)
#include "tst_phrasefile.moc"
