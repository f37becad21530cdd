// kalvento-cli: prints the due alerts in a terminal.
#include "cli/Cli.h"
#include "platform/SingleInstance.h"

#include <QStandardPaths>
#include <QStringList>

#include <cstdio>
#include <unistd.h>

// No QCoreApplication: nothing here needs an event loop, and the command starts faster without.
int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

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
    output.writeOut = [](QByteArrayView bytes) {
        std::fwrite(bytes.data(), 1, static_cast<size_t>(bytes.size()), stdout);
    };
    const int status = runCli(arguments, env, output);
    std::fwrite(output.out.constData(), 1, static_cast<size_t>(output.out.size()), stdout);
    std::fwrite(output.err.constData(), 1, static_cast<size_t>(output.err.size()), stderr);
    std::fflush(stdout);
    return status;
}
