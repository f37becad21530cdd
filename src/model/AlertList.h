// The alert list: a header row and one row per alert, six text cells each.
#pragma once

#include "platform/Language.h"

#include <QAbstractTableModel>

#include <array>
#include <vector>

class AlertList final : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { FirstDate = 0, When = 1, Ahead = 2, Message = 3, Swatch = 4, ColourText = 5 };
    static constexpr int kColumns = 6;
    using Row = std::array<QString, kColumns>;

    explicit AlertList(Language language = Language::English, QObject* parent = nullptr);

    static Row headerTexts(Language language);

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
    const std::vector<Row>& rows() const { return m_rows; }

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

private:
    Row m_header;
    std::vector<Row> m_rows;
    bool m_customColour = false;
};
