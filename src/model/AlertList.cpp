#include "model/AlertList.h"

AlertList::AlertList(Language language, QObject* parent)
    : QAbstractTableModel(parent)
    , m_header(headerTexts(language))
{ }

AlertList::Row AlertList::headerTexts(Language l)
{
    return {pick(l, "1e Datum", "1st Date"), pick(l, "Wanneer", " When "), pick(l, "Vooraf", " Ahead"),
        pick(l, "Bericht", "Message"), pick(l, "Kleur", "Color"), pick(l, "Kleurwaarde", "Color Value")};
}

QString AlertList::fullListText(Language l)
{
    return pick(l, "De lijst bevat al 65535 waarschuwingen, het grootste aantal dat past.",
        "The list already holds 65535 alerts, the most it can hold.");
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

AlertList::Row& AlertList::textsOf(const StoredRow& row) const
{
    if (!row.texts) {
        row.texts = std::make_unique<Row>();
        if (row.record != kNoRecord)
            *row.texts = m_records.cellTexts(m_records[row.record]);
    }
    return *row.texts;
}

const QString& AlertList::cell(int column, int row) const
{
    static const QString empty;
    if (column < 0 || column >= kColumns || row < 0 || row >= gridRowCount())
        return empty;
    if (row == 0)
        return m_header[column];
    const StoredRow& r = m_rows[row - 1];
    if (!r.texts && r.record == kNoRecord)
        return empty;
    return textsOf(r)[column];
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
    StoredRow& r = m_rows[row - 1];
    QString& c = textsOf(r)[column];
    if (c == text)
        return;
    c = text;
    r.record = kNoRecord;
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
    m_records = {};
    m_rows.clear();
    m_rows.resize(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        m_rows[i].texts = std::make_unique<Row>(std::move(rows[i]));
    m_rows.shrink_to_fit();
    endResetModel();
}

std::vector<AlertList::Row> AlertList::rows() const
{
    std::vector<Row> out;
    out.reserve(m_rows.size());
    for (const StoredRow& r : m_rows) {
        if (r.texts)
            out.push_back(*r.texts);
        else if (r.record != kNoRecord)
            out.push_back(m_records.cellTexts(m_records[r.record]));
        else
            out.emplace_back();
    }
    return out;
}

void AlertList::reorderRows(const std::vector<int>& order)
{
    Q_ASSERT(order.size() == m_rows.size());
    beginResetModel();
    // In place, cycle by cycle: after a change most rows stay where they are, and those cost nothing.
    std::vector<bool> placed(m_rows.size());
    for (size_t start = 0; start < order.size(); ++start) {
        if (placed[start] || static_cast<size_t>(order[start] - 1) == start)
            continue;
        StoredRow held = std::move(m_rows[start]);
        size_t to = start;
        for (;;) {
            placed[to] = true;
            const size_t from = static_cast<size_t>(order[to] - 1);
            if (from == start) {
                m_rows[to] = std::move(held);
                break;
            }
            m_rows[to] = std::move(m_rows[from]);
            to = from;
        }
    }
    endResetModel();
}

void AlertList::setRecords(AlertRecords&& records)
{
    beginResetModel();
    m_records = std::move(records);
    m_rows.clear();
    m_rows.resize(m_records.size());
    for (size_t i = 0; i < m_rows.size(); ++i)
        m_rows[i].record = static_cast<quint32>(i);
    m_rows.shrink_to_fit();
    endResetModel();
}

bool AlertList::isEmptyForSave() const
{
    return m_rows.empty() || (m_rows.size() == 1 && cell(Message, 1).isEmpty());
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
    return cell(index.column(), index.row() + 1);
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

bool AlertList::removeRows(int row, int count, const QModelIndex& parent)
{
    const int size = static_cast<int>(m_rows.size());
    if (parent.isValid() || row < 0 || count < 1 || row > size - count)
        return false;
    beginRemoveRows({}, row, row + count - 1);
    m_rows.erase(m_rows.begin() + row, m_rows.begin() + row + count);
    endRemoveRows();
    return true;
}
