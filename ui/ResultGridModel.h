// The rows of a buffered data set as a table model for the result grid.
#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>
#include <QStyledItemDelegate>
#include <functional>

namespace dac {
class DataSet;
class Field;
}

// The rows of a buffered data set for a QTableView: rows are fetched as the view scrolls, only
// a window of them is kept by the data set, and a bounded cache holds the display texts. A
// large object's cell shows its kind and size, never its content. Numbers show and are typed
// in the user's locale through the fields' display formats.
//
// While the data set inserts a record, that record is one more row of the model, at the place
// where it will go. Edits through setData write the data set's current record (starting an
// edit when needed); posting is the caller's business. No exception leaves a model function:
// failures go to onError.
class TResultGridModel : public QAbstractTableModel {
public:
    explicit TResultGridModel(dac::DataSet& DataSet, QObject* Parent = nullptr);

    // Rows fetched by the first step of the view's scrolling; each further step fetches twice
    // as many, up to kLargestFetchStep, so that scrolling far stays quick. The data set keeps
    // kKeptRows rows.
    static constexpr int kFetchStep = 256;
    static constexpr int kLargestFetchStep = 8192;
    static constexpr int kKeptRows = 3 * kLargestFetchStep;

    int rowCount(const QModelIndex& Parent = {}) const override;
    int columnCount(const QModelIndex& Parent = {}) const override;
    QVariant data(const QModelIndex& Index, int Role) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;
    Qt::ItemFlags flags(const QModelIndex& Index) const override;
    bool setData(const QModelIndex& Index, const QVariant& Value, int Role) override;
    bool canFetchMore(const QModelIndex& Parent) const override;
    void fetchMore(const QModelIndex& Parent) override;

    // After the data set was opened or closed: everything anew.
    void Reset();
    // After anything else changed in the data set (a move, an edit, a post, an insert, a
    // delete): the row count follows and every cell is read again.
    void Sync();
    // One field of the current record changed.
    void CurrentRecordChanged();

    // The model row of the data set's current record (-1 when there is none).
    int CurrentRow() const;
    // The data set's row that a model row shows once the pending insert is posted (Posted) or
    // dropped; -1 for the inserted record when it is dropped.
    qint64 DataRowAfter(int Row, bool Posted) const;
    // Whether the record being inserted got a value from the user.
    bool InsertTouched() const { return Touched; }
    // Makes every row up to Row available (fetching), false when the result has no such row.
    bool FetchUpTo(qint64 Row);

    // Byte-array and large-object columns get an edit button in every cell.
    static bool IsButtonField(const dac::Field& Field);
    // Text columns that "Edit Cell" opens in the string editor.
    static bool IsStringField(const dac::Field& Field);

    std::function<void(const QString& Message)> onError;

private:
    QString CellText(int Row, int Column) const;
    QStringList RowTexts(int Row) const;
    int InsertRow() const;
    int ShownRows() const;
    void Report(const std::exception& Error) const;

    dac::DataSet& DataSet;
    int Rows = 0;
    int NextFetch = kFetchStep;
    bool Touched = false;
    mutable QHash<int, QStringList> Cache;
};

// Draws an edit button at the right of the cells that IsButtonField names and calls
// onButtonClick with the cell when it is clicked.
class TGridButtonDelegate : public QStyledItemDelegate {
public:
    TGridButtonDelegate(dac::DataSet& DataSet, QObject* Parent);

    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
    bool editorEvent(QEvent* Event, QAbstractItemModel* Model, const QStyleOptionViewItem& Option,
                     const QModelIndex& Index) override;
    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;

    std::function<void(const QModelIndex& Index)> onButtonClick;

private:
    bool HasButton(const QModelIndex& Index) const;
    static QRect ButtonRect(const QRect& Cell);
    dac::DataSet& DataSet;
};
