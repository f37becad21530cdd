// kalvento-screenshots OUTPUT_FOLDER: starts the program offscreen with settings and alerts of its own
// and saves its main, edit and options windows as main-<lang>.png, edit-<lang>.png and options-<lang>.png.
#include "app/Application.h"
#include "app/MainForm.h"
#include "icons/Icons.h"
#include "model/DataFile.h"
#include "model/DateText.h"
#include "platform/SystemInfo.h"
#include "support/QtTranslations.h"
#include "support/SystemFacts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPalette>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <functional>

namespace {

QTextStream& err()
{
    static QTextStream s(stderr);
    return s;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() && f.flush();
}

bool waitFor(const std::function<bool()>& done, int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return true;
}

// The same day and month so many years or months back; the day itself where that day does not exist.
QDate yearsBack(QDate date, int years)
{
    const QDate d = date.addYears(-years);
    return d.day() == date.day() ? d : date;
}

QDate monthsBack(QDate date, int months)
{
    const QDate d = date.addMonths(-months);
    return d.day() == date.day() ? d : date;
}

struct Alert
{
    QDate first;
    const char* when;
    int ahead;
    const char* english;
    const char* dutch;
};

// Birthdays, payments, appointments and days off around today: a few past, two today, most coming.
std::vector<Alert> sampleAlerts(QDate today)
{
    const auto at = [today](int days) { return today.addDays(days); };
    return {
        {yearsBack(at(-2), 38), "EY", 7, "Anna's birthday: send a card", "Verjaardag van Anna: kaartje sturen"},
        {monthsBack(at(-1), 5), "EM", 5, "Pay the rent", "Huur betalen"},
        {yearsBack(at(0), 12), "EY", 10, "Wedding anniversary: book a table at Luigi's",
            "Trouwdag: tafel reserveren bij Luigi"},
        {at(0), "O", 3, "Dentist at 14:30", "Tandarts om 14:30"},
        {at(1 - 7 * 20), "EW", 1, "Put the bins out", "Containers buiten zetten"},
        {at(3), "O", 7, "Car to the garage for its yearly service", "Auto naar de garage voor de jaarlijkse beurt"},
        {monthsBack(at(6), 9), "EQ", 14, "Water bill due", "Waterrekening betalen"},
        {yearsBack(at(10), 81), "EY", 14, "Grandpa Joe's birthday", "Verjaardag van opa Joop"},
        {at(17), "O", 30, "Day off: the children's school play", "Vrije dag: schooluitvoering van de kinderen"},
        {yearsBack(at(25), 1), "EY", 30, "Summer holiday: the ferry leaves at 9:00",
            "Zomervakantie: de boot vertrekt om 9:00"},
        {at(48), "O", 14, "Renew the passport", "Paspoort verlengen"},
        {yearsBack(at(73), 64), "EY", 7, "Mum's birthday", "Verjaardag van mama"},
    };
}

bool writeAlertFile(const QString& path, Language language, QDate today)
{
    const LocaleDates dates = LocaleDates::system();
    const std::vector<Alert> alerts = sampleAlerts(today);
    AlertList list(language);
    list.setGridRowCount(static_cast<int>(alerts.size()) + 1);
    int row = 1;
    for (const Alert& a : alerts) {
        list.setCell(AlertList::FirstDate, row, dates.formatShort(a.first));
        list.setCell(AlertList::When, row, QString::fromLatin1(a.when));
        list.setCell(AlertList::Ahead, row, QString::number(a.ahead));
        list.setCell(AlertList::Message, row, pick(language, a.dutch, a.english));
        ++row;
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    return DataFile::write(buffer, list, DateText(dates, language), 30) && writeFile(path, buffer.data());
}

bool save(QWidget& window, const QString& path)
{
    if (!window.grab().save(path, "PNG")) {
        err() << "cannot write " << path << Qt::endl;
        return false;
    }
    QTextStream(stdout) << path << Qt::endl;
    return true;
}

// Clicks a toolbar button of the main window, saves the modal window it opens, then closes it.
bool shootModal(TMainForm& main, const QString& button, const QString& window, const QString& path,
    const std::function<void(QWidget&)>& prepare, const std::function<void(QWidget&)>& close)
{
    auto* speed = main.findChild<QToolButton*>(button);
    if (!speed || !speed->isEnabled()) {
        err() << button << " is missing or disabled" << Qt::endl;
        return false;
    }
    bool saved = false;
    bool seen = false;
    auto* poll = new QTimer(qApp);
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, qApp, [&, poll] {
        QWidget* w = QApplication::activeModalWidget();
        if (seen || !w || !w->isVisible() || w->objectName() != window)
            return;
        seen = true;
        poll->stop();
        poll->deleteLater();
        // Once the window has settled: its first paint and the steps it runs right after showing.
        QTimer::singleShot(300, w, [&, w] {
            if (prepare)
                prepare(*w);
            saved = save(*w, path);
            close(*w);
        });
    });
    poll->start();
    speed->click();
    if (!seen) {
        poll->deleteLater();
        err() << button << " did not open " << window << Qt::endl;
    }
    return saved;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings and data of its own, before anything reads the user's.
    QTemporaryDir home;
    if (!home.isValid()) {
        err() << "cannot make a temporary folder" << Qt::endl;
        return 1;
    }
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));

    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Kalvento"));
    QCoreApplication::setApplicationName(QStringLiteral("Kalvento"));
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        err() << "usage: kalvento-screenshots OUTPUT_FOLDER" << Qt::endl;
        return 2;
    }
    const QString output = QDir(args[1]).absolutePath() + QLatin1Char('/');
    if (!QDir().mkpath(output)) {
        err() << "cannot make " << output << Qt::endl;
        return 1;
    }

    const Language language = LanguageDetect::fromEnvironment();
    const bool nl = language == Language::Dutch;
    const QString suffix = nl ? QStringLiteral("-nl.png") : QStringLiteral("-en.png");
    const QString config = home.filePath(QStringLiteral("config/Kalvento/"));
    const QString data = home.filePath(QStringLiteral("data/Kalvento/"));
    QDir().mkpath(config);
    QDir().mkpath(data);
    // The gauge shows; a short delay so that it fills visibly in a few seconds.
    if (!writeFile(config + QStringLiteral("Kalvento.ini"),
            "[Defaults]\nAutoUpdate=0\nSound%20On=0\nTimer%20On=1\nDuration=20\n"
            "Top=100\nLeft=100\nWidth=720\nHeight=400\nEditCol3Width=360\n")) {
        err() << "cannot write the settings" << Qt::endl;
        return 1;
    }
    const QString dataFile = Settings::defaultDataFileName(language);
    const QString phraseFile = nl ? QStringLiteral("KalventoN.trn") : QStringLiteral("KalventoE.trn");
    const QString phrases = SystemInfo::findProgramFile(phraseFile, SystemInfo::programFolder());
    if (!writeAlertFile(data + dataFile, language, QDate::currentDate()) || !QFile::copy(phrases, data + phraseFile)) {
        err() << "cannot write the data files into " << data << Qt::endl;
        return 1;
    }

    // KALVENTO_SCREENSHOT_PALETTE=dark: the windows as a dark desktop theme shows them.
    if (qEnvironmentVariable("KALVENTO_SCREENSHOT_PALETTE") == QLatin1String("dark")) {
        QPalette dark;
        const QColor base(0x22, 0x20, 0x20);
        for (const auto& [role, colour] : std::initializer_list<std::pair<QPalette::ColorRole, QColor>> {
                 {QPalette::Window, base}, {QPalette::WindowText, QColor(0xE8, 0xE6, 0xE3)}, {QPalette::Base, base},
                 {QPalette::AlternateBase, QColor(0x2A, 0x28, 0x28)}, {QPalette::Text, QColor(0xE8, 0xE6, 0xE3)},
                 {QPalette::Button, QColor(0x3A, 0x38, 0x38)}, {QPalette::ButtonText, QColor(0xE8, 0xE6, 0xE3)},
                 {QPalette::Highlight, QColor(0x35, 0x84, 0xE4)}, {QPalette::HighlightedText, QColor(Qt::white)},
                 {QPalette::Mid, QColor(0x55, 0x52, 0x52)}})
            dark.setColor(role, colour);
        QApplication::setPalette(dark);
    }
    SystemFacts::setCurrent(SystemFacts::compute());
    QApplication::setApplicationDisplayName(QString());
    QApplication::setWindowIcon(applicationIcon());
    loadQtTranslations(app, language);

    // A message box would stop the run: say what it said and close it.
    bool boxSeen = false;
    QTimer boxWatch;
    boxWatch.setInterval(100);
    QObject::connect(&boxWatch, &QTimer::timeout, &app, [&boxSeen] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            err() << "message box: " << box->text() << Qt::endl;
            boxSeen = true;
            box->reject();
        }
    });
    boxWatch.start();

    bool ok = true;
    {
        Application kalvento(Application::Options {}, language);
        TMainForm& main = kalvento.mainForm();
        bool started = false;
        QObject::connect(&main, &TMainForm::startupFinished, &app, [&started] { started = true; });
        kalvento.show();
        if (!waitFor([&] { return started; }, 10000)) {
            err() << "the start-up run did not finish" << Qt::endl;
            return 1;
        }
        // A third of the countdown.
        if (!waitFor([&] { return main.tickCount() >= 60; }, 15000))
            err() << "the shut-off timer did not run" << Qt::endl;
        main.stopShutOff();
        QCoreApplication::processEvents();
        ok = save(main, output + QStringLiteral("main") + suffix);
        ok = shootModal(main, QStringLiteral("SpeedEdit"), QStringLiteral("EditForm"),
                 output + QStringLiteral("edit") + suffix, nullptr,
                 [](QWidget& w) { static_cast<QDialog&>(w).reject(); })
            && ok;
        ok = shootModal(
                 main, QStringLiteral("SpeedOptions"), QStringLiteral("OptionsForm"),
                 output + QStringLiteral("options") + suffix,
                 [](QWidget& w) {
                     // The data folder as a user sees it, not the temporary one of this run; Cancel puts it back.
                     if (auto* path = w.findChild<QLineEdit*>(QStringLiteral("PathEdit")))
                         path->setText(QStringLiteral("/home/user/.local/share/Kalvento/"));
                 },
                 [](QWidget& w) {
                     if (auto* cancel = w.findChild<QAbstractButton*>(QStringLiteral("BtnCancel")))
                         cancel->click();
                     else
                         static_cast<QDialog&>(w).reject();
                 })
            && ok;
        main.stopShutOff();
    }
    return ok && !boxSeen ? 0 : 1;
}
