// Sentences of due events, the sentence buffer and its delivery.
#include "engine/PhraseFile.h"
#include "engine/SentenceBuilder.h"
#include "platform/UserError.h"
#include "support/Fakes.h"
#include "support/TestSupport.h"

#include <QTest>

using TestSupport::at;

class TestSentenceBuilder : public QObject
{
    Q_OBJECT

private:
    LocaleDates m_locale = TestSupport::englishDates(QStringLiteral("dd-MM-yyyy"));
    PhraseTable m_phrases {Language::English};
    SentenceBuilder m_builder {m_phrases, m_locale};

    void setSlots(const QStringList& tokens)
    {
        std::array<QString, PhraseTable::kSlots> s;
        for (int i = 0; i < PhraseTable::kSlots; ++i)
            s[i] = tokens.value(i, QStringLiteral("- "));
        m_phrases.setSlots(s);
    }
    QByteArray onlyLine()
    {
        if (m_builder.buffer().size() != 1)
            return "lines: " + QByteArray::number(qulonglong(m_builder.buffer().size()));
        return m_builder.buffer().front();
    }

private slots:
    void init()
    {
        m_phrases = PhraseTable(Language::English);
        PhraseFile::LoadPhraseTable({}, m_phrases);
        m_builder.setShortDate(false);
        m_builder.setCustomColour(false);
        m_builder.setNow(at(2026, 12, 7, 9, 30)); // a Monday
        m_builder.setMode(SentenceBuilder::Mode::Display);
        m_builder.setPreviewSink(nullptr);
        m_builder.clearBuffer();
    }

    void periodText_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<bool>("has");
        QTest::addColumn<QString>("text");
        QTest::newRow("-101") << -101 << false << "";
        QTest::newRow("-100") << -100 << true << "100 days ago";
        QTest::newRow("-11") << -11 << true << "11 days ago";
        QTest::newRow("-10") << -10 << true << "10 days ago";
        QTest::newRow("-3") << -3 << true << "three days ago";
        QTest::newRow("-2") << -2 << true << "the day before yesterday";
        QTest::newRow("-1") << -1 << true << "yesterday";
        QTest::newRow("0") << 0 << true << "today";
        QTest::newRow("+1") << 1 << true << "tomorrow";
        QTest::newRow("+2") << 2 << true << "the day after tomorrow";
        QTest::newRow("+3") << 3 << true << "in three days";
        QTest::newRow("+9") << 9 << true << "in nine days";
        QTest::newRow("+10") << 10 << true << "in 10 days";
        QTest::newRow("+11") << 11 << true << "in 11 days";
        QTest::newRow("+365") << 365 << true << "in 365 days";
        QTest::newRow("+366") << 366 << false << "";
    }
    void periodText()
    {
        QFETCH(int, offset);
        QFETCH(bool, has);
        QFETCH(QString, text);
        QString out = QStringLiteral("stale");
        QCOMPARE(m_builder.periodText(offset, out), has);
        QCOMPARE(out, text);
    }

    void numberWord()
    {
        m_phrases.setWord(PhraseTable::Today, QStringLiteral("nu"));
        QCOMPARE(m_builder.NumberWord(0), QStringLiteral("nu"));
        QCOMPARE(m_builder.NumberWord(1), QStringLiteral("one"));
        QCOMPARE(m_builder.NumberWord(9), QStringLiteral("nine"));
        QCOMPARE(m_builder.NumberWord(10), QStringLiteral("10"));
        QCOMPARE(m_builder.NumberWord(-4), QStringLiteral("-4"));
    }

    void workedExample()
    {
        m_builder.BuildAlertLine(11, QStringLiteral("pay taxes"), QStringLiteral("    FF"));
        QCOMPARE(onlyLine(), QByteArray("0011008000Tomorrow ( Tue 8 Dec 2026 ) pay taxes "));
        m_builder.BuildAlertLine(6, QStringLiteral("x"), QString());
        QVERIFY(m_builder.buffer().back().startsWith("0006FF0000Four days ago ( Thu 3 Dec 2026 ) "));
        m_builder.BuildAlertLine(22, QStringLiteral("x"), QString());
        QVERIFY(m_builder.buffer().back().startsWith("0022008000In 12 days ( Sat 19 Dec 2026 ) "));
        m_builder.BuildAlertLine(10, QStringLiteral("x"), QString());
        QCOMPARE(m_builder.buffer().back(), QByteArray("00100000FFToday ( Mon 7 Dec 2026 ) x "));
    }

    void sentence_data()
    {
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<int>("dayCode");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("sentence");
        const QStringList order = {"#Period ", "#Text1 ", "#Date ", "#Text2 ", "#Message ", "- "};
        QTest::newRow("empty message keeps its space")
            << order << 11 << "" << QByteArray("Tomorrow ( Tue 8 Dec 2026 )  ");
        QTest::newRow("message first is capitalised")
            << QStringList {"#Message ", "#Period "} << 10 << "pay" << QByteArray("Pay today ");
        QTest::newRow("accented first letter unchanged")
            << QStringList {"#Message "} << 10 << QString::fromUtf8("\u00e9t\u00e9") << QByteArray("\xe9t\xe9 ");
        QTest::newRow("digit first unchanged")
            << QStringList {"#Message "} << 10 << "3 pills" << QByteArray("3 pills ");
        QTest::newRow("Dutch tokens understood") << QStringList {"#Bericht ", "#Tekst3 ", "#Periode ", "#Datum "} << 9
                                                 << "m" << QByteArray("M - yesterday Sun 6 Dec 2026 ");
        QTest::newRow("placeholders and tokens without space add nothing") << QStringList {"Text1 ", "#Message",
            "#Period ", "Tekst4 ", "#text3 "} << 10 << "m" << QByteArray("Today ");
        QTest::newRow("period beyond +365 adds no space")
            << QStringList {"#Period ", "#Message "} << 376 << "m" << QByteArray("M ");
        QTest::newRow("period below -100 adds no space")
            << QStringList {"#Period ", "#Message "} << -91 << "m" << QByteArray("M ");
        QTest::newRow("empty words still add their space")
            << QStringList {"#Text3 ", "#Text3 ", "#Message "} << 10 << "" << QByteArray("- -  ");
        QTest::newRow("Windows-1252 message")
            << QStringList {"#Message "} << 10 << QString::fromUtf8("\u20ac 5, \u4e00") << QByteArray("\x80 5, ? ");
    }
    void sentence()
    {
        QFETCH(QStringList, order);
        QFETCH(int, dayCode);
        QFETCH(QString, message);
        QFETCH(QByteArray, sentence);
        setSlots(order);
        m_builder.BuildAlertLine(dayCode, message, QString());
        QCOMPARE(onlyLine().mid(10), sentence);
    }

    void emptySentenceAddsNoLine()
    {
        setSlots({"- ", "- ", "- ", "- ", "- ", "- "});
        m_builder.BuildAlertLine(10, QStringLiteral("m"), QString());
        m_builder.setMode(SentenceBuilder::Mode::Preview);
        TestSupport::RecordingMemo preview;
        m_builder.setPreviewSink(&preview);
        m_builder.BuildAlertLine(10, QStringLiteral("m"), QString());
        QVERIFY(m_builder.buffer().empty());
        QCOMPARE(preview.alertLineCount(), 0);
    }

    void orderCodeAndColourField_data()
    {
        QTest::addColumn<int>("dayCode");
        QTest::addColumn<bool>("custom");
        QTest::addColumn<QString>("colourText");
        QTest::addColumn<QByteArray>("prefix");
        QTest::newRow("past") << 7 << false << "    FF" << QByteArray("0007FF0000");
        QTest::newRow("today") << 10 << false << "" << QByteArray("00100000FF");
        QTest::newRow("coming") << 41 << false << "" << QByteArray("0041008000");
        QTest::newRow("custom red") << 7 << true << "    FF" << QByteArray("0007    FF");
        QTest::newRow("custom empty is black") << 10 << true << "" << QByteArray("0010     0");
        QTest::newRow("custom re-aligned") << 12 << true << "ab" << QByteArray("0012    AB");
        QTest::newRow("custom white") << 12 << true << "FFFFFF" << QByteArray("0012FFFFFF");
        QTest::newRow("custom beyond 24 bits") << 12 << true << "1000001" << QByteArray("0012     1");
        QTest::newRow("offset -11") << -1 << false << "" << QByteArray("00-1FF0000");
        QTest::newRow("offset -20") << -10 << false << "" << QByteArray("0-10FF0000");
        QTest::newRow("long code cut") << 12345 << false << "" << QByteArray("1234008000");
    }
    void orderCodeAndColourField()
    {
        QFETCH(int, dayCode);
        QFETCH(bool, custom);
        QFETCH(QString, colourText);
        QFETCH(QByteArray, prefix);
        m_builder.setCustomColour(custom);
        m_builder.BuildAlertLine(dayCode, QStringLiteral("m"), colourText);
        QCOMPARE(onlyLine().left(10), prefix);
    }

    void badCustomColourThrows()
    {
        m_builder.setCustomColour(true);
        QVERIFY_THROWS_EXCEPTION(UserError, m_builder.BuildAlertLine(10, QStringLiteral("m"), QStringLiteral("  xyz")));
        m_builder.setCustomColour(false);
        m_builder.BuildAlertLine(10, QStringLiteral("m"), QStringLiteral("  xyz"));
        QCOMPARE(m_builder.buffer().size(), size_t(1));
    }

    void deliverSorts_data()
    {
        QTest::addColumn<bool>("custom");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<quint32>>("colours");
        QTest::newRow("fixed colours: by day, then sentence")
            << false
            << QStringList {"Three days ago ( Fri 4 Dec 2026 ) old ", "Today ( Mon 7 Dec 2026 ) a ",
                   "Today ( Mon 7 Dec 2026 ) b ", "In three days ( Thu 10 Dec 2026 ) new "}
            << QList<quint32> {0xFF0000, 0xFF, 0xFF, 0x8000};
        QTest::newRow("custom colours: by day, then colour field")
            << true
            << QStringList {"Three days ago ( Fri 4 Dec 2026 ) old ", "Today ( Mon 7 Dec 2026 ) b ",
                   "Today ( Mon 7 Dec 2026 ) a ", "In three days ( Thu 10 Dec 2026 ) new "}
            << QList<quint32> {0, 0xFF, 0xFF0000, 0};
    }
    void deliverSorts()
    {
        QFETCH(bool, custom);
        QFETCH(QStringList, texts);
        QFETCH(QList<quint32>, colours);
        m_builder.setCustomColour(custom);
        m_builder.BuildAlertLine(13, QStringLiteral("new"), QString());
        m_builder.BuildAlertLine(10, QStringLiteral("a"), QStringLiteral("FF0000"));
        m_builder.BuildAlertLine(10, QStringLiteral("b"), QStringLiteral("    FF"));
        m_builder.BuildAlertLine(7, QStringLiteral("old"), QStringLiteral("     0"));
        TestSupport::RecordingMemo memo;
        memo.appendAlertLine(QStringLiteral("previous"), 1);
        m_builder.DeliverAlertLines(memo);
        QCOMPARE(memo.texts(), texts);
        QList<quint32> got;
        for (const auto& l : memo.lines)
            got.append(l.colour);
        QCOMPARE(got, colours);
        QCOMPARE(memo.caretMoves, 1);
    }

    // Days further back than ten days ago (missed days) go in the order of their days too, before the others.
    void daysLongAgoInTheirOrder()
    {
        for (const int offset : {-11, 0, -100, -10, -20, -19, 2, -99, -3, -101, -110})
            m_builder.BuildAlertLine(offset + 10, QStringLiteral("m%1").arg(offset), QString());
        TestSupport::RecordingMemo memo;
        m_builder.DeliverAlertLines(memo);
        QCOMPARE(memo.texts(),
            (QStringList {"( Wed 19 Aug 2026 ) m-110 ", "( Fri 28 Aug 2026 ) m-101 ",
                "100 days ago ( Sat 29 Aug 2026 ) m-100 ", "99 days ago ( Sun 30 Aug 2026 ) m-99 ",
                "20 days ago ( Tue 17 Nov 2026 ) m-20 ", "19 days ago ( Wed 18 Nov 2026 ) m-19 ",
                "11 days ago ( Thu 26 Nov 2026 ) m-11 ", "10 days ago ( Fri 27 Nov 2026 ) m-10 ",
                "Three days ago ( Fri 4 Dec 2026 ) m-3 ", "Today ( Mon 7 Dec 2026 ) m0 ",
                "The day after tomorrow ( Wed 9 Dec 2026 ) m2 "}));
    }

    // The delivery's sort must agree with a plain sort of the byte lines, whatever the lines share.
    void deliverOrderIsPlainByteOrder_data()
    {
        QTest::addColumn<bool>("custom");
        QTest::addColumn<bool>("messageFirst");
        QTest::addColumn<int>("far");
        QTest::newRow("fixed colours") << false << false << 500;
        QTest::newRow("custom colours") << true << false << 500;
        QTest::newRow("message first") << false << true << 500;
        // Day codes of five digits keep four: different days share an order code.
        QTest::newRow("order codes cut to four") << false << false << 10000;
    }
    void deliverOrderIsPlainByteOrder()
    {
        QFETCH(bool, custom);
        QFETCH(bool, messageFirst);
        QFETCH(int, far);
        if (messageFirst)
            setSlots({"#Message ", "#Period ", "#Date "});
        m_builder.setCustomColour(custom);
        const QStringList messages = {"", "a", "Birthday", "Birthday ", "Birthday Jan", "Birthday Jan", "Birthday Jane",
            "Birthday Jan and Piet", "birthday", QString(40, QLatin1Char('x')), QString(41, QLatin1Char('x')),
            QString(40, QLatin1Char('x')) + QLatin1Char('y'), QString::fromUtf8("€"), QString(QChar(0)) + "z", "z"};
        const QStringList colours = {"", "    FF", "FF0000", "  8000", "     0"};
        quint32 seed = 7;
        const auto next = [&seed](quint32 n) {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 8) % n;
        };
        for (int i = 0; i < 600; ++i) {
            if (i == 300) // a second set of words halfway: same days, different starts
                m_phrases.setWord(PhraseTable::Text1, QStringLiteral("(("));
            const int dayCode = int(next(5)) * 3 + (next(10) == 0 ? far + int(next(10)) : 0);
            m_builder.BuildAlertLine(
                dayCode, messages[int(next(quint32(messages.size())))], colours[int(next(quint32(colours.size())))]);
        }
        std::vector<QByteArray> expected = m_builder.buffer();
        std::sort(expected.begin(), expected.end());
        TestSupport::RecordingMemo memo;
        m_builder.DeliverAlertLines(memo);
        QVERIFY(m_builder.buffer() == expected);
        QCOMPARE(memo.alertLineCount(), 600);
        // Delivering again sorts the already sorted buffer to the same order.
        m_builder.DeliverAlertLines(memo);
        QVERIFY(m_builder.buffer() == expected);
    }

    void deliverCutsAt255AndDecodes()
    {
        setSlots({"#Message "});
        const QString euro = QString::fromUtf8("\u20ac");
        m_builder.BuildAlertLine(10, euro + QString(300, QLatin1Char('x')), QString());
        m_builder.BuildAlertLine(10, QString(253, QLatin1Char('y')), QString());
        TestSupport::RecordingMemo memo;
        m_builder.DeliverAlertLines(memo);
        QCOMPARE(memo.alertLineCount(), 2);
        // 'Y' sorts before the euro sign's byte 0x80.
        QCOMPARE(memo.lines[0].text, QStringLiteral("Y") + QString(252, QLatin1Char('y')) + QLatin1Char(' '));
        QCOMPARE(memo.lines[1].text, euro + QString(254, QLatin1Char('x')));
    }

    void deliverWithoutLinesOnlyMovesTheCaret()
    {
        TestSupport::RecordingMemo memo;
        memo.appendAlertLine(QStringLiteral("kept"), 0);
        m_builder.DeliverAlertLines(memo);
        m_builder.BuildAlertLine(10, QStringLiteral("m"), QString());
        m_builder.setMode(SentenceBuilder::Mode::Preview);
        m_builder.DeliverAlertLines(memo);
        QCOMPARE(memo.texts(), QStringList {"kept"});
        QCOMPARE(memo.caretMoves, 2);
    }

    void previewGoesToTheSampleBox()
    {
        TestSupport::RecordingMemo preview;
        m_builder.setPreviewSink(&preview);
        m_builder.setMode(SentenceBuilder::Mode::Preview);
        m_builder.setCustomColour(true);
        m_builder.BuildAlertLine(9, QStringLiteral("wash myself (yearly)"), QStringLiteral("0"));
        m_builder.setCustomColour(false);
        m_builder.BuildAlertLine(9, QStringLiteral("again"), QStringLiteral("0"));
        QVERIFY(m_builder.buffer().empty());
        QCOMPARE(preview.texts(),
            (QStringList {
                "Yesterday ( Sun 6 Dec 2026 ) wash myself (yearly) ", "Yesterday ( Sun 6 Dec 2026 ) again "}));
        QCOMPARE(preview.lines[0].colour, 0u);
        QCOMPARE(preview.lines[1].colour, 0xFF0000u);
    }

    void changesReachTheCachedPieces()
    {
        m_builder.BuildAlertLine(11, QStringLiteral("m"), QString());
        m_phrases.setWord(PhraseTable::Tomorrow, QStringLiteral("morgen"));
        m_phrases.setWord(PhraseTable::Text1, QStringLiteral("["));
        m_builder.BuildAlertLine(11, QStringLiteral("m"), QString());
        m_builder.setShortDate(true);
        m_builder.BuildAlertLine(11, QStringLiteral("m"), QString());
        m_builder.setNow(at(2027, 1, 31, 23, 59));
        m_builder.BuildAlertLine(11, QStringLiteral("m"), QString());
        m_phrases.setSlot(0, QStringLiteral("#Date "));
        m_builder.BuildAlertLine(11, QStringLiteral("m"), QString());
        QStringList got;
        for (const QByteArray& l : m_builder.buffer())
            got.append(QString::fromLatin1(l.mid(10)));
        QCOMPARE(got,
            (QStringList {"Tomorrow ( Tue 8 Dec 2026 ) m ", "Morgen [ Tue 8 Dec 2026 ) m ", "Morgen [ 08-12-2026 ) m ",
                "Morgen [ 01-02-2027 ) m ", "01-02-2027 [ 01-02-2027 ) m "}));
    }

    void formatAlertDate()
    {
        QCOMPARE(m_builder.FormatAlertDate(QDate(2026, 3, 1)), QStringLiteral("Sun 1 Mar 2026"));
        m_builder.setShortDate(true);
        QCOMPARE(m_builder.FormatAlertDate(QDate(2026, 3, 1)), QStringLiteral("01-03-2026"));
    }
};

QTEST_GUILESS_MAIN(TestSentenceBuilder)
#include "tst_sentencebuilder.moc"
