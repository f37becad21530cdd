// The Windows-1252 codec: every byte survives a round trip, other characters become '?'.
#include "platform/Win1252.h"

#include <QTest>

class TestWin1252 : public QObject
{
    Q_OBJECT

private slots:
    void allBytesRoundTrip();
    void knownCharacters_data();
    void knownCharacters();
    void outsideCharacters_data();
    void outsideCharacters();
    void utf8IsThatOfTheDecodedText_data();
    void utf8IsThatOfTheDecodedText();
};

void TestWin1252::allBytesRoundTrip()
{
    QByteArray bytes(256, Qt::Uninitialized);
    for (int i = 0; i < 256; ++i)
        bytes[i] = static_cast<char>(i);
    const QString text = Win1252::decode(bytes);
    QCOMPARE(text.size(), 256);
    QCOMPARE(Win1252::encode(text), bytes);
    // Every byte decodes to its own character.
    for (int i = 0; i < 256; ++i) {
        for (int j = i + 1; j < 256; ++j)
            QVERIFY2(text[i] != text[j], qPrintable(QStringLiteral("bytes %1 and %2").arg(i).arg(j)));
    }
}

void TestWin1252::knownCharacters_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("unicode");
    QTest::newRow("euro") << 0x80 << 0x20AC;
    QTest::newRow("unassigned 81") << 0x81 << 0x0081;
    QTest::newRow("unassigned 8D") << 0x8D << 0x008D;
    QTest::newRow("unassigned 8F") << 0x8F << 0x008F;
    QTest::newRow("unassigned 90") << 0x90 << 0x0090;
    QTest::newRow("unassigned 9D") << 0x9D << 0x009D;
    QTest::newRow("left double quote") << 0x93 << 0x201C;
    QTest::newRow("y diaeresis") << 0x9F << 0x0178;
    QTest::newRow("e acute") << 0xE9 << 0x00E9;
    QTest::newRow("nbsp") << 0xA0 << 0x00A0;
    QTest::newRow("ascii") << 0x41 << 0x0041;
    QTest::newRow("nul") << 0x00 << 0x0000;
}

void TestWin1252::knownCharacters()
{
    QFETCH(int, byte);
    QFETCH(int, unicode);
    QCOMPARE(Win1252::decodeChar(static_cast<unsigned char>(byte)).unicode(), unicode);
    QCOMPARE(static_cast<unsigned char>(Win1252::encodeChar(QChar(unicode))), static_cast<unsigned char>(byte));
}

void TestWin1252::outsideCharacters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("c1 control 0x80 is not the euro") << QString(QChar(0x0080)) << QByteArray("?");
    QTest::newRow("greek") << QStringLiteral("a\u03B1b") << QByteArray("a?b");
    QTest::newRow("cjk") << QStringLiteral("\u65E5") << QByteArray("?");
    QTest::newRow("surrogate pair is one character") << QStringLiteral("x\U0001F600y") << QByteArray("x?y");
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << QByteArray("?");
    QTest::newRow("empty") << QString() << QByteArray();
}

void TestWin1252::outsideCharacters()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(Win1252::encode(text), bytes);
}

void TestWin1252::utf8IsThatOfTheDecodedText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QByteArray all(256, Qt::Uninitialized);
    for (int i = 0; i < 256; ++i)
        all[i] = static_cast<char>(i);
    QTest::newRow("every byte") << all;
    QTest::newRow("ascii, longer than a word") << QByteArray("Tomorrow ( Tue 8 Dec 2026 ) pay taxes ");
    QTest::newRow("ascii, one word") << QByteArray("12345678");
    QTest::newRow("ascii, two words") << QByteArray("1234567812345678");
    QTest::newRow("high byte in an overlapping last word") << QByteArray("1234567812\xE9");
    QTest::newRow("one high byte after a word") << QByteArray("birthday of \xC9lise");
    QTest::newRow("euro at the end") << QByteArray("12345678\x80");
    QTest::newRow("nul") << QByteArray("a\0b", 3);
    QTest::newRow("empty") << QByteArray();
}

void TestWin1252::utf8IsThatOfTheDecodedText()
{
    QFETCH(QByteArray, bytes);
    QByteArray out("kept ");
    Win1252::appendUtf8(out, bytes);
    QCOMPARE(out, "kept " + Win1252::decode(bytes).toUtf8());
}

QTEST_GUILESS_MAIN(TestWin1252)
#include "tst_win1252.moc"
