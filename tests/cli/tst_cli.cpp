// kalvento-cli: due, list and add, in process and as the real program.
#include "cli/Cli.h"
#include "platform/DateValue.h"
#include "platform/FolderLock.h"
#include "support/Records.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

namespace {

// One record, byte by byte, independent of the program's writer.
QByteArray rawRecord(
    QDate date, const QByteArray& code, quint16 ahead, bool custom, qint32 colour, const QByteArray& msg)
{
    QByteArray r(369, '\0');
    const double value = DateValue::fromDate(date);
    quint64 bits;
    std::memcpy(&bits, &value, 8);
    qToLittleEndian(bits, r.data());
    r[8] = static_cast<char>(code.size());
    std::memcpy(r.data() + 9, code.constData(), static_cast<size_t>(code.size()));
    qToLittleEndian(ahead, r.data() + 12);
    r[14] = custom ? 1 : 0;
    qToLittleEndian(colour, r.data() + 15);
    r[113] = static_cast<char>(msg.size());
    std::memcpy(r.data() + 114, msg.constData(), static_cast<size_t>(msg.size()));
    return r;
}

// Every file of a folder with its bytes.
QMap<QString, QByteArray> folderFiles(const QString& folder)
{
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        files.insert(name, TestSupport::readFile(folder + QLatin1Char('/') + name));
    return files;
}

// What the real program writes to a terminal (a pseudo-terminal) as its standard output.
QByteArray onTerminal(const QStringList& args, const QProcessEnvironment& env)
{
    int master = -1;
    int terminal = -1;
    if (::openpty(&master, &terminal, nullptr, nullptr, nullptr) != 0)
        return "no pseudo-terminal";
    QProcess p;
    p.setProcessEnvironment(env);
    p.setChildProcessModifier([terminal] { ::dup2(terminal, STDOUT_FILENO); });
    p.start(QStringLiteral(KALVENTO_CLI_PATH), args);
    const bool finished = p.waitForFinished(20000);
    ::close(terminal);
    QByteArray out;
    char buffer[4096];
    ::fcntl(master, F_SETFL, O_NONBLOCK);
    for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;)
        out.append(buffer, n);
    ::close(master);
    return finished && p.exitCode() == 0 ? out : "failed: " + p.readAllStandardError();
}

struct Run
{
    int status;
    QString out;
    QString err;
};

} // namespace

class TestCli : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void due_data();
    void due();
    void dueInDutch();
    void dueColours_data();
    void dueColours();
    void colourWhenAuto_data();
    void colourWhenAuto();
    void help_data();
    void help();
    void bothSpellingsOfColour();
    void json();
    void listJsonAsDue();
    void newUser();
    void nothingDue();
    void controlCharactersShowAsPictures_data();
    void controlCharactersShowAsPictures();
    void errors_data();
    void errors();
    void longArgumentsAreCut_data();
    void longArgumentsAreCut();
    void list();
    void addWritesTheFilesAsTheProgramSaves();
    void addRejects_data();
    void addRejects();
    void addDatesTypedWithSpaces_data();
    void addDatesTypedWithSpaces();
    void addWritesThePhraseTableOnlyBySaving_data();
    void addWritesThePhraseTableOnlyBySaving();
    void icsRoundTrip_data();
    void icsRoundTrip();
    void icsImport_data();
    void icsImport();
    void icsExportToFile();
    void icsWithoutTheModule_data();
    void icsWithoutTheModule();
    void realProgram();
    void realProgramColoursOnATerminal_data();
    void realProgramColoursOnATerminal();
    void bashCompletion_data();
    void bashCompletion();

private:
    Run run(const QStringList& args, Language language = Language::English,
        const std::function<void(CliEnvironment&)>& adjust = {});
    QString data(const QString& name) const { return m_dir->path() + QLatin1Char('/') + name; }

    std::unique_ptr<QTemporaryDir> m_dir;
    MemorySettingsStore m_settings;
};

void TestCli::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_settings = MemorySettingsStore();
    const QByteArray file = rawRecord(QDate(2026, 12, 8), "O", 0, false, 0, "pay taxes")
        + rawRecord(QDate(2020, 12, 4), "EY", 10, false, 0xFF, "birthday of \xC9lise")
        + rawRecord(QDate(2026, 1, 1), "EM", 31, false, 0, "rent");
    QVERIFY(TestSupport::writeFile(data(QStringLiteral("alerts.dat")), file));
}

Run TestCli::run(const QStringList& args, Language language, const std::function<void(CliEnvironment&)>& adjust)
{
    CliEnvironment env;
    env.settings = &m_settings;
    env.language = language;
    env.now = TestSupport::at(2026, 12, 7, 9);
    env.useSystemLocale = false;
    env.localePattern = QStringLiteral("d-M-yyyy");
    env.defaultDataFolder = [this] { return m_dir->path() + QStringLiteral("/default/"); };
    if (adjust)
        adjust(env);
    CliOutput output;
    const int status = runCli(args, env, output);
    return {status, QString::fromUtf8(output.out), QString::fromUtf8(output.err)};
}

void TestCli::due_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("expected");

    QTest::newRow("defaults") << QStringList()
                              << "Three days ago ( 4-12-2026 ) birthday of \u00C9lise \n"
                                 "Tomorrow ( 8-12-2026 ) pay taxes \n"
                                 "In 25 days ( 1-1-2027 ) rent \n";
    QTest::newRow("long dates") << QStringList {"--long-date"}
                                << "Three days ago ( Fri 4 Dec 2026 ) birthday of \u00C9lise \n"
                                   "Tomorrow ( Tue 8 Dec 2026 ) pay taxes \n"
                                   "In 25 days ( Fri 1 Jan 2027 ) rent \n";
    QTest::newRow("no days after") << QStringList {"--days-after", "0"}
                                   << "Tomorrow ( 8-12-2026 ) pay taxes \nIn 25 days ( 1-1-2027 ) rent \n";
    QTest::newRow("pattern") << QStringList {"--days-after=0", "--date-format", "dd/MM/yy"}
                             << "Tomorrow ( 08/12/26 ) pay taxes \nIn 25 days ( 01/01/27 ) rent \n";
    QTest::newRow("month names") << QStringList {"--days-after=0", "--date-format", "dd-MMM-yyyy"}
                                 << "Tomorrow ( 08-Dec-2026 ) pay taxes \nIn 25 days ( 01-Jan-2027 ) rent \n";
    QTest::newRow("year first") << QStringList {"--days-after=0", "--date-format", "yyyy.MM.dd"}
                                << "Tomorrow ( 2026.12.08 ) pay taxes \nIn 25 days ( 2027.01.01 ) rent \n";
    QTest::newRow("buffer lines") << QStringList {"--lines"}
                                  << "0007FF0000Three days ago ( 4-12-2026 ) birthday of \u00C9lise \n"
                                     "0011008000Tomorrow ( 8-12-2026 ) pay taxes \n"
                                     "0035008000In 25 days ( 1-1-2027 ) rent \n";
    QTest::newRow("another now") << QStringList {"--now", "2026-12-31T23:59"} << "Tomorrow ( 1-1-2027 ) rent \n";
    QTest::newRow("since two weeks ago") << QStringList {"--since", "2026-11-20"}
                                         << "Six days ago ( 1-12-2026 ) rent \n"
                                            "Three days ago ( 4-12-2026 ) birthday of \u00C9lise \n"
                                            "Tomorrow ( 8-12-2026 ) pay taxes \n"
                                            "In 25 days ( 1-1-2027 ) rent \n";
    QTest::newRow("since, 100 days at most") << QStringList {"--since=2026-01-01", "--days-after", "0", "--lines"}
                                             << "0-87FF000097 days ago ( 1-9-2026 ) rent \n"
                                                "0-57FF000067 days ago ( 1-10-2026 ) rent \n"
                                                "0-26FF000036 days ago ( 1-11-2026 ) rent \n"
                                                "0004FF0000Six days ago ( 1-12-2026 ) rent \n"
                                                "0007FF0000Three days ago ( 4-12-2026 ) birthday of \u00C9lise \n"
                                                "0011008000Tomorrow ( 8-12-2026 ) pay taxes \n"
                                                "0035008000In 25 days ( 1-1-2027 ) rent \n";
    QTest::newRow("since yesterday: the days after") << QStringList {"--since", "2026-12-06", "--days-after",
        "0"} << "Tomorrow ( 8-12-2026 ) pay taxes \nIn 25 days ( 1-1-2027 ) rent \n";
}

void TestCli::due()
{
    QFETCH(QStringList, options);
    const Run r = run(QStringList {"due", "--data", data("alerts.dat")} + options);
    QCOMPARE(r.err, QString());
    QCOMPARE(r.status, 0);
    QTEST(r.out, "expected");
}

void TestCli::dueInDutch()
{
    QFile::copy(QStringLiteral(KALVENTO_SOURCE_DIR "/resources/KalventoN.trn"), data("KalventoN.trn"));
    const Run r = run({"due", "--data", data("alerts.dat"), "--days-after", "0"}, Language::Dutch);
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out, QStringLiteral("Morgen ( 8-12-2026 ) pay taxes \nOver 25 dagen ( 1-1-2027 ) rent \n"));
}

void TestCli::dueColours_data()
{
    QTest::addColumn<bool>("custom"); // the list's custom colour flag
    QTest::addColumn<QString>("expected");
    // The terminal's own blue, red and green for past, today and coming; an alert's own colour exactly.
    QTest::newRow("timing colours") << false
                                    << "\x1b[34mYesterday ( 7-12-2026 ) past \x1b[0m\n"
                                       "\x1b[31mToday ( 8-12-2026 ) now \x1b[0m\n"
                                       "\x1b[32mTomorrow ( 9-12-2026 ) soon \x1b[0m\n";
    QTest::newRow("own colours") << true
                                 << "\x1b[38;2;255;0;0mYesterday ( 7-12-2026 ) past \x1b[0m\n"
                                    "\x1b[38;2;0;128;0mToday ( 8-12-2026 ) now \x1b[0m\n"
                                    "Tomorrow ( 9-12-2026 ) soon \n";
}

void TestCli::dueColours()
{
    QFETCH(bool, custom);
    // Own colours that are the timing colours of other days: 0000FF red, 008000 green, 0 the terminal's own.
    QVERIFY(TestSupport::writeFile(data("alerts.dat"),
        rawRecord(QDate(2026, 12, 7), "O", 0, custom, 0x0000FF, "past")
            + rawRecord(QDate(2026, 12, 8), "O", 0, custom, 0x008000, "now")
            + rawRecord(QDate(2026, 12, 9), "O", 1, custom, 0, "soon")));
    for (const char* spelling : {"--color", "--colour"}) {
        const Run r = run({"due", "--data", data("alerts.dat"), "--now", "2026-12-08", spelling, "always"});
        QCOMPARE(r.status, 0);
        QTEST(r.out, "expected");
    }
}

void TestCli::colourWhenAuto_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("terminal");
    QTest::addColumn<bool>("refused"); // NO_COLOR or TERM=dumb
    QTest::addColumn<bool>("coloured");
    QTest::newRow("auto, terminal") << "auto" << true << false << true;
    QTest::newRow("auto, pipe") << "auto" << false << false << false;
    QTest::newRow("auto, terminal, refused") << "auto" << true << true << false;
    QTest::newRow("always, refused") << "always" << false << true << true;
    QTest::newRow("never, terminal") << "never" << true << false << false;
}

void TestCli::colourWhenAuto()
{
    QFETCH(QString, mode);
    QFETCH(bool, terminal);
    QFETCH(bool, refused);
    const Run r
        = run({"due", "--data", data("alerts.dat"), "--color", mode}, Language::English, [&](CliEnvironment& env) {
              env.stdoutIsTerminal = terminal;
              env.colourRefused = refused;
          });
    QCOMPARE(r.status, 0);
    QTEST(r.out.contains(QLatin1Char('\x1b')), "coloured");
}

void TestCli::help_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("start"); // of the help printed
    const QString all = QStringLiteral("Usage:\n  kalvento-cli due  [common]");
    QTest::newRow("-h") << QStringList {"-h"} << all;
    QTest::newRow("--help") << QStringList {"--help"} << all;
    QTest::newRow("help") << QStringList {"help"} << all;
    QTest::newRow("help due") << QStringList {"help", "due"} << "Usage: kalvento-cli due [common]";
    QTest::newRow("due -h") << QStringList {"due", "-h"} << "Usage: kalvento-cli due [common]";
    QTest::newRow("list --help") << QStringList {"list", "--help"} << "Usage: kalvento-cli list [common] [--json]";
    // Help wins over an option that does not belong to the command.
    QTest::newRow("help import") << QStringList {"help", "import"}
                                 << "Usage: kalvento-cli import [common] --ics FILE [--dry-run]";
    QTest::newRow("add --help, with due's option")
        << QStringList {"add", "--lines", "--help"} << "Usage: kalvento-cli add [common] --date TEXT";
}

void TestCli::help()
{
    QFETCH(QStringList, args);
    const Run r = run(args);
    QCOMPARE(r.err, QString());
    QCOMPARE(r.status, 0);
    QFETCH(QString, start);
    QVERIFY2(r.out.startsWith(start), qPrintable(r.out));
    // Each command's help names its own options and the common ones, and nothing of the other commands.
    if (args.contains("due")) {
        QVERIFY(r.out.contains("--color WHEN") && r.out.contains("--days-after N") && !r.out.contains("--when"));
    } else if (args.contains("import")) {
        QVERIFY(r.out.contains("--dry-run") && r.out.contains("--data FILE") && !r.out.contains("--lines"));
    } else if (!args.contains("list") && !args.contains("add")) {
        for (const char* option : {"--lines", "--json", "--color WHEN", "--colour BBGGRR", "--when CODE", "--now",
                 "--ics [FILE]", "--dry-run"})
            QVERIFY2(r.out.contains(option), option);
    }
}

void TestCli::bothSpellingsOfColour()
{
    // add's colour is the alert's, in either spelling; due's is the terminal's.
    const Run add = run(
        {"add", "--data", data("alerts.dat"), "--date", "1-2-2027", "--when", "O", "--message", "m", "--color", "FF"});
    QCOMPARE(add.err, QString());
    QCOMPARE(add.status, 0);
    QVERIFY(TestSupport::readFile(data("alerts.dat")).endsWith(rawRecord(QDate(2027, 2, 1), "O", 0, true, 0xFF, "m")));
    const Run bad = run({"add", "--data", data("alerts.dat"), "--date", "1-2-2027", "--when", "O", "--message", "m",
        "--color", "auto"});
    QCOMPARE(bad.status, 2);
    QVERIFY2(bad.err.contains("--colour must be up to six hexadecimal digits"), qPrintable(bad.err));
    for (const QStringList& both : {QStringList {"due", "--color", "never", "--colour", "always"},
             QStringList {
                 "add", "--colour", "FF", "--color=FF", "--date", "1-2-2027", "--when", "O", "--message", "m"}}) {
        const Run r = run(both + QStringList {"--data", data("alerts.dat")});
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.startsWith("kalvento-cli: give --"), qPrintable(r.err));
    }
}

void TestCli::json()
{
    // A past event of a custom-coloured list (0 days ahead reads as 30), its message with a control character, and a
    // repeating alert.
    QVERIFY(TestSupport::writeFile(data("alerts.dat"),
        rawRecord(QDate(2026, 12, 8), "O", 0, true, 0xFF, "pay \"taxes\"\x1b")
            + rawRecord(QDate(2026, 11, 6), "EW", 7, true, 0x008000, "bins")));
    Run r = run({"due", "--data", data("alerts.dat"), "--json"});
    QCOMPARE(r.status, 0);
    QJsonParseError error;
    const QJsonArray due = QJsonDocument::fromJson(r.out.toUtf8(), &error).array();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QVERIFY(r.out.endsWith("]\n"));
    // In the order due shows them: the bins three days ago (Fri 4 Dec), tomorrow's taxes, the bins in four days.
    const QString text = run({"due", "--data", data("alerts.dat")}).out;
    QStringList sentences;
    for (const QJsonValue& v : due)
        sentences << v[QStringLiteral("sentence")].toString();
    QCOMPARE(sentences.join('\n') + '\n', text);
    QCOMPARE(due.size(), 3);
    QCOMPARE(due[1].toObject(),
        QJsonObject({{"date", "2026-12-08"}, {"offset", 1}, {"firstDate", "2026-12-08"}, {"firstDateText", "8-12-2026"},
            {"when", "O"}, {"ahead", 30}, {"message", "pay \"taxes\"\u241B"}, {"colour", "0000FF"},
            {"sentence", "Tomorrow ( 8-12-2026 ) pay \"taxes\"\u241B "}}));
    QCOMPARE(due[0][QStringLiteral("date")].toString(), QStringLiteral("2026-12-04"));
    QCOMPARE(due[0][QStringLiteral("offset")].toInt(), -3);
    QCOMPARE(due[2][QStringLiteral("offset")].toInt(), 4);
    QCOMPARE(due[2][QStringLiteral("colour")].toString(), QStringLiteral("008000"));

    r = run({"list", "--data", data("alerts.dat"), "--json"});
    QCOMPARE(r.status, 0);
    const QJsonArray list = QJsonDocument::fromJson(r.out.toUtf8(), &error).array();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(list.size(), 2);
    QCOMPARE(list[1].toObject(),
        QJsonObject({{"firstDate", "2026-11-06"}, {"firstDateText", "6-11-2026"}, {"when", "EW"}, {"ahead", 7},
            {"message", "bins"}, {"colour", "008000"}}));

    // Nothing due is an empty array, not the "No Alerts" line; --json and --lines exclude each other.
    QVERIFY(TestSupport::writeFile(data("empty.dat"), QByteArray()));
    QCOMPARE(QJsonDocument::fromJson(run({"due", "--data", data("empty.dat"), "--json"}).out.toUtf8()).array(),
        QJsonArray());
    QCOMPARE(run({"due", "--data", data("alerts.dat"), "--json", "--lines"}).status, 2);
}

void TestCli::listJsonAsDue()
{
    // list writes its rows from the records; due --json from the cells: the same fields, in QJsonDocument's own form.
    const QDate today(2026, 12, 24);
    const QList<QByteArray> messages {"plain", "quote \" and back\\slash \\\"", "caf\xe9 \x80 \x81 \xff",
        "tab\there\x01\x7f\x1b", QByteArray(255, 'x')};
    QByteArray file;
    for (int i = 0; i < messages.size(); ++i)
        file += rawRecord(
            today.addYears(-i), "ED", static_cast<quint16>(i * 7), true, i == 4 ? -1 : 0x10203 * i, messages[i]);
    QVERIFY(TestSupport::writeFile(data("alerts.dat"), file));
    for (const char* format : {"d-M-yyyy", "dd MMM yy"}) {
        const QStringList common {"--data", data("alerts.dat"), "--date-format", format};
        const Run listed = run(QStringList {"list", "--json"} + common);
        QCOMPARE(listed.status, 0);
        const QJsonDocument document = QJsonDocument::fromJson(listed.out.toUtf8());
        QCOMPARE(QString::fromUtf8(document.toJson(QJsonDocument::Indented)), listed.out);
        const QJsonArray list = document.array();
        QCOMPARE(list.size(), messages.size());
        const QJsonArray due
            = QJsonDocument::fromJson(run(QStringList {"due", "--json"} + common).out.toUtf8()).array();
        for (const QJsonValue& row : list) {
            const QJsonObject listedRow = row.toObject();
            const auto same = std::find_if(due.begin(), due.end(), [&](const QJsonValue& d) {
                return d[QStringLiteral("message")] == listedRow[QStringLiteral("message")];
            });
            QVERIFY2(same != due.end(), qPrintable(listedRow[QStringLiteral("message")].toString()));
            QJsonObject dueRow = same->toObject();
            for (const char* key : {"date", "offset", "sentence"})
                dueRow.remove(QLatin1String(key));
            QCOMPARE(listedRow, dueRow);
        }
    }
}

void TestCli::newUser()
{
    // The program's own files, as the window's first start copies them; unins000.dat stays behind.
    const QString seed = data("program");
    QVERIFY(QDir().mkpath(seed));
    const QByteArray sample = rawRecord(QDate(2026, 1, 1), "EM", 31, false, 0, "sample");
    QVERIFY(TestSupport::writeFile(seed + "/KalventoE.dat", sample));
    QVERIFY(TestSupport::writeFile(seed + "/unins000.dat", "x"));
    QVERIFY(QFile::copy(QStringLiteral(KALVENTO_SOURCE_DIR "/resources/KalventoE.trn"), seed + "/KalventoE.trn"));
    const auto seeded = [&seed](CliEnvironment& env) { env.seedFolder = [seed] { return seed; }; };
    const QString folder = data("default");

    for (const char* command : {"due", "list"}) {
        const Run r = run({command}, Language::English, seeded);
        QCOMPARE(r.status, 1);
        QCOMPARE(r.out, QString());
        QCOMPARE(r.err,
            "kalvento-cli: cannot find the data file " + folder
                + "/KalventoE.dat: no data folder yet; to begin, add an alert (kalvento-cli help add) or start "
                  "kalvento\n");
        QVERIFY(!QFileInfo::exists(folder));
    }

    const Run add = run({"add", "--date", "1-2-2027", "--when", "O", "--message", "m"}, Language::English, seeded);
    QCOMPARE(add.err, QString());
    QCOMPARE(add.status, 0);
    QCOMPARE(QDir(folder).entryList(QDir::Files),
        QStringList({"KalventoE!.dat", "KalventoE!.trn", "KalventoE.csv", "KalventoE.dat", "KalventoE.trn"}));
    QCOMPARE(TestSupport::readFile(folder + "/KalventoE!.dat"), sample);
    const QString listed = run({"list"}).out;
    QVERIFY2(listed.contains("\n1-1-2026  EM      31      3  sample\n1-2-2027  O      "), qPrintable(listed));
    QVERIFY2(listed.endsWith("  m\n"), qPrintable(listed));

    // A data folder that holds a data file is not seeded again.
    const QByteArray added = TestSupport::readFile(folder + "/KalventoE.dat");
    QCOMPARE(run({"add", "--date", "2-2-2027", "--when", "O", "--message", "n"}, Language::English, seeded).status, 0);
    QCOMPARE(TestSupport::readFile(folder + "/KalventoE!.dat"), added);
}

void TestCli::nothingDue()
{
    const Run r = run({"due", "--data", data("alerts.dat"), "--now", "2026-06-10", "--days-after", "0"});
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out, QStringLiteral("In 21 days ( 1-7-2026 ) rent \n"));
    QVERIFY(TestSupport::writeFile(data("empty.dat"), QByteArray()));
    const Run e = run({"due", "--data", data("empty.dat")});
    QCOMPARE(e.out, QStringLiteral("No Alerts\n"));
    QCOMPARE(run({"due", "--data", data("empty.dat"), "--lines"}).out, QString());
    // Nothing written by due: no phrase table file appeared.
    QVERIFY(!QFile::exists(data("KalventoE.trn")));
}

void TestCli::controlCharactersShowAsPictures_data()
{
    QTest::addColumn<QByteArray>("message"); // Windows-1252, as in the data file
    QTest::addColumn<QString>("shown");
    QTest::newRow("title and clear screen")
        << QByteArray("\x1b]0;owned\x07\x1b[2J\x1b[H") << QString::fromUtf8("\u241B]0;owned\u2407\u241B[2J\u241B[H");
    QTest::newRow("carriage return, backspace") << QByteArray("paid\rdue \x08\x08") << "paid\u240Ddue \u2408\u2408";
    QTest::newRow("line feed, tab, delete, nul") << QByteArray("a\nb\tc\x7f\0d", 8) << "a\u240Ab\u2409c\u2421\u2400d";
    QTest::newRow("undefined in Windows-1252")
        << QByteArray("x\x81\x8d\x8f\x90\x9dy") << "x\uFFFD\uFFFD\uFFFD\uFFFD\uFFFDy";
    QTest::newRow("printable Windows-1252") << QByteArray("\x80 \x9c \xa0\xff") << "\u20AC \u0153 \u00A0\u00FF";
}

void TestCli::controlCharactersShowAsPictures()
{
    QFETCH(QByteArray, message);
    QFETCH(QString, shown);
    QVERIFY(TestSupport::writeFile(data("alerts.dat"), rawRecord(QDate(2026, 12, 8), "O", 0, false, 0, message)));
    const QByteArray before = TestSupport::readFile(data("alerts.dat"));
    const QString sentence = "Tomorrow ( 8-12-2026 ) " + shown + ' ';
    QCOMPARE(run({"due", "--data", data("alerts.dat")}).out, sentence + '\n');
    QCOMPARE(run({"due", "--data", data("alerts.dat"), "--color", "always"}).out, "\x1b[32m" + sentence + "\x1b[0m\n");
    QCOMPARE(run({"due", "--data", data("alerts.dat"), "--lines"}).out, "0011008000" + sentence + '\n');
    const Run list = run({"list", "--data", data("alerts.dat")});
    QCOMPARE(list.status, 0);
    QVERIFY2(list.out.endsWith("\n8-12-2026  O      30      3  " + shown + '\n'), qPrintable(list.out));
    // The data file keeps its bytes; an added alert saves it back unchanged.
    const Run add = run({"add", "--data", data("alerts.dat"), "--date", "1-2-2027", "--when", "O", "--message", "m"});
    QCOMPARE(add.status, 0);
    QCOMPARE(TestSupport::readFile(data("alerts!.dat")), before);
    QVERIFY(TestSupport::readFile(data("alerts.dat")).contains(message));
}

void TestCli::errors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("no command") << QStringList() << 2 << "no command given";
    QTest::newRow("unknown command") << QStringList {"show"} << 2 << "unknown command show";
    QTest::newRow("unknown option") << QStringList {"due", "--bogus"} << 2 << "unknown option --bogus";
    QTest::newRow("days after too big") << QStringList {"due", "--days-after", "11"} << 2 << "--days-after must be";
    QTest::newRow("days ahead not a number") << QStringList {"due", "--days-ahead", "x"} << 2 << "--days-ahead must be";
    QTest::newRow("bad colour mode") << QStringList {"due", "--color", "red"} << 2 << "--color must be";
    QTest::newRow("option of another command") << QStringList {"list", "--lines"} << 2 << "does not belong";
    QTest::newRow("bad now") << QStringList {"due", "--now", "24-12-2026"} << 2 << "--now must be";
    QTest::newRow("missing value") << QStringList {"due", "--data"} << 2 << "needs a value";
    const QString unreadable = QStringLiteral("--date-format writes dates that it cannot read back: ");
    QTest::newRow("month names in full") << QStringList {"due", "--date-format", "dd-MMMM-yyyy"} << 2
                                         << unreadable + "dd-MMMM-yyyy\nTry 'kalvento-cli --help'.\n";
    QTest::newRow("day names") << QStringList {"list", "--date-format", "dddd-M-yyyy"} << 2
                               << unreadable + "dddd-M-yyyy";
    QTest::newRow("weekday before the date")
        << QStringList {"due", "--date-format", "ddd d MMM yyyy"} << 2 << unreadable + "ddd d MMM yyyy";
    QTest::newRow("day twice") << QStringList {"due", "--date-format", "d-M-yyyy d"} << 2 << unreadable;
    QTest::newRow("bad since") << QStringList {"due", "--since", "7-12-2026"} << 2
                               << "--since must be YYYY-MM-DD: 7-12-2026";
    QTest::newRow("since for list") << QStringList {"list", "--since", "2026-12-01"} << 2 << "does not belong";
    QTest::newRow("json and lines") << QStringList {"due", "--json", "--lines"} << 2 << "do not go together";
    QTest::newRow("help of no command") << QStringList {"help", "show"} << 2 << "unknown command show";
    QTest::newRow("help of two commands") << QStringList {"help", "due", "add"} << 2 << "one command only";
    // %1: the test's folder.
    QTest::newRow("missing data file") << QStringList {"due", "--data", "%1/x.dat"} << 1
                                       << "kalvento-cli: cannot find the data file %1/x.dat\n";
    QTest::newRow("missing data folder") << QStringList {"list", "--data", "%1/none/x.dat"} << 1
                                         << "kalvento-cli: cannot find the data file %1/none/x.dat: no data folder yet";
    QTest::newRow("missing data file, escape in its name") << QStringList {
        "due", "--data", "%1/\x1b[2J.dat"} << 1 << "kalvento-cli: cannot find the data file %1/\u241B[2J.dat\n";
    QTest::newRow("missing data file, line break in its name") << QStringList {
        "due", "--data", "%1/x\ny.dat"} << 1 << "kalvento-cli: cannot find the data file %1/x\u240Ay.dat\n";
}

void TestCli::errors()
{
    QFETCH(QStringList, args);
    for (QString& a : args)
        a.replace(QStringLiteral("%1"), m_dir->path());
    const Run r = run(args);
    QTEST(r.status, "status");
    QFETCH(QString, message);
    message.replace(QStringLiteral("%1"), m_dir->path());
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QCOMPARE(r.out, QString());
}

void TestCli::longArgumentsAreCut_data()
{
    QTest::addColumn<QStringList>("args"); // %1: the long text; "": the data file
    QTest::addColumn<int>("status");
    QTest::newRow("date format") << QStringList {"due", "--date-format", "dddd-M-yyyy %1"} << 2;
    QTest::newRow("command") << QStringList {"%1"} << 2;
    QTest::newRow("option") << QStringList {"due", "--%1"} << 2;
    QTest::newRow("option of another command") << QStringList {"list", "--%1=x"} << 2;
    QTest::newRow("now") << QStringList {"due", "--now", "%1"} << 2;
    QTest::newRow("when-code") << QStringList {"add", "--date", "1-2-2027", "--when", "%1", "--message", "m"} << 2;
    QTest::newRow("date") << QStringList {"add", "--data", "", "--date", "1-2-%1", "--when", "O", "--message", "m"}
                          << 1;
}

void TestCli::longArgumentsAreCut()
{
    QFETCH(QStringList, args);
    // 100,000 characters; a character outside the BMP straddles the cut.
    const QString huge = QString(59, QLatin1Char('7')) + QString::fromUtf8("\U0001F600") + QString(99939, 'x');
    for (QString& a : args)
        a = a.isEmpty() ? data("alerts.dat") : a.replace(QStringLiteral("%1"), huge);
    const Run r = run(args);
    QTEST(r.status, "status");
    QVERIFY2(r.err.size() < 300, qPrintable(r.err.left(300)));
    QVERIFY2(r.err.contains(QString(30, QLatin1Char('7'))) && r.err.contains("..."), qPrintable(r.err));
    QVERIFY(!r.err.contains(QChar(0xFFFD)) && !r.err.contains(QLatin1Char('?')));
    QCOMPARE(r.out, QString());
}

void TestCli::list()
{
    const Run r = run({"list", "--data", data("alerts.dat")});
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out,
        QStringLiteral("Kalvento - Review of alerts 7-12-2026\n"
                       "\n"
                       "1st Date   When   Ahead   After Message\n"
                       "\n"
                       "8-12-2026  O      30      3  pay taxes\n"
                       "4-12-2020  EY      10      3  birthday of \u00C9lise\n"
                       "1-1-2026  EM      31      3  rent\n"));
}

void TestCli::addWritesTheFilesAsTheProgramSaves()
{
    const QByteArray before = TestSupport::readFile(data("alerts.dat"));
    const Run r = run({"add", "--data", data("alerts.dat"), "--date", " 24-4-2027 ", "--when", "EY", "--message",
        "dentist\nsecond line", "--colour", "FF"});
    QCOMPARE(r.err, QString());
    QCOMPARE(r.status, 0);
    QCOMPARE(TestSupport::readFile(data("alerts!.dat")), before);
    QVERIFY(QFile::exists(data("KalventoE.trn")));
    // Every record carries the list-wide custom colour flag; the new row follows the default days ahead.
    const QByteArray expected = rawRecord(QDate(2026, 12, 8), "O", 0, true, 0, "pay taxes")
        + rawRecord(QDate(2020, 12, 4), "EY", 10, true, 0xFF, "birthday of \xC9lise")
        + rawRecord(QDate(2026, 1, 1), "EM", 31, true, 0, "rent")
        + rawRecord(QDate(2027, 4, 24), "EY", 0, true, 0xFF, "dentist");
    QCOMPARE(TestSupport::readFile(data("alerts.dat")), expected);
    QCOMPARE(TestSupport::readFile(data("alerts.csv")),
        QByteArray("Kalvento,version 2.21c;8-12-2026;O;0;True;0;;pay taxes;\r\n"
                   "Kalvento,version 2.21c;4-12-2020;EY;10;True;255;;birthday of \xC9lise;\r\n"
                   "Kalvento,version 2.21c;1-1-2026;EM;31;True;0;;rent;\r\n"
                   "Kalvento,version 2.21c;24-4-2027;EY;0;True;255;;dentist;\r\n"));
    // The settings are never written.
    QVERIFY(m_settings.values().isEmpty());

    const Run again = run({"add", "--data", data("alerts.dat"), "--date", "1-5-2027", "--when", "O", "--message", "x"});
    QCOMPARE(again.status, 0);
    QCOMPARE(TestSupport::readFile(data("alerts!!.dat")), before);
    QCOMPARE(TestSupport::readFile(data("alerts!.dat")), expected);
}

void TestCli::addRejects_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("running");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("impossible date") << QStringList {"--date", "31-2-2027", "--when", "EY", "--message", "m"} << false
                                     << 1 << "This date (31-2-2027)  is not correct.";
    QTest::newRow("unknown when-code") << QStringList {"--date", "1-2-2027", "--when", "EX", "--message", "m"} << false
                                       << 2 << "O ED EW EOW EEW EFW EM EOM EEM EQ EHY EY";
    QTest::newRow("ahead out of range") << QStringList {"--date", "1-2-2027", "--when", "EY", "--message", "m",
        "--ahead", "32"} << false << 2 << "--ahead must be";
    QTest::newRow("bad colour") << QStringList {"--date", "1-2-2027", "--when", "EY", "--message", "m", "--colour",
        "red"} << false << 2 << "--colour must be";
    for (const char* c : {"0x12", "+12", " 12", "1234567", "", "12 ", "\u0661"})
        QTest::addRow("colour '%s'", c) << QStringList {"--date", "1-2-2027", "--when", "EY", "--message", "m",
            "--colour", QString::fromUtf8(c)}
                                        << false << 2 << "--colour must be up to six hexadecimal digits";
    QTest::newRow("no message") << QStringList {"--date", "1-2-2027", "--when", "EY"} << false << 2
                                << "add needs --message";
    QTest::newRow("program runs") << QStringList {"--date", "1-2-2027", "--when", "EY", "--message", "m"} << true << 1
                                  << "Kalvento is running";
}

void TestCli::addRejects()
{
    QFETCH(QStringList, args);
    QFETCH(bool, running);
    // A window of another runtime folder holds the data folder.
    FolderLock window;
    if (running)
        QVERIFY(window.acquire(QFileInfo(data("alerts.dat")).absolutePath(), FolderLock::Role::Window, 0));
    const QByteArray before = TestSupport::readFile(data("alerts.dat"));
    const Run r = run(QStringList {"add", "--data", data("alerts.dat")} + args);
    QTEST(r.status, "status");
    QFETCH(QString, message);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QCOMPARE(TestSupport::readFile(data("alerts.dat")), before);
    QVERIFY(!QFile::exists(data("alerts!.dat")));
}

void TestCli::addDatesTypedWithSpaces_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("date");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("shown"); // the list's line, or the refusal
    QTest::newRow("spaces removed") << "d-M-yyyy"
                                    << " 15 - 12 - 2026" << 0 << "15-12-2026  EY      31      3  m";
    // Where a space separates the parts, single spaces stay: the date as due and list write it.
    QTest::newRow("space separator") << "d MMM yyyy"
                                     << "12 Mar 2026" << 0 << "12 Mar 2026  EY      31      3  m";
    QTest::newRow("space separator, runs of spaces") << "d MMM yyyy"
                                                     << "  12   Mar 2026 " << 0 << "12 Mar 2026  EY      31      3  m";
    QTest::newRow("space separator, impossible date")
        << "d MMM yyyy"
        << "31  Feb 2027" << 1 << "This date (31 Feb 2027)  is not correct.";
    // Without a month name the parser gives day 0, 30 Dec 1899: the alert would be dropped at the next load.
    QTest::newRow("month name missing") << "d MMM yyyy"
                                        << "15/12/2026" << 1 << "This date (15/12/2026)  is not correct.";
}

void TestCli::addDatesTypedWithSpaces()
{
    QFETCH(QString, format);
    QFETCH(QString, date);
    QFETCH(QString, shown);
    const QStringList common {"--data", data("alerts.dat"), "--date-format", format, "--days-ahead", "31"};
    const Run r = run(QStringList {"add"} + common + QStringList {"--date", date, "--when", "EY", "--message", "m"});
    QTEST(r.status, "status");
    if (r.status != 0) {
        QCOMPARE(r.err, shown + QLatin1Char('\n'));
        return;
    }
    QCOMPARE(r.err, QString());
    const Run listed = run(QStringList {"list"} + common);
    QCOMPARE(listed.status, 0);
    QVERIFY2(listed.out.endsWith(shown + QLatin1Char('\n')), qPrintable(listed.out));
}

void TestCli::addWritesThePhraseTableOnlyBySaving_data()
{
    QTest::addColumn<QByteArray>("trn"); // null: no phrase table file
    QTest::addColumn<int>("alerts"); // 0: the three of init()
    QTest::addColumn<QString>("date");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    const QByteArray noOrder = "; mine\r\n[translation]\r\ntoday = \"heden\"\r\nTEXT1=<\r\n";
    const QByteArray shipped = TestSupport::readFile(QStringLiteral(KALVENTO_SOURCE_DIR "/resources/KalventoE.trn"));
    const QString badDate = QStringLiteral("is not correct");
    const QString full = QStringLiteral("already holds 65535 alerts");
    QTest::newRow("no word order, impossible date") << noOrder << 0 << "31-2-2027" << 1 << badDate;
    QTest::newRow("no word order, full list") << noOrder << int(AlertList::kMaxAlerts) << "1-2-2027" << 1 << full;
    QTest::newRow("no word order, added") << noOrder << 0 << "1-2-2027" << 0 << QString();
    QTest::newRow("none, impossible date") << QByteArray() << 0 << "31-2-2027" << 1 << badDate;
    QTest::newRow("none, full list") << QByteArray() << int(AlertList::kMaxAlerts) << "1-2-2027" << 1 << full;
    QTest::newRow("none, added") << QByteArray() << 0 << "1-2-2027" << 0 << QString();
    QTest::newRow("shipped, added") << shipped << 0 << "1-2-2027" << 0 << QString();
}

void TestCli::addWritesThePhraseTableOnlyBySaving()
{
    QFETCH(QByteArray, trn);
    QFETCH(int, alerts);
    QFETCH(QString, date);
    if (alerts > 0)
        QVERIFY(TestSupport::writeFile(data("alerts.dat"), TestSupport::records(alerts, "a")));
    if (!trn.isNull())
        QVERIFY(TestSupport::writeFile(data("KalventoE.trn"), trn));
    const QMap<QString, QByteArray> before = folderFiles(m_dir->path());

    const Run r = run({"add", "--data", data("alerts.dat"), "--date", date, "--when", "EY", "--message", "m"});
    QTEST(r.status, "status");
    const QMap<QString, QByteArray> after = folderFiles(m_dir->path());
    if (r.status != 0) {
        QFETCH(QString, message);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QCOMPARE(after, before);
        return;
    }
    QCOMPARE(r.err, QString());
    QStringList names {"KalventoE.trn", "alerts!.dat", "alerts.csv", "alerts.dat"};
    if (!trn.isNull())
        names.prepend(QStringLiteral("KalventoE!.trn"));
    QCOMPARE(after.keys(), names);
    QCOMPARE(after.value("alerts!.dat"), before.value("alerts.dat"));
    if (!trn.isNull())
        QCOMPARE(after.value("KalventoE!.trn"), trn);
    const QByteArray fresh = after.value("KalventoE.trn");
    QVERIFY(fresh.startsWith("[Order]\r\nText1=#Period \r\nText2=#Text1 \r\n"));
    QVERIFY(fresh.contains(trn.startsWith(';') ? "\r\nToday=heden\r\n" : "\r\nToday=today\r\n"));
    // The shipped table comes back as it was.
    if (QTest::currentDataTag() == QByteArray("shipped, added"))
        QCOMPARE(fresh, trn);
}

void TestCli::icsRoundTrip_data()
{
    QTest::addColumn<bool>("custom");
    QTest::newRow("timing colours") << false;
    QTest::newRow("custom colours") << true;
}

void TestCli::icsRoundTrip()
{
    QFETCH(bool, custom);
    const QList<QDate> firsts = {QDate(2026, 3, 1), QDate(2026, 2, 28), QDate(2026, 3, 29), QDate(2026, 4, 30),
        QDate(2026, 1, 31), QDate(2028, 2, 29), QDate(2026, 2, 15), QDate(2026, 1, 6)};
    const QByteArray message = "caf\xE9 \x80 \xDF; a,b \\ c";
    QByteArray file;
    int n = 0;
    for (const char* code : {"O", "ED", "EW", "EOW", "EEW", "EFW", "EM", "EOM", "EEM", "EQ", "EHY", "EY"}) {
        for (const QDate& first : firsts) {
            // 0 follows the default (30), which no row holds as its own.
            const quint16 ahead = n % 3 == 0 ? 0 : static_cast<quint16>(n % 30 == 29 ? 31 : n % 30);
            file += rawRecord(first, code, ahead, custom, n * 0x010203, message + ' ' + QByteArray::number(n));
            ++n;
        }
    }
    file += rawRecord(QDate(2027, 1, 1), "EY", 5, custom, 0xFF, QByteArray(255, '\xE9'));
    QVERIFY(TestSupport::writeFile(data("alerts.dat"), file));
    QVERIFY(TestSupport::writeFile(data("empty.dat"), {}));
    const QString ics = data("alerts.ics");
    // No one-time alert has passed yet.
    const QStringList now {"--now", "2026-01-01"};
    const Run exported = run(QStringList {"export", "--ics", ics, "--data", data("alerts.dat")} + now);
    QCOMPARE(exported.err, QString());
    QCOMPARE(exported.status, 0);
    const Run imported = run(QStringList {"import", "--ics", ics, "--data", data("empty.dat")} + now);
    QCOMPARE(imported.err, QString());
    QCOMPARE(imported.out, QStringLiteral("imported %1 of %1 events\n").arg(n + 1));
    QCOMPARE(imported.status, 0);
    QCOMPARE(TestSupport::readFile(data("empty.dat")), file);
    // Standard output gives the same text, and the alerts are already there the second time.
    QCOMPARE(run(QStringList {"export", "--ics", "--data", data("alerts.dat")} + now).out.toUtf8(),
        TestSupport::readFile(ics));
    const Run again = run(QStringList {"import", "--ics=" + ics, "--data", data("empty.dat")} + now);
    QCOMPARE(again.status, 0);
    QCOMPARE(again.out, QStringLiteral("imported 0 of %1 events\n").arg(n + 1));
    QVERIFY(again.err.endsWith(QStringLiteral(": already in the list\n")));
    QCOMPARE(TestSupport::readFile(data("empty.dat")), file);
}

void TestCli::icsImport_data()
{
    QTest::addColumn<QByteArray>("calendar");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("running");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err"); // contained in standard error
    QTest::addColumn<bool>("written");
    const QByteArray good = "BEGIN:VEVENT\r\nUID:a\r\nDTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:20270105\r\n"
                            "RRULE:FREQ=WEEKLY\r\nSUMMARY:good\r\nEND:VEVENT\r\n";
    const QByteArray counted = "BEGIN:VEVENT\r\nUID:b\r\nDTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:20270105\r\n"
                               "RRULE:FREQ=WEEKLY;COUNT=2\r\nSUMMARY:counted\r\nEND:VEVENT\r\n";
    auto cal = [](const QByteArray& events) {
        return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\n" + events + "END:VCALENDAR\r\n";
    };
    QTest::newRow("all good") << cal(good) << QStringList() << false << 0 << "imported 1 of 1 events\n"
                              << "" << true;
    QTest::newRow("one refused") << cal(good + counted) << QStringList() << false << 1 << "imported 1 of 2 events\n"
                                 << "cal.ics: counted: a rule with a number of times (COUNT)\n"
                                 << true;
    QTest::newRow("dry run") << cal(good + counted) << QStringList {"--dry-run"} << false << 1
                             << "would import 1 of 2 events\n"
                             << "counted: a rule" << false;
    QTest::newRow("window running") << cal(good) << QStringList() << true << 1 << ""
                                    << "Kalvento is running; import the file there" << false;
    QTest::newRow("not a calendar") << QByteArray("just text\n") << QStringList() << false << 1 << ""
                                    << "/cal.ics: not an iCalendar file" << false;
}

void TestCli::icsImport()
{
    QFETCH(QByteArray, calendar);
    QFETCH(QStringList, options);
    QFETCH(bool, running);
    QVERIFY(TestSupport::writeFile(data("cal.ics"), calendar));
    FolderLock window;
    if (running)
        QVERIFY(window.acquire(m_dir->path(), FolderLock::Role::Window, 0));
    const QMap<QString, QByteArray> before = folderFiles(m_dir->path());
    const Run r = run(QStringList {"import", "--ics", data("cal.ics"), "--data", data("alerts.dat")} + options);
    QTEST(r.status, "status");
    QTEST(r.out, "out");
    QFETCH(QString, err);
    QVERIFY2(r.err.contains(err), qPrintable(r.err));
    QFETCH(bool, written);
    if (!written) {
        QCOMPARE(folderFiles(m_dir->path()), before);
        return;
    }
    QCOMPARE(TestSupport::readFile(data("alerts!.dat")), before.value("alerts.dat"));
    QVERIFY(TestSupport::readFile(data("alerts.csv")).endsWith(";5-1-2027;EW;0;False;0;;good;\r\n"));
}

void TestCli::icsExportToFile()
{
    QVERIFY(TestSupport::writeFile(data("out.ics"), "old"));
    // A file that cannot be replaced stays as it was, and no staged file is left.
    const Run failed = run({"export", "--ics", data("missing/out.ics"), "--data", data("alerts.dat")});
    QCOMPARE(failed.status, 1);
    QVERIFY2(failed.err.startsWith("kalvento-cli: cannot write"), qPrintable(failed.err));
    const Run r = run({"export", "--ics", data("out.ics"), "--data", data("alerts.dat")});
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out, QString());
    const QByteArray ics = TestSupport::readFile(data("out.ics"));
    QVERIFY(ics.startsWith("BEGIN:VCALENDAR\r\n"));
    QVERIFY(ics.contains("SUMMARY:birthday of \xC3\x89lise\r\n"));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList({"alerts.dat", "out.ics"}));
    QCOMPARE(run({"export", "--data", data("alerts.dat")}).status, 2);
    QCOMPARE(run({"import", "--ics", "--data", data("alerts.dat")}).status, 2);
}

void TestCli::icsWithoutTheModule_data()
{
    QTest::addColumn<QByteArray>("module"); // beside the program; none when null
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << QByteArray()
                             << "lib/kalvento/libkalvento_ical.so could not be loaded: the file is missing";
    QTest::newRow("not a library") << QByteArray("not a library")
                                   << "/program/libkalvento_ical.so could not be loaded: Cannot load library";
}

// The program copied to a folder of its own, without the module beside it or in ../lib/kalvento/.
void TestCli::icsWithoutTheModule()
{
    QFETCH(QByteArray, module);
    QFETCH(QString, reason);
    const QString program = data("program/kalvento-cli");
    QVERIFY(QDir().mkpath(data("program")));
    QVERIFY(QFile::copy(QStringLiteral(KALVENTO_CLI_PATH), program));
    if (!module.isNull())
        QVERIFY(TestSupport::writeFile(data("program/libkalvento_ical.so"), module));
    QVERIFY(TestSupport::writeFile(data("cal.ics"),
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VEVENT\r\nUID:a\r\nDTSTAMP:20260101T000000Z\r\n"
        "DTSTART;VALUE=DATE:20270105\r\nSUMMARY:good\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), data("config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), data("share"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
    QProcess p;
    p.setProcessEnvironment(env);
    const QMap<QString, QByteArray> before = folderFiles(m_dir->path());
    for (const QStringList& args : {QStringList {"export", "--ics", data("out.ics"), "--data", data("alerts.dat")},
             QStringList {"import", "--ics", data("cal.ics"), "--data", data("alerts.dat")}}) {
        p.start(program, args);
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitCode(), 1);
        QCOMPARE(p.readAllStandardOutput(), QByteArray());
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(err.startsWith(QStringLiteral("kalvento-cli: the iCalendar module /")) && err.contains(reason)
                && err.endsWith(QLatin1Char('\n')) && err.count(QLatin1Char('\n')) == 1,
            qPrintable(err));
        QCOMPARE(folderFiles(m_dir->path()), before);
    }
    // Everything else works without it.
    p.start(program, {"due", "--data", data("alerts.dat"), "--now", "2026-12-07T09:00", "--days-after", "0"});
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitCode(), 0);
    QVERIFY(p.readAllStandardOutput().startsWith("Tomorrow"));
}

void TestCli::realProgram()
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), data("config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), data("share"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KALVENTO_CLI_PATH),
        {"due", "--data", data("alerts.dat"), "--now", "2026-12-07T09:00", "--days-after", "0", "--long-date"});
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()),
        QStringLiteral("Tomorrow ( Tue 8 Dec 2026 ) pay taxes \nIn 25 days ( Fri 1 Jan 2027 ) rent \n"));

    p.start(QStringLiteral(KALVENTO_CLI_PATH), {"due", "--data", data("missing.dat")});
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitCode(), 1);
    QVERIFY(p.readAllStandardError().startsWith("kalvento-cli: cannot find the data file"));

    p.start(QStringLiteral(KALVENTO_CLI_PATH), {"due", "--frobnicate"});
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitCode(), 2);

    for (const QStringList& help : {QStringList {"-h"}, QStringList {"help", "add"}, QStringList {"due", "--help"}}) {
        p.start(QStringLiteral(KALVENTO_CLI_PATH), help);
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(p.readAllStandardOutput().startsWith("Usage:"));
    }

    p.start(QStringLiteral(KALVENTO_CLI_PATH), {"--version"});
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(p.readAllStandardOutput(), QByteArray("kalvento-cli version 2.21c\n"));

    QVERIFY(TestSupport::writeFile(
        data("hostile.dat"), rawRecord(QDate(2026, 12, 8), "O", 0, false, 0, "\x1b]0;owned\x07\r\x08\x9d")));
    p.start(QStringLiteral(KALVENTO_CLI_PATH),
        {"due", "--data", data("hostile.dat"), "--now", "2026-12-07", "--date-format", "d-M-yyyy"});
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(p.readAllStandardOutput(), "Tomorrow ( 8-12-2026 ) \u241B]0;owned\u2407\u240D\u2408\uFFFD \n");
    QVERIFY(!QDir(data("config")).exists());

    // A time inside the hour that summer time skips is taken as the hour after it.
    QProcessEnvironment amsterdam = env;
    amsterdam.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Amsterdam"));
    p.setProcessEnvironment(amsterdam);
    p.start(QStringLiteral(KALVENTO_CLI_PATH),
        {"due", "--data", data("alerts.dat"), "--now", "2026-03-29T02:30", "--date-format", "d-M-yyyy"});
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.readAllStandardError(), QByteArray());
    QCOMPARE(p.exitCode(), 0);

    // Settings that Qt itself warns about, and a data file name with a line break: still one line.
    QVERIFY(QDir().mkpath(data("odd/Kalvento")));
    QVERIFY(QDir().mkpath(data("share/Kalvento")));
    QVERIFY(TestSupport::writeFile(data("odd/Kalvento/Kalvento.ini"),
        "[Defaults]\nFileName=Kal\\nvento.dat\nDaysAfter=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x5)\n"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), data("odd"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KALVENTO_CLI_PATH), {"due", "--now", "2026-12-07"});
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitCode(), 1);
    const QByteArray err = p.readAllStandardError();
    QVERIFY2(err.startsWith("kalvento-cli: cannot find the data file ") && err.endsWith("/Kal\u240Avento.dat\n")
            && err.count('\n') == 1,
        err.constData());
}

void TestCli::realProgramColoursOnATerminal_data()
{
    QTest::addColumn<QStringList>("variables"); // NAME=value sets, -NAME unsets
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("coloured");
    QTest::newRow("auto") << QStringList {"-NO_COLOR", "TERM=xterm"} << "auto" << true;
    QTest::newRow("auto, NO_COLOR") << QStringList {"NO_COLOR=1", "TERM=xterm"} << "auto" << false;
    QTest::newRow("auto, NO_COLOR empty") << QStringList {"NO_COLOR=", "TERM=xterm"} << "auto" << true;
    QTest::newRow("auto, TERM=dumb") << QStringList {"-NO_COLOR", "TERM=dumb"} << "auto" << false;
    QTest::newRow("always, NO_COLOR and TERM=dumb") << QStringList {"NO_COLOR=1", "TERM=dumb"} << "always" << true;
}

void TestCli::realProgramColoursOnATerminal()
{
    QFETCH(QStringList, variables);
    QFETCH(QString, mode);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), data("config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), data("share"));
    for (const QString& v : variables) {
        if (v.startsWith(QLatin1Char('-')))
            env.remove(v.mid(1));
        else
            env.insert(v.section(QLatin1Char('='), 0, 0), v.section(QLatin1Char('='), 1));
    }
    const QByteArray out = onTerminal({"due", "--data", data("alerts.dat"), "--now", "2026-12-07", "--date-format",
                                          "d-M-yyyy", "--days-after", "0", "--color", mode},
        env);
    QVERIFY2(out.contains("Tomorrow ( 8-12-2026 ) pay taxes"), out.constData());
    QFETCH(bool, coloured);
    QCOMPARE(out.contains("\x1b[32mTomorrow"), coloured);
    QCOMPARE(out.contains('\x1b'), coloured);
}

void TestCli::bashCompletion_data()
{
    QTest::addColumn<QStringList>("words"); // after kalvento-cli, the last one being completed
    QTest::addColumn<QStringList>("offered");
    QTest::newRow("commands") << QStringList {
        ""} << QStringList {"due", "list", "add", "export", "import", "help", "-h", "--help", "--version"};
    QTest::newRow("a command") << QStringList {"l"} << QStringList {"list"};
    QTest::newRow("help of a command") << QStringList {"help", ""}
                                       << QStringList {"due", "list", "add", "export", "import"};
    QTest::newRow("import's options") << QStringList {
        "import", "--d"} << QStringList {"--data", "--days-after", "--days-ahead", "--date-format", "--dry-run"};
    QTest::newRow("due's options") << QStringList {"due", "--l"} << QStringList {"--long-date", "--lines"};
    QTest::newRow("list's options") << QStringList {"list", "--j"} << QStringList {"--json"};
    QTest::newRow("add's colour") << QStringList {"add", "--col"} << QStringList {"--colour", "--color"};
    QTest::newRow("when-codes") << QStringList {"add", "--when", "EE"} << QStringList {"EEW", "EEM"};
    QTest::newRow("when-codes after =") << QStringList {"add", "--when=EO"} << QStringList {"EOW", "EOM"};
    QTest::newRow("colour modes") << QStringList {"due", "--color", "a"} << QStringList {"auto", "always"};
    QTest::newRow("no modes for add's colour") << QStringList {"add", "--color", ""} << QStringList();
    QTest::newRow("a message is free text") << QStringList {"add", "--message", ""} << QStringList();
}

void TestCli::bashCompletion()
{
    QFETCH(QStringList, words);
    // bash-completion's two helpers that the script uses, reduced to what it needs of them.
    const QString script
        = QStringLiteral("source \"$0\" || exit 1\n"
                         "_init_completion() { cur=${COMP_WORDS[COMP_CWORD]}; prev=${COMP_WORDS[COMP_CWORD-1]};"
                         " words=(\"${COMP_WORDS[@]}\"); cword=$COMP_CWORD; }\n"
                         "_filedir() { :; }\n"
                         "COMP_WORDS=(kalvento-cli \"$@\"); COMP_CWORD=$#\n"
                         "_kalvento_cli\n"
                         "printf '%s\\n' \"${COMPREPLY[@]}\"\n");
    QProcess bash;
    bash.start(QStringLiteral("bash"),
        QStringList {"--norc", "--noprofile", "-c", script, KALVENTO_SOURCE_DIR "/resources/completion/kalvento-cli"}
            + words);
    QVERIFY(bash.waitForFinished(20000));
    QCOMPARE(bash.readAllStandardError(), QByteArray());
    QCOMPARE(bash.exitCode(), 0);
    QStringList offered = QString::fromUtf8(bash.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QTEST(offered, "offered");
}

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
