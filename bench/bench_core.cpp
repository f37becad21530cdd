// Load, compute with sentences and sort, the whole due command of the CLI, and save with the CSV
// export, at 65,535 alerts.
#include "cli/Cli.h"
#include "engine/PhraseFile.h"
#include "model/CsvExport.h"
#include "model/DataFile.h"
#include "platform/DateValue.h"
#include "session/AlertSession.h"

#include <QBuffer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

class Memo final : public AlertSink
{
public:
    void clearAlerts() override { count = 0; }
    void appendAlertLine(const QString&, quint32) override { ++count; }
    void moveCaretToStart() override { }
    int alertLineCount() const override { return count; }
    int count = 0;
};

} // namespace

class BenchCore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void load();
    void computeWithSentences();
    void cliDue();
    void save();

private:
    QTemporaryDir m_dir;
    QString m_folder;
    QByteArray m_file;
};

void BenchCore::initTestCase()
{
    m_folder = m_dir.path() + QLatin1Char('/');
    const QString generator = QCoreApplication::applicationDirPath() + QStringLiteral("/kalvento-generate");
    QCOMPARE(QProcess::execute(generator, {QStringLiteral("65535"), m_folder + QStringLiteral("KalventoE.dat")}), 0);
    QFile f(m_folder + QStringLiteral("KalventoE.dat"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    m_file = f.readAll();
}

void BenchCore::load()
{
    const LocaleDates dates(DateNames::english(), QStringLiteral("d-M-yyyy"));
    const DateText text(dates, Language::English);
    AlertList list;
    DataFile::LoadOptions options;
    options.now = DateValue::fromDate(QDate(2026, 12, 24));
    QBENCHMARK
    {
        QBuffer b(&m_file);
        b.open(QIODevice::ReadOnly);
        DataFile::read(b, list, text, options);
    }
    qInfo("rows: %d", list.gridRowCount() - 1);
}

void BenchCore::computeWithSentences()
{
    const LocaleDates dates(DateNames::english(), QStringLiteral("d-M-yyyy"));
    const DateText text(dates, Language::English);
    AlertList list;
    DataFile::LoadOptions options;
    options.now = DateValue::fromDate(QDate(2026, 12, 24));
    QBuffer b(&m_file);
    b.open(QIODevice::ReadOnly);
    DataFile::read(b, list, text, options);
    PhraseTable phrases;
    PhraseFile::LoadPhraseTable({}, phrases);
    SentenceBuilder builder(phrases, dates);
    builder.setNow(QDateTime(QDate(2026, 12, 24), QTime(9, 0)));
    Memo memo;
    QBENCHMARK
    {
        RunDueComputation(list, text, 3, QDateTime(QDate(2026, 12, 24), QTime(9, 0)), builder, phrases, memo);
    }
    qInfo("due events: %d", memo.count);
}

// What `kalvento-cli due` does between reading its arguments and writing its output.
void BenchCore::cliDue()
{
    MemorySettingsStore store;
    CliEnvironment env;
    env.settings = &store;
    env.useSystemLocale = false;
    env.localePattern = QStringLiteral("d-M-yyyy");
    const QStringList args = {QStringLiteral("due"), QStringLiteral("--data"),
        m_folder + QStringLiteral("KalventoE.dat"), QStringLiteral("--now"), QStringLiteral("2026-12-24T09:00")};
    qsizetype bytes = 0;
    QBENCHMARK
    {
        CliOutput output;
        QCOMPARE(runCli(args, env, output), 0);
        bytes = output.out.size();
    }
    qInfo("output bytes: %lld", static_cast<long long>(bytes));
}

void BenchCore::save()
{
    const LocaleDates dates(DateNames::english(), QStringLiteral("d-M-yyyy"));
    AlertList list;
    PhraseTable phrases;
    Settings settings;
    settings.dataFolder = m_folder;
    MemorySettingsStore store;
    FixedClock clock(QDateTime(QDate(2026, 12, 24), QTime(9, 0)));
    Memo memo;
    AlertSession session({list, phrases, settings, store, clock, dates, Language::English, memo});
    connect(&session, &AlertSession::error, this, [](const QString& text) { qWarning("%s", qPrintable(text)); });
    session.load(m_folder, QStringLiteral("KalventoE.dat"));
    QBENCHMARK
    {
        QVERIFY(session.save());
    }
}

QTEST_GUILESS_MAIN(BenchCore)
#include "bench_core.moc"
