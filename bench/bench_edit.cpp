// The edit window at 65,535 generated alerts: opening an unsorted list (sort, show, first paint), opening it
// again already sorted, and deleting the first row.
#include "edit/CalendarDlg.h"
#include "edit/EditForm.h"
#include "edit/PrintForm.h"
#include "edit/PropForm.h"
#include "model/AlertList.h"
#include "model/DataFile.h"
#include "model/DateText.h"
#include "platform/Clock.h"
#include "platform/DateValue.h"
#include "platform/Help.h"
#include "session/AlertSession.h"
#include "settings/Settings.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>

namespace {

class NoMemo final : public AlertSink
{
public:
    void clearAlerts() override { }
    void appendAlertLine(const QString&, quint32) override { }
    void moveCaretToStart() override { }
    int alertLineCount() const override { return 0; }
};

} // namespace

class BenchEdit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void openUnsorted();
    void openSorted();
    void deleteFirstRow();

private:
    void load();
    // Show with the first paint; milliseconds.
    double open();

    QTemporaryDir m_dir;
    QByteArray m_file;
    FixedClock m_clock {QDateTime(QDate(2026, 12, 24), QTime(9, 0))};
    LocaleDates m_locale {DateNames::english(), QStringLiteral("d-M-yyyy")};
    DateText m_dates {m_locale, Language::English};
    Settings m_settings;
    NoHelpViewer m_help;
    AlertList m_list {Language::English};
    MemorySettingsStore m_store;
    PhraseTable m_phrases;
    NoMemo m_memo;
    AlertSession m_session {{m_list, m_phrases, m_settings, m_store, m_clock, m_locale, Language::English, m_memo}};
    std::unique_ptr<TCalendarDlg> m_calendar;
    std::unique_ptr<TPropForm> m_prop;
    std::unique_ptr<TPrintForm> m_print;
    std::unique_ptr<TEditForm> m_form;
};

void BenchEdit::initTestCase()
{
    const QString path = m_dir.path() + QStringLiteral("/KalventoE.dat");
    const QString generator = QCoreApplication::applicationDirPath() + QStringLiteral("/kalvento-generate");
    QCOMPARE(QProcess::execute(generator, {QStringLiteral("65535"), path}), 0);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    m_file = f.readAll();
    m_calendar = std::make_unique<TCalendarDlg>(Language::English, m_locale, m_clock);
    m_prop = std::make_unique<TPropForm>(Language::English, m_session, m_settings, *m_calendar);
    m_print = std::make_unique<TPrintForm>(Language::English, m_list, m_settings, m_locale, m_clock);
    m_form = std::make_unique<TEditForm>(
        Language::English, m_list, m_settings, m_session, m_dates, *m_prop, *m_print, m_help, QString());
    m_form->setClock(m_clock);
}

void BenchEdit::load()
{
    m_form->hide();
    QBuffer in(&m_file);
    QVERIFY(in.open(QIODevice::ReadOnly));
    DataFile::read(in, m_list, m_dates, {30, m_clock.nowValue()});
    // Expired one-time alerts are left out by the reader.
    QVERIFY(m_list.gridRowCount() > 60000);
}

double BenchEdit::open()
{
    m_form->hide();
    QElapsedTimer timer;
    timer.start();
    m_form->show();
    m_form->repaint();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

void BenchEdit::openUnsorted()
{
    std::vector<double> times;
    for (int run = 0; run < 7; ++run) {
        load();
        times.push_back(open());
    }
    std::sort(times.begin(), times.end());
    qInfo("open with sort of %d rows: median %.1f ms, min %.1f, max %.1f (7 runs)", m_list.gridRowCount() - 1, times[3],
        times.front(), times.back());
    // Sorted by month and day.
    const QDate first = m_locale.parseShort(m_list.cell(AlertList::FirstDate, 1));
    const QDate last = m_locale.parseShort(m_list.cell(AlertList::FirstDate, m_list.gridRowCount() - 1));
    QCOMPARE(first.month(), 1);
    QCOMPARE(last.month(), 12);
}

void BenchEdit::openSorted()
{
    load();
    open();
    QBENCHMARK
    {
        open();
    }
}

void BenchEdit::deleteFirstRow()
{
    load();
    open();
    QBENCHMARK
    {
        m_form->setCurrentRow(1);
        m_form->SpeedDeleteClick();
        m_form->StringGrid()->viewport()->repaint();
    }
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchEdit bench;
    return QTest::qExec(&bench, argc, argv);
}

#include "bench_edit.moc"
