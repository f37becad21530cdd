// The initialisation-file rules that the phrase table file relies on.
#include "platform/ProfileFile.h"

#include <QTest>

class TestProfileFile : public QObject
{
    Q_OBJECT

private slots:
    void read_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << QByteArray("[S]\r\nk=v\r\n") << "v";
        QTest::newRow("names in any case, blanks around them") << QByteArray("[ s ]\r\n K =v\r\n") << "v";
        QTest::newRow("value trimmed") << QByteArray("[S]\r\nk=  a b  \r\n") << "a b";
        QTest::newRow("quotes removed") << QByteArray("[S]\r\nk= \" a \" \r\n") << " a ";
        QTest::newRow("lone quote kept") << QByteArray("[S]\r\nk=\"a\r\n") << "\"a";
        QTest::newRow("empty value is not the default") << QByteArray("[S]\r\nk=\r\n") << "";
        QTest::newRow("LF line ends") << QByteArray("[S]\nx=1\nk=v") << "v";
        QTest::newRow("CR line ends") << QByteArray("[S]\rk=v\r") << "v";
        QTest::newRow("key in another section") << QByteArray("[T]\r\nk=v\r\n") << "default";
        QTest::newRow("key before any section") << QByteArray("k=v\r\n[S]\r\n") << "default";
        QTest::newRow("first of two sections") << QByteArray("[S]\r\nx=1\r\n[S]\r\nk=v\r\n") << "default";
        QTest::newRow("first of two keys") << QByteArray("[S]\r\nk=1\r\nK=2\r\n") << "1";
        QTest::newRow("equals sign in the value") << QByteArray("[S]\r\nk=a=b\r\n") << "a=b";
        QTest::newRow("Windows-1252") << QByteArray("[S]\r\nk=\x80\xe9\r\n") << QString::fromUtf8("\u20ac\u00e9");
        QTest::newRow("no file") << QByteArray() << "default";
    }
    void read()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, value);
        const ProfileFile f = ProfileFile::fromBytes(file);
        QCOMPARE(f.readString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("default")), value);
    }

    void longValueIsCut()
    {
        const QByteArray file = "[S]\r\nk=" + QByteArray(3000, 'x') + "\r\n";
        QCOMPARE(ProfileFile::fromBytes(file).readString("S", "k", {}).size(), 2047);
    }

    void write_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("fresh file") << QByteArray() << QByteArray("[S]\r\nk=v\r\n");
        QTest::newRow("replaced in place")
            << QByteArray("[s]\r\nK = old\r\nz=1\r\n") << QByteArray("[s]\r\nk=v\r\nz=1\r\n");
        QTest::newRow("added at the end of its section, before blank lines")
            << QByteArray("[S]\r\na=1\r\n\r\n[T]\r\nk=2\r\n") << QByteArray("[S]\r\na=1\r\nk=v\r\n\r\n[T]\r\nk=2\r\n");
        QTest::newRow("section added at the end")
            << QByteArray("; note\n[T]\nk=2") << QByteArray("; note\r\n[T]\r\nk=2\r\n[S]\r\nk=v\r\n");
        QTest::newRow("empty section") << QByteArray("[S]\r\n[T]\r\n") << QByteArray("[S]\r\nk=v\r\n[T]\r\n");
    }
    void write()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, after);
        ProfileFile f = ProfileFile::fromBytes(file);
        f.writeString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v"));
        QCOMPARE(f.toBytes(), after);
    }

    void lineBreakInValueStaysOnItsLine()
    {
        ProfileFile f;
        f.writeString("S", "k", "a\r\n[X]");
        f.writeString("S", "j", QString::fromUtf8("\u20ac\u4e00"));
        QCOMPARE(f.toBytes(), QByteArray("[S]\r\nk=a  [X]\r\nj=\x80?\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestProfileFile)
#include "tst_profilefile.moc"
