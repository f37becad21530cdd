// Helpers shared by the tests: fixed clocks, locales, fixture files and folders that other users can reach.
#pragma once

#include "platform/LocaleDates.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

namespace TestSupport {

// Local date and time.
QDateTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
// English names with the given short pattern.
LocaleDates englishDates(const QString& shortPattern = QStringLiteral("d-M-yyyy"));
// Dutch names (mrt, di) with the given short pattern.
LocaleDates dutchDates(const QString& shortPattern = QStringLiteral("d-M-yyyy"));
QString dataPath(const QString& name);
QByteArray readFile(const QString& path);
bool writeFile(const QString& path, const QByteArray& bytes);
// A caption as it is seen: a mnemonic's "&" is only an underline ("&&" stays one "&").
QString visible(QString text);

// Sets (or with set false removes) an environment variable while it lives, then puts back what was there.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const QByteArray& value, bool set = true);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

// A folder of its own directly in the temporary folder that all users share, with the given mode, for a
// test that acts as another user: the test's own TMPDIR lets no one else in. Removed with what it holds.
class SharedTempDir
{
public:
    explicit SharedTempDir(int mode = 0755);
    bool isValid() const { return m_valid; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    // Every folder on the way lets others pass, so that "nobody" reaches what is inside.
    bool reachableByOthers() const;

private:
    QTemporaryDir m_dir;
    bool m_valid = false;
};

// A copy of a program in the folder, runnable by everyone; its path, or "" when it could not be made.
QString copyProgram(const QString& program, const QString& folder);

} // namespace TestSupport
