// File and folder dialogs that tests can answer in advance.
#pragma once

#include <QFileDialog>
#include <QStringList>

class FileDialog
{
public:
    static QString getOpenFileName(QWidget* parent = nullptr, const QString& caption = QString(),
        const QString& dir = QString(), const QString& filter = QString(), QString* selectedFilter = nullptr,
        QFileDialog::Options options = {});
    static QString getSaveFileName(QWidget* parent = nullptr, const QString& caption = QString(),
        const QString& dir = QString(), const QString& filter = QString(), QString* selectedFilter = nullptr,
        QFileDialog::Options options = {});
    static QString getExistingDirectory(QWidget* parent = nullptr, const QString& caption = QString(),
        const QString& dir = QString(), QFileDialog::Options options = QFileDialog::ShowDirsOnly);

    // Queued names are taken one per dialog, first in first out; an empty name stands for Cancel.
    // A dialog with a name waiting is not shown.
    static void setNextFileName(const QString& name);
    static void setNextFileNames(const QStringList& names);
    static void clearNextFileNames();
    static int pendingFileNames();

    // What the last dialog was asked for, whether it was shown or answered in advance.
    static QString lastCaption();
    static QString lastDir();
    static QString lastFilter();
};
