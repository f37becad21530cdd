// kalvento: warns its user in time of dated events.
#include "app/Application.h"
#include "app/InstanceServer.h"
#include "app/MainForm.h"
#include "icons/Icons.h"
#include "platform/Process.h"
#include "platform/SingleInstance.h"
#include "platform/TerminationSignals.h"
#include "platform/UserError.h"
#include "product/Product.h"
#include "support/MessageBox.h"
#include "support/QtTranslations.h"
#include "support/SystemFacts.h"

#include <QApplication>
#include <QProcess>
#include <QSessionManager>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// A conversion error that no dialog catches ends the running operation with an error box.
class KalventoApplication final : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const UserError& e) {
            MessageBox::critical(nullptr, QStringLiteral("Kalvento"), e.message());
        }
        return false;
    }
};

const char* const kUsage = R"(Usage: kalvento [a] [--quit-after-paint]
  a                   started at login: ends at once when nothing is due
  --quit-after-paint  end right after the alerts are painted (for benchmarks)
  --help, --version
)";

} // namespace

int main(int argc, char** argv)
{
    // Answered before the window system is asked for, so that they also work without a display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("kalvento %s\n", qPrintable(Product::versionText(false)));
            return 0;
        }
    }

    // A write beyond the file size limit fails and is reported, instead of ending the program mid-save.
    Process::ignoreFileSizeSignal();

    KalventoApplication app(argc, argv);
    // Installed before anything can ask a question; what comes before the window is answered once it shows.
    TerminationSignals termination;
    QCoreApplication::setOrganizationName(QStringLiteral("Kalvento"));
    QCoreApplication::setApplicationName(QStringLiteral("Kalvento"));
    // The window's app id on Wayland: the desktop shell finds the menu entry, and its icon, by it.
    QGuiApplication::setDesktopFileName(Product::kDesktopId);

    Application::Options options;
    for (const QString& a : app.arguments().mid(1)) {
        if (a == QLatin1String("--quit-after-paint")) {
            options.quitAfterPaint = true;
        } else {
            options.arguments << a;
        }
    }

    InstanceServer server(singleInstancePath());
    // Without a server of its own (or a private folder for one) the program still runs; it only cannot be
    // raised by a second start.
    if (!server.name().isEmpty() && !server.listen() && InstanceServer::askRunningInstance(server.name()))
        return 0;
    // After the window has gone, for its notification: the new window comes as from a start by hand.
    options.restart = [&server] {
        server.close();
        QStringList arguments = QCoreApplication::arguments().mid(1);
        for (qsizetype i = std::min<qsizetype>(3, arguments.size()) - 1; i >= 0; --i)
            if (arguments[i] == QLatin1String("a"))
                arguments.removeAt(i);
        QProcess::startDetached(QCoreApplication::applicationFilePath(), arguments);
    };

    const Language language = LanguageDetect::fromEnvironment();
    SystemFacts::setCurrent(SystemFacts::compute());
    QApplication::setApplicationDisplayName(QString());
    QApplication::setWindowIcon(applicationIcon());
    loadQtTranslations(app, language);

    Application kalvento(options, language);
    QObject::connect(
        &server, &InstanceServer::raiseRequested, &kalvento.mainForm(), [&kalvento] { kalvento.raiseRequested(); });
    // Ended from outside (a logout, a service stop, kill): closed as by the exit button, saving first. A failed
    // save keeps the window, as it does then; a second request ends the program without saving. While a dialog
    // or question of the window is open the close waits for it: it could run a save inside one under way.
    QTimer endWhenNoDialog;
    endWhenNoDialog.setInterval(250);
    const auto endFromOutside = [&kalvento, &endWhenNoDialog] {
        // Without its window the closing steps have run already.
        if (kalvento.isLingering()) {
            QCoreApplication::exit(0);
            return;
        }
        if (QApplication::activeModalWidget()) {
            endWhenNoDialog.start();
            return;
        }
        endWhenNoDialog.stop();
        TMainForm& form = kalvento.mainForm();
        if (form.close() && !form.isVisible())
            QCoreApplication::exit(0);
    };
    QObject::connect(&termination, &TerminationSignals::requested, &kalvento.mainForm(), endFromOutside);
    QObject::connect(&endWhenNoDialog, &QTimer::timeout, &kalvento.mainForm(), endFromOutside);
    if (termination.wasRequested())
        QMetaObject::invokeMethod(&kalvento.mainForm(), endFromOutside, Qt::QueuedConnection);
    // The session manager asks before it ends the session: the changes are saved, the window stays. Not while a
    // dialog is open, for the same reason.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &kalvento.mainForm(), [&kalvento](QSessionManager&) {
        if (!QApplication::activeModalWidget() && !kalvento.isLingering())
            kalvento.mainForm().saveForEnd();
    });
    kalvento.show();
    return app.exec();
}
