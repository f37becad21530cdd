#include "support/Boom.h"

#include "platform/FolderPath.h"
#include "platform/Volumes.h"

#include <QCollator>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScrollBar>
#include <algorithm>

namespace {

const QString kPlaceholderText = QStringLiteral("...");
constexpr int kPlaceholderRole = Qt::UserRole + 1;

QString absoluteClean(const QString& path)
{
    const QString p = QDir::fromNativeSeparators(path);
    if (p.isEmpty())
        return QStringLiteral("/");
    return QDir::cleanPath(QDir::isRelativePath(p) ? QDir::current().absoluteFilePath(p) : p);
}

} // namespace

namespace BrowseDrives {

QString driveOfPath(const QString& path, const QStringList& roots)
{
    const QString p = withTrailingSlash(absoluteClean(path));
    QString best = QStringLiteral("/");
    for (const QString& root : roots) {
        const QString r = withTrailingSlash(root);
        if (r.size() > best.size() && p.startsWith(r))
            best = r;
    }
    return best;
}

QString entryText(const QString& entry, const QString& label)
{
    static const QRegularExpression errorText(QStringLiteral("^Error -?\\d+ "));
    if (errorText.match(label).hasMatch())
        return entry;
    return entry + QStringLiteral(" [") + label.toLower() + QLatin1Char(']');
}

} // namespace BrowseDrives

TBoom::TBoom(QWidget* parent)
    : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
    // Deep folders scroll sideways instead of being cut off.
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
    connect(this, &QTreeWidget::currentItemChanged, this, &TBoom::BoomChange);
    connect(this, &QTreeWidget::itemExpanded, this, &TBoom::nodeExpanded);
}

QString TBoom::folderPath(const QTreeWidgetItem* item) const
{
    QStringList names;
    for (; item && item->parent(); item = item->parent())
        names.prepend(item->text(0));
    return m_drive + names.join(QLatin1Char('/'));
}

QString TBoom::Directory() const
{
    const QTreeWidgetItem* item = currentItem();
    return item ? withTrailingSlash(folderPath(item)) : m_drive;
}

bool TBoom::isPlaceholder(const QTreeWidgetItem* item)
{
    return item && item->data(0, kPlaceholderRole).toBool();
}

void TBoom::addPlaceholder(QTreeWidgetItem* node)
{
    auto* placeholder = new QTreeWidgetItem(node, QStringList {kPlaceholderText});
    placeholder->setData(0, kPlaceholderRole, true);
}

void TBoom::removePlaceholders(QTreeWidgetItem* node)
{
    for (int i = node->childCount() - 1; i >= 0; --i) {
        if (isPlaceholder(node->child(i)))
            delete node->takeChild(i);
    }
}

void TBoom::sortChildren(QTreeWidgetItem* node)
{
    QList<QTreeWidgetItem*> children = node->takeChildren();
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(children.begin(), children.end(), [&collator](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        const int order = collator.compare(a->text(0), b->text(0));
        return order != 0 ? order < 0 : a->text(0) < b->text(0);
    });
    node->addChildren(children);
}

void TBoom::GoToDirectory(const QString& path)
{
    m_filled = false;
    const QString target = absoluteClean(path);
    m_drive = BrowseDrives::driveOfPath(target, m_roots.isEmpty() ? Volumes::listedRoots() : m_roots);

    clear();
    auto* root = new QTreeWidgetItem(this, QStringList {m_drive});
    m_filled = false;
    // Selecting the root fills it through the click handling.
    setCurrentItem(root);
    root->setExpanded(true);

    QTreeWidgetItem* node = root;
    const QStringList components
        = withTrailingSlash(target).mid(m_drive.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& component : components) {
        QTreeWidgetItem* match = nullptr;
        for (int i = 0; i < node->childCount() && !match; ++i) {
            QTreeWidgetItem* child = node->child(i);
            if (!isPlaceholder(child) && child->text(0) == component)
                match = child;
        }
        if (!match)
            break;
        setCurrentItem(match);
        match->setExpanded(true);
        node = match;
    }
    if (QTreeWidgetItem* current = currentItem()) {
        scrollToItem(current, QAbstractItemView::PositionAtCenter);
        horizontalScrollBar()->setValue(0);
    }
}

void TBoom::fillNode(QTreeWidgetItem* node)
{
    if (!node || m_filling)
        return;
    for (int i = 0; i < node->childCount(); ++i) {
        if (!isPlaceholder(node->child(i))) {
            m_filled = true;
            return; // already read
        }
    }
    m_filling = true;
    const QStringList names = QDir(folderPath(node)).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    QList<QTreeWidgetItem*> children;
    for (const QString& name : names) {
        auto* child = new QTreeWidgetItem(QStringList {name});
        addPlaceholder(child);
        children.append(child);
    }
    if (!children.isEmpty()) {
        removePlaceholders(node);
        node->addChildren(children);
        sortChildren(node);
    }
    m_filling = false;
    m_filled = true;
}

void TBoom::nodeExpanded(QTreeWidgetItem* node)
{
    if (node->childCount() > 0 && isPlaceholder(node->child(0))) {
        fillNode(node);
        removePlaceholders(node);
    }
    setCurrentItem(node);
}

void TBoom::clickHandling()
{
    if (!m_filled)
        fillNode(currentItem());
}

void TBoom::BoomChange(QTreeWidgetItem* current)
{
    if (!current)
        return;
    clickHandling();
    emit changed();
}

void TBoom::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeWidget::mouseReleaseEvent(event);
    clickHandling();
    emit mouseUp();
}

void TBoom::keyReleaseEvent(QKeyEvent* event)
{
    QTreeWidget::keyReleaseEvent(event);
    clickHandling();
}
