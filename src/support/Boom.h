// The folder tree of one drive, filled as folders are opened, and the drive facts the browse window lists.
#pragma once

#include <QString>
#include <QStringList>
#include <QTreeWidget>

namespace BrowseDrives {

// The listed root, ending in "/", that holds the path: the longest one that is a prefix of it, whole
// components only; "/" when none is.
QString driveOfPath(const QString& path, const QStringList& roots);
// entry + " [" + label in lower case + "]"; the entry as it is when the label is an error text of VolumeLabel.
QString entryText(const QString& entry, const QString& label);

} // namespace BrowseDrives

class TBoom : public QTreeWidget
{
    Q_OBJECT

public:
    explicit TBoom(QWidget* parent = nullptr);

    // Root of the volume shown, ending in "/".
    QString Drive() const { return m_drive; }
    // Folder of the selected node, ending in "/"; the drive when nothing is selected.
    QString Directory() const;
    // Rebuilds the tree for the path's drive and opens the folders along the path, as far as they exist.
    virtual void GoToDirectory(const QString& path);

    // The child that stands for folders not read yet.
    static bool isPlaceholder(const QTreeWidgetItem* item);
    QString folderPath(const QTreeWidgetItem* item) const;

    // The listed roots, for tests; empty means the mounted volumes.
    void setDriveRoots(const QStringList& roots) { m_roots = roots; }

signals:
    void changed();
    void mouseUp();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void clickHandling();
    void fillNode(QTreeWidgetItem* node);
    void nodeExpanded(QTreeWidgetItem* node);
    void BoomChange(QTreeWidgetItem* current);
    static void addPlaceholder(QTreeWidgetItem* node);
    static void removePlaceholders(QTreeWidgetItem* node);
    static void sortChildren(QTreeWidgetItem* node);

    QString m_drive = QStringLiteral("/");
    QStringList m_roots;
    bool m_filled = false;
    bool m_filling = false;
};
