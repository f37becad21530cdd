// kalvento-cli: prints the due alerts in a terminal.
#include "cli/Cli.h"
#include "platform/Process.h"
#include "platform/SystemInfo.h"
#include "session/SaveTransaction.h"
#include "session/SeedDataFolder.h"

#include <QStandardPaths>
#include <QStringList>
#include <cstdio>
#include <memory>

namespace {

#ifdef KALVENTO_TEST_HOOKS
// KALVENTO_CLI_STOP_AT=n stops the process (SIGSTOP) just before its n-th file operation, so that
// tests can end a save there with SIGKILL; KALVENTO_CLI_NO_HARD_LINKS=1 makes link() fail as on FAT.
class StoppingFileOps final : public FileOps
{
public:
    StoppingFileOps(int stopAt, bool hardLinks)
        : m_stopAt(stopAt)
        , m_hardLinks(hardLinks)
    { }
    bool write(const QString& path, const QByteArray& bytes) override { return step() && FileOps::write(path, bytes); }
    bool rename(const QString& from, const QString& to) override { return step() && FileOps::rename(from, to); }
    bool link(const QString& existing, const QString& newName) override
    {
        return step() && m_hardLinks && FileOps::link(existing, newName);
    }
    bool exists(const QString& path) override { return step() && FileOps::exists(path); }
    bool remove(const QString& path) override { return step() && FileOps::remove(path); }

private:
    bool step()
    {
        if (++m_steps == m_stopAt)
            Process::stopSelf();
        return true;
    }
    int m_stopAt;
    bool m_hardLinks;
    int m_steps = 0;
};
#endif

// Qt's own warnings (a settings value it cannot read, say) are no news to the user of a command, and would make
// its one line of error several; what is critical is one line.
void cliMessage(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type != QtCriticalMsg && type != QtFatalMsg)
        return;
    QString line = text;
    for (QChar& c : line) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char(' ');
    }
    std::fprintf(stderr, "kalvento-cli: %s\n", line.toUtf8().constData());
}

} // namespace

// No QCoreApplication: nothing here needs an event loop, and the command starts faster without.
int main(int argc, char** argv)
{
    qInstallMessageHandler(cliMessage);
    // A file size limit makes a write fail with an error to report, instead of ending the process.
    Process::ignoreFileSizeSignal();

    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    IniSettingsStore settings;
    CliEnvironment env;
    env.settings = &settings;
    env.language = LanguageDetect::fromEnvironment();
    env.stdoutIsTerminal = Process::stdoutIsTerminal();
    env.colourRefused
        = !qEnvironmentVariableIsEmpty("NO_COLOR") || qEnvironmentVariable("TERM") == QLatin1String("dumb");
    env.defaultDataFolder = [] {
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Kalvento/");
    };
    // As the window's first start, without the rest of its system facts (one of them makes a folder).
    if (SystemInfo::isNtFamilyLabel(SystemInfo::WindowsEditionLabel(SystemInfo::osVersion())))
        env.seedFolder = [] { return seedSourceFolder(SystemInfo::programFolder()); };

#ifdef KALVENTO_TEST_HOOKS
    std::unique_ptr<FileOps> stopping;
    const int stopAt = qEnvironmentVariableIntValue("KALVENTO_CLI_STOP_AT");
    const bool noHardLinks = qEnvironmentVariableIntValue("KALVENTO_CLI_NO_HARD_LINKS") == 1;
    if (stopAt > 0 || noHardLinks) {
        stopping = std::make_unique<StoppingFileOps>(stopAt, !noHardLinks);
        env.fileOps = stopping.get();
    }
#endif

    CliOutput output;
    output.writeOut
        = [](QByteArrayView bytes) { std::fwrite(bytes.data(), 1, static_cast<size_t>(bytes.size()), stdout); };
    const int status = runCli(arguments, env, output);
    std::fwrite(output.out.constData(), 1, static_cast<size_t>(output.out.size()), stdout);
    std::fwrite(output.err.constData(), 1, static_cast<size_t>(output.err.size()), stderr);
    std::fflush(stdout);
    return status;
}
