#include "model/AlertList.h"

AlertList::AlertList(Language language, QObject* parent) : QAbstractTableModel(parent), m_header(headerTexts(language))
{
}

AlertList::Row AlertList::headerTexts(Language l)
{
    return {pick(l, "1e Datum", "1st Date"), pick(l, "Wanneer", " When "), pick(l, "Vooraf", " Ahead"),
        pick(l, "Bericht", "Message"), pick(l, "Kleur", "Color"), pick(l, "Kleurwaarde", "Color Value")};
}

void AlertList::setGridRowCount(int count)
{
    const int rows = std::max(count, 1) - 1;
    const int old = static_cast<int>(m_rows.size());
    if (rows > old) {
        beginInsertRows({}, old, rows - 1);
        m_rows.resize(rows);
        endInsertRows();
    } else if (rows < old) {
        beginRemoveRows({}, rows, old - 1);
        m_rows.resize(rows);
        endRemoveRows();
    }
}

const QString& AlertList::cell(int column, int row) const
{
    static const QString empty;
    if (column < 0 || column >= kColumns || row < 0 || row >= gridRowCount())
        return empty;
    return row == 0 ? m_header[column] : m_rows[row - 1][column];
}

void AlertList::setCell(int column, int row, const QString& text)
{
    if (column < 0 || column >= kColumns || row < 0 || row >= gridRowCount())
        return;
    if (row == 0) {
        m_header[column] = text;
        emit headerDataChanged(Qt::Horizontal, column, column);
        return;
    }
    QString& c = m_rows[row - 1][column];
    if (c == text)
        return;
    c = text;
    const QModelIndex i = index(row - 1, column);
    emit dataChanged(i, i);
}

void AlertList::clearRows()
{
    setRows({});
}

void AlertList::setRows(std::vector<Row>&& rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

bool AlertList::isEmptyForSave() const
{
    return m_rows.empty() || (m_rows.size() == 1 && m_rows[0][Message].isEmpty());
}

int AlertList::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int AlertList::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

QVariant AlertList::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return m_rows[index.row()][index.column()];
}

bool AlertList::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || role != Qt::EditRole)
        return false;
    setCell(index.column(), index.row() + 1, value.toString());
    return true;
}

QVariant AlertList::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < kColumns ? QVariant(m_header[section]) : QVariant();
    return section + 1;
}

Qt::ItemFlags AlertList::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}
