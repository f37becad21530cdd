// kalvento-help: the help viewer of the window, in a process of its own. It reads requests from its standard
// input, answers them on its standard output, and ends with its input.
#include "help/ChmHelpService.h"
#include "help/HelpProtocol.h"
#include "icons/Icons.h"
#include "platform/InputLines.h"
#include "platform/Process.h"
#include "product/Product.h"
#include "support/QtTranslations.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    InputLines::keepStandardInput();
    // Stuck in a help file, it still goes when the window goes.
    Process::endWithParent();

    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Kalvento"));
    QCoreApplication::setApplicationName(QStringLiteral("Kalvento"));
    // The help window belongs to the program's menu entry.
    QGuiApplication::setDesktopFileName(Product::kDesktopId);
    QApplication::setApplicationDisplayName(QString());
    QApplication::setWindowIcon(applicationIcon());
    // The help window may be closed and asked for again; only the end of the input ends the viewer.
    QApplication::setQuitOnLastWindowClosed(false);

    Language language = Language::English;
    const QStringList arguments = app.arguments();
    const qsizetype option = arguments.indexOf(QLatin1String(HelpProtocol::kLanguageOption));
    if (option > 0 && option + 1 < arguments.size())
        language = HelpProtocol::languageFromArgument(arguments.at(option + 1));
    loadQtTranslations(app, language);

    ChmHelpService help(language);
    InputLines input;
    QObject::connect(&input, &InputLines::lineRead, &app, [&help](const QByteArray& line) {
        const HelpProtocol::Request request = HelpProtocol::parseRequest(line);
        switch (request.kind) {
        case HelpProtocol::Request::Show: {
            const QByteArray answer = HelpProtocol::answer(help.showTopic(request.helpFile, request.topic));
            std::fwrite(answer.constData(), 1, static_cast<size_t>(answer.size()), stdout);
            std::fflush(stdout);
            break;
        }
        case HelpProtocol::Request::Close:
            help.closeHelp();
            break;
        case HelpProtocol::Request::Invalid:
            std::fprintf(stderr, "%s: unknown request ignored\n", HelpProtocol::kProgramName);
            break;
        }
    });
    QObject::connect(&input, &InputLines::ended, &app, &QCoreApplication::quit);
    return app.exec();
}
