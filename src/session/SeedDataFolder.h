// A new data folder starts with the data files and phrase tables that come with the program.
#pragma once

#include <QString>
#include <functional>

// Copies every .dat and .trn file of the source folder (except unins000.dat) into the data folder,
// creating it, when the data folder holds no .dat file yet. Returns true when it copied. The source
// folder is asked for only then; an empty one copies nothing.
bool SeedDataFolder(const QString& dataFolder, const std::function<QString()>& sourceFolder, bool ntFamily = true);
// The folder the program's own data files are found in: the program folder, else ../share/kalvento/.
QString seedSourceFolder(const QString& programFolder);
