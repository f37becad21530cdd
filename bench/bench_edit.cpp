// The edit window over generated alerts: opening an unsorted list (sort, show, first paint) against a plain
// QTableView over a model of the same rows showing its first page, opening it again, and what one Del, one
// Insert and one change (each with its repaint) cost at 1,000 and 65,535 alerts.
// `bench_edit --open edit|table FILE` loads FILE, opens the edit window or a plain QTableView over the same
// model once, and ends: the processes that bench/edit.sh times and whose peak memory it measures.
#include "edit/AlertSort.h"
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
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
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

// Milliseconds of a plain QTableView made over the model, shown, and painted once; it is left shown in *view.
double showPlainTable(QAbstractItemModel& model, const QSize& size, std::unique_ptr<QTableView>& view)
{
    QElapsedTimer timer;
    timer.start();
    view = std::make_unique<QTableView>();
    view->setModel(&model);
    view->verticalHeader()->hide();
    view->resize(size);
    view->show();
    view->repaint();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double msSince(const QElapsedTimer& t)
{
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

// Runs `step` once the dialog is up and modal; it must close it.
void whenShown(QWidget& dialog, std::function<void()> step)
{
    auto* timer = new QTimer(&dialog);
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, &dialog, [timer, &dialog, step = std::move(step)] {
        if (!dialog.isVisible() || QApplication::activeModalWidget() != &dialog)
            return;
        timer->stop();
        timer->deleteLater();
        step();
    });
    timer->start();
}

struct Window
{
    Window()
    {
        calendar = std::make_unique<TCalendarDlg>(Language::English, locale, clock);
        prop = std::make_unique<TPropForm>(Language::English, session, settings, *calendar);
        print = std::make_unique<TPrintForm>(Language::English, list, settings, locale, clock);
        form = std::make_unique<TEditForm>(
            Language::English, list, settings, session, dates, *prop, *print, help, QString());
        form->setClock(clock);
    }

    bool load(const QString& path)
    {
        form->hide();
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly))
            return false;
        DataFile::read(in, list, dates, {30, clock.nowValue()});
        return true;
    }

    // Show with the first paint; milliseconds.
    double open()
    {
        form->hide();
        QElapsedTimer timer;
        timer.start();
        form->show();
        form->repaint();
        return msSince(timer);
    }

    void acceptProp(const QString& date, const QString& message)
    {
        whenShown(*prop, [this, date, message] {
            if (!date.isEmpty())
                prop->setDateText(date);
            prop->setMessage(message);
            prop->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
        });
    }

    FixedClock clock {QDateTime(QDate(2026, 12, 24), QTime(9, 0))};
    LocaleDates locale {DateNames::english(), QStringLiteral("d-M-yyyy")};
    DateText dates {locale, Language::English};
    Settings settings;
    NoHelpViewer help;
    AlertList list {Language::English};
    MemorySettingsStore store;
    PhraseTable phrases;
    NoMemo memo;
    AlertSession session {{list, phrases, settings, store, clock, locale, Language::English, memo}};
    std::unique_ptr<TCalendarDlg> calendar;
    std::unique_ptr<TPropForm> prop;
    std::unique_ptr<TPrintForm> print;
    std::unique_ptr<TEditForm> form;
};

// The process's peak resident memory so far, in KiB.
long peakKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

} // namespace

class BenchEdit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void openUnsorted();
    void openSorted();
    void editCosts_data();
    void editCosts();

private:
    QString file(int alerts) const { return m_dir.filePath(QStringLiteral("alerts%1.dat").arg(alerts)); }

    QTemporaryDir m_dir;
    std::unique_ptr<Window> m_window;
};

void BenchEdit::initTestCase()
{
    const QString generator = QCoreApplication::applicationDirPath() + QStringLiteral("/kalvento-generate");
    for (const int alerts : {1000, 65535}) {
        QCOMPARE(QProcess::execute(generator,
                     {QString::number(alerts), file(alerts), QStringLiteral("1"), QStringLiteral("2026-12-24")}),
            0);
    }
    m_window = std::make_unique<Window>();
}

void BenchEdit::openUnsorted()
{
    Window& w = *m_window;
    std::vector<double> opens;
    std::vector<double> floors;
    for (int run = 0; run < 7; ++run) {
        QVERIFY(w.load(file(65535)));
        opens.push_back(w.open());
        w.form->hide();
        // The floor, in the same run: a plain QTableView over the same rows of the same model, as the reader
        // left them (cells made when they are shown).
        QVERIFY(w.load(file(65535)));
        std::unique_ptr<QTableView> view;
        floors.push_back(showPlainTable(w.list, w.form->StringGrid()->size(), view));
    }
    // The sort alone, on the list as the reader leaves it.
    std::vector<double> keyTimes;
    std::vector<double> orderTimes;
    std::vector<double> sorts;
    for (int run = 0; run < 7; ++run) {
        QVERIFY(w.load(file(65535)));
        QElapsedTimer t;
        t.start();
        const std::vector<int> keys = AlertSortKeys(w.list, w.dates, w.clock.nowValue());
        keyTimes.push_back(msSince(t));
        t.start();
        const std::vector<int> order = AlertSortOrder(keys);
        orderTimes.push_back(msSince(t));
        t.start();
        w.list.reorderRows(order);
        sorts.push_back(msSince(t));
    }
    qInfo("the sort alone: keys %.2f ms, order %.2f ms, moving the rows %.2f ms (medians)", median(keyTimes),
        median(orderTimes), median(sorts));
    const double open = median(opens);
    const double floor = median(floors);
    qInfo("open with sort of %d rows: median %.1f ms (min %.1f, max %.1f); plain QTableView %.1f ms; ratio %.2f",
        w.list.gridRowCount() - 1, open, *std::min_element(opens.begin(), opens.end()),
        *std::max_element(opens.begin(), opens.end()), floor, open / floor);
    // Sorted by month and day.
    const QDate first = w.locale.parseShort(w.list.cell(AlertList::FirstDate, 1));
    const QDate last = w.locale.parseShort(w.list.cell(AlertList::FirstDate, w.list.gridRowCount() - 1));
    QCOMPARE(first.month(), 1);
    QCOMPARE(last.month(), 12);
}

void BenchEdit::openSorted()
{
    Window& w = *m_window;
    QVERIFY(w.load(file(65535)));
    w.open();
    QBENCHMARK
    {
        w.open();
    }
}

void BenchEdit::editCosts_data()
{
    QTest::addColumn<int>("alerts");
    QTest::newRow("1000") << 1000;
    QTest::newRow("65535") << 65535;
}

void BenchEdit::editCosts()
{
    QFETCH(int, alerts);
    Window& w = *m_window;
    QVERIFY(w.load(file(alerts)));
    w.open();
    QTableView* grid = w.form->StringGrid();
    constexpr int kRuns = 21;

    std::vector<double> deletes;
    for (int run = 0; run < kRuns; ++run) {
        w.form->setCurrentRow(w.list.gridRowCount() / 2);
        grid->viewport()->repaint();
        QElapsedTimer t;
        t.start();
        w.form->SpeedDeleteClick();
        grid->viewport()->repaint();
        deletes.push_back(msSince(t));
    }

    // The dialog's own showing is in these figures too.
    std::vector<double> inserts;
    for (int run = 0; run < kRuns; ++run) {
        const int rows = w.list.gridRowCount();
        w.acceptProp(QStringLiteral("  2-2-2027"), QStringLiteral("added %1").arg(run));
        QElapsedTimer t;
        t.start();
        w.form->SpeedAddClick();
        grid->viewport()->repaint();
        inserts.push_back(msSince(t));
        QCOMPARE(w.list.gridRowCount(), rows + 1);
    }

    std::vector<double> changes;
    for (int run = 0; run < kRuns; ++run) {
        w.form->setCurrentRow(w.list.gridRowCount() / 3);
        grid->viewport()->repaint();
        w.acceptProp({}, QStringLiteral("changed %1").arg(run));
        QElapsedTimer t;
        t.start();
        w.form->SpeedEditClick();
        grid->viewport()->repaint();
        changes.push_back(msSince(t));
    }
    qInfo("%d alerts: Del %.2f ms, Insert %.2f ms, change %.2f ms (medians of %d)", alerts, median(deletes),
        median(inserts), median(changes), kRuns);
}

namespace {

int openOnce(const QString& what, const QString& path)
{
    Window w;
    if (!w.load(path))
        return 1;
    const long loaded = peakKiB();
    std::unique_ptr<QTableView> view;
    if (what == QLatin1String("edit"))
        w.open();
    else
        showPlainTable(w.list, w.form->StringGrid()->size(), view);
    std::printf("%s: peak after load %ld KiB, after opening %ld KiB\n", qPrintable(what), loaded, peakKiB());
    std::fflush(stdout);
    std::_Exit(0);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 4 && QByteArrayView(argv[1]) == "--open")
        return openOnce(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    BenchEdit bench;
    return QTest::qExec(&bench, argc, argv);
}

#include "bench_edit.moc"
