// kalvento-cli: prints the due alerts in a terminal.
#include "cli/Cli.h"
#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QStandardPaths>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Kalvento"));
    QCoreApplication::setApplicationName(QStringLiteral("Kalvento"));

    IniSettingsStore settings;
    CliEnvironment env;
    env.settings = &settings;
    env.language = LanguageDetect::fromEnvironment();
    env.programRunning = [] { return isInstanceRunning(); };
    env.stdoutIsTerminal = isatty(fileno(stdout)) == 1;
    env.defaultDataFolder = [] {
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Kalvento/");
    };

    CliOutput output;
    const int status = runCli(app.arguments().mid(1), env, output);
    std::fwrite(output.out.constData(), 1, static_cast<size_t>(output.out.size()), stdout);
    std::fwrite(output.err.constData(), 1, static_cast<size_t>(output.err.size()), stderr);
    std::fflush(stdout);
    return status;
}
