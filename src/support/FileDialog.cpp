#include "support/FileDialog.h"

namespace {

struct Record
{
    QStringList names;
    QString caption;
    QString dir;
    QString filter;
};

Record& record()
{
    static Record r;
    return r;
}

// Notes the request; true with the queued answer in name when one was waiting.
bool answered(const QString& caption, const QString& dir, const QString& filter, QString& name)
{
    Record& r = record();
    r.caption = caption;
    r.dir = dir;
    r.filter = filter;
    if (r.names.isEmpty())
        return false;
    name = r.names.takeFirst();
    return true;
}

// A queued answer chooses the first filter unless the caller already named one.
void chooseFilter(const QString& filter, QString* selectedFilter)
{
    if (selectedFilter && selectedFilter->isEmpty() && !filter.isEmpty())
        *selectedFilter = filter.section(QStringLiteral(";;"), 0, 0);
}

} // namespace

QString FileDialog::getOpenFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
    QString* selectedFilter, QFileDialog::Options options)
{
    QString name;
    if (answered(caption, dir, filter, name)) {
        if (!name.isEmpty())
            chooseFilter(filter, selectedFilter);
        return name;
    }
    return QFileDialog::getOpenFileName(parent, caption, dir, filter, selectedFilter, options);
}

QString FileDialog::getSaveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
    QString* selectedFilter, QFileDialog::Options options)
{
    QString name;
    if (answered(caption, dir, filter, name)) {
        if (!name.isEmpty())
            chooseFilter(filter, selectedFilter);
        return name;
    }
    return QFileDialog::getSaveFileName(parent, caption, dir, filter, selectedFilter, options);
}

QString FileDialog::getExistingDirectory(
    QWidget* parent, const QString& caption, const QString& dir, QFileDialog::Options options)
{
    QString name;
    if (answered(caption, dir, QString(), name))
        return name;
    return QFileDialog::getExistingDirectory(parent, caption, dir, options);
}

void FileDialog::setNextFileName(const QString& name)
{
    record().names.append(name);
}

void FileDialog::setNextFileNames(const QStringList& names)
{
    record().names.append(names);
}

void FileDialog::clearNextFileNames()
{
    record().names.clear();
}

int FileDialog::pendingFileNames()
{
    return int(record().names.size());
}

QString FileDialog::lastCaption()
{
    return record().caption;
}

QString FileDialog::lastDir()
{
    return record().dir;
}

QString FileDialog::lastFilter()
{
    return record().filter;
}
