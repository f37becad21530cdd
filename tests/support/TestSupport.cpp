#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <sys/stat.h>

namespace TestSupport {

QDateTime at(int year, int month, int day, int hour, int minute, int second)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

LocaleDates englishDates(const QString& shortPattern)
{
    return LocaleDates(DateNames::english(), shortPattern);
}

LocaleDates dutchDates(const QString& shortPattern)
{
    return LocaleDates(DateNames::fromLocale(QLocale(QLocale::Dutch, QLocale::Netherlands)), shortPattern);
}

QString dataPath(const QString& name)
{
    return QStringLiteral(KALVENTO_TEST_DATA_DIR "/") + name;
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QString visible(QString text)
{
    return text.replace(QRegularExpression(QStringLiteral("&(.)")), QStringLiteral("\\1"));
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() && f.flush();
}

ScopedEnv::ScopedEnv(const char* name, const QByteArray& value, bool set)
    : m_name(name)
    , m_had(qEnvironmentVariableIsSet(name))
    , m_old(qgetenv(name))
{
    if (set)
        qputenv(name, value);
    else
        qunsetenv(name);
}

ScopedEnv::~ScopedEnv()
{
    if (m_had)
        qputenv(m_name, m_old);
    else
        qunsetenv(m_name);
}

namespace {

QString sharedTempPath()
{
    const QString shared = qEnvironmentVariable("KALVENTO_TEST_SHARED_TMPDIR");
    return shared.isEmpty() ? QDir::tempPath() : shared;
}

} // namespace

SharedTempDir::SharedTempDir(int mode)
    : m_dir(sharedTempPath() + QStringLiteral("/kalvento-shared-XXXXXX"))
{
    m_valid = m_dir.isValid() && ::chmod(QFile::encodeName(m_dir.path()).constData(), mode_t(mode)) == 0;
}

bool SharedTempDir::reachableByOthers() const
{
    if (!m_valid)
        return false;
    for (QString folder = QDir::cleanPath(m_dir.path());; folder = QFileInfo(folder).path()) {
        struct stat st
        { };
        if (::stat(QFile::encodeName(folder).constData(), &st) != 0 || (st.st_mode & S_IXOTH) == 0)
            return false;
        if (folder == QLatin1String("/"))
            return true;
    }
}

QString copyProgram(const QString& program, const QString& folder)
{
    const QString copy = QDir(folder).filePath(QFileInfo(program).fileName());
    if (!QDir().mkpath(folder) || !QFile::copy(program, copy))
        return {};
    return ::chmod(QFile::encodeName(folder).constData(), 0755) == 0
            && ::chmod(QFile::encodeName(copy).constData(), 0755) == 0
        ? copy
        : QString();
}

} // namespace TestSupport
