// The alert list: a header row and one row per alert, six text cells each.
#pragma once

#include "model/AlertRecords.h"
#include "platform/Language.h"

#include <QAbstractTableModel>
#include <array>
#include <memory>
#include <vector>

class AlertList final : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        FirstDate = 0,
        When = 1,
        Ahead = 2,
        Message = 3,
        Swatch = 4,
        ColourText = 5
    };
    static constexpr int kColumns = 6;
    using Row = std::array<QString, kColumns>;

    explicit AlertList(Language language = Language::English, QObject* parent = nullptr);

    static Row headerTexts(Language language);

    // The most alerts an add may lead to: the program counts them in 16 bits. Longer lists read
    // from a file are kept and saved whole.
    static constexpr int kMaxAlerts = 65535;
    // Why an add to a list of kMaxAlerts alerts is refused.
    static QString fullListText(Language language);
    // True when adding one more row would go beyond kMaxAlerts.
    bool isFull() const { return gridRowCount() - 1 >= kMaxAlerts; }

    // Grid access by column and row; row 0 is the header row.
    int gridRowCount() const { return static_cast<int>(m_rows.size()) + 1; }
    // Growing appends empty rows, shrinking drops the last ones; never below 1.
    void setGridRowCount(int count);
    const QString& cell(int column, int row) const;
    void setCell(int column, int row, const QString& text);
    // Header only.
    void clearRows();
    // Replaces every data row at once.
    void setRows(std::vector<Row>&& rows);
    // The data rows' cells, copied.
    std::vector<Row> rows() const;
    // Puts the data rows in the order of `order`, the grid rows (1-based) that go first, second and
    // so on: each of rows 1..n once. The rows move as they are: a row read from a record stays its record.
    void reorderRows(const std::vector<int>& order);

    // Replaces every data row at once by the rows of records.
    void setRecords(AlertRecords&& records);
    // The record of a row (1-based) that still holds what its record says; null once a cell of
    // it was changed, and for rows that did not come from records. Readers that only need the
    // values can take them from here without turning the row into texts.
    const AlertRecords::Record* record(int row) const
    {
        if (row < 1 || row >= gridRowCount() || m_rows[row - 1].record == kNoRecord)
            return nullptr;
        return &m_records[m_rows[row - 1].record];
    }
    const AlertRecords& records() const { return m_records; }

    // No alerts: the header alone, or the header and one row with an empty message.
    bool isEmptyForSave() const;

    bool customColour() const { return m_customColour; }
    void setCustomColour(bool on) { m_customColour = on; }

    // QAbstractItemModel: rows are the alerts (grid row - 1); the header row is headerData.
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Rows below the removed ones move up and keep what they hold; the header row stays.
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

private:
    static constexpr quint32 kNoRecord = ~0u;
    struct StoredRow
    {
        // The cells as texts, made when a cell is first asked for; null for a row that is still
        // only its record, or a new row whose cells are all empty.
        mutable std::unique_ptr<Row> texts;
        quint32 record = kNoRecord;
    };
    Row& textsOf(const StoredRow& row) const;

    Row m_header;
    AlertRecords m_records;
    std::vector<StoredRow> m_rows;
    bool m_customColour = false;
};
