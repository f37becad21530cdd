// kalvento-cli: the due alerts, the review and adding an alert, over the program's core.
#pragma once

#include "platform/Language.h"
#include "platform/SettingsStore.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QStringList>
#include <functional>

class FileOps;

struct CliEnvironment
{
    // The settings the program uses; the CLI never writes them.
    const SettingsStore* settings = nullptr;
    Language language = Language::English;
    // Null: the system clock.
    QDateTime now;
    // Empty: the locale's short date pattern.
    QString localePattern;
    bool useSystemLocale = true;
    bool stdoutIsTerminal = false;
    // NO_COLOR set and not empty, or TERM=dumb: `--color auto` gives no colour.
    bool colourRefused = false;
    std::function<QString()> defaultDataFolder;
    // The folder whose data files and phrase tables start a new data folder for add, asked for only when the
    // data folder holds no data file yet; null: none.
    std::function<QString()> seedFolder;
    // Null: the real file operations.
    FileOps* fileOps = nullptr;
};

struct CliOutput
{
    QByteArray out;
    QByteArray err;
    // When set, a long standard output may go here in pieces while the command runs; `out` then
    // holds the rest.
    std::function<void(QByteArrayView)> writeOut;
};

// Exit status: 0 success, 1 data or file error, 2 usage error.
int runCli(const QStringList& arguments, const CliEnvironment& env, CliOutput& output);
