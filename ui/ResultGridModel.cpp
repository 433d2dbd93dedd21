// The result grid's model over a data set, and the delegate drawing the edit buttons.
#include "ui/ResultGridModel.h"

#include "db/DBUtils.h"
#include "platform/Exception.h"
#include "platform/dac/DataSet.h"
#include "platform/dac/Field.h"
#include "ui/NumberText.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace {

// When the cache is full it is dropped as a whole, not row by row.
constexpr int kCachedRows = 2048;

// For these types setData refuses fractions and stores an integer.
bool isWholeNumberType(dac::FieldType type)
{
    using dac::FieldType;
    return type == FieldType::ftSmallint || type == FieldType::ftInteger || type == FieldType::ftWord ||
           type == FieldType::ftAutoInc || type == FieldType::ftLargeint;
}

} // namespace

TResultGridModel::TResultGridModel(dac::DataSet& DataSet, QObject* Parent)
    : QAbstractTableModel(Parent), DataSet(DataSet)
{
}

// Bytes, var-bytes and blob fields are never edited in the cell; they get the "..." button
// instead.
bool TResultGridModel::IsButtonField(const dac::Field& Field)
{
    const dac::FieldType type = Field.dataType();
    return type == dac::FieldType::ftBytes || type == dac::FieldType::ftVarBytes || Field.isBlob();
}

bool TResultGridModel::IsStringField(const dac::Field& Field)
{
    const dac::FieldType type = Field.dataType();
    return type == dac::FieldType::ftString || type == dac::FieldType::ftFixedChar ||
           type == dac::FieldType::ftWideString;
}

// SilentAbort is never reported, and without an onError handler nothing is told.
void TResultGridModel::Report(const std::exception& Error) const
{
    if (onError && !dynamic_cast<const SilentAbort*>(&Error))
        onError(exceptionMessage(Error));
}

// While inserting, the new record's zero-based row is recNo - 1, never below 0. For example, recNo
// 5 gives row 4. In any other state the result is -1.
int TResultGridModel::InsertRow() const
{
    if (DataSet.state() != dac::DataSetState::Insert)
        return -1;
    return int(qMax<qint64>(DataSet.recNo() - 1, 0));
}

// A pending insert adds one row to the fetched rows.
int TResultGridModel::ShownRows() const
{
    if (!DataSet.isActive())
        return 0;
    return int(DataSet.fetchedCount()) + (InsertRow() >= 0 ? 1 : 0);
}

// Rows is the count the view was told of. It changes only inside the begin/end calls of Reset,
// Sync and fetchMore.
int TResultGridModel::rowCount(const QModelIndex& Parent) const
{
    return Parent.isValid() ? 0 : Rows;
}

int TResultGridModel::columnCount(const QModelIndex& Parent) const
{
    return Parent.isValid() || !DataSet.isActive() ? 0 : DataSet.fieldCount();
}

// The insert row when inserting, otherwise recNo - 1. With no fetched rows it is -1.
int TResultGridModel::CurrentRow() const
{
    if (!DataSet.isActive())
        return -1;
    if (const int insert = InsertRow(); insert >= 0)
        return insert;
    return DataSet.fetchedCount() > 0 ? int(DataSet.recNo() - 1) : -1;
}

// This maps a view row to its place once the pending insert is cancelled; when Posted is true the
// row stays as it is. For example, with the insert at 3, row 2 stays 2, row 3 gives -1 and row 5
// gives 4.
qint64 TResultGridModel::DataRowAfter(int Row, bool Posted) const
{
    const int insert = InsertRow();
    if (insert < 0 || Posted || Row < insert)
        return Row;
    return Row == insert ? -1 : Row - 1;
}

QString TResultGridModel::CellText(int Row, int Column) const
{
    const dac::Field& field = DataSet.field(Column);
    const int insert = InsertRow();
    dac::Value value;
    // The insert row is read from the current record buffer. A LOB there shows "(null)" or its
    // kind in parentheses.
    if (Row == insert) {
        value = DataSet.fieldValue(Column);
        if (field.isBlob() || value.kind() == dac::Value::Kind::LargeObject)
            return value.isNull() ? QStringLiteral("(null)") : QStringLiteral("(%1)").arg(dac::lobKindName(field.dataType()));
    } else {
        // Rows below the insert row are fetched rows shifted down by one in the view.
        const qint64 row = insert >= 0 && Row > insert ? Row - 1 : Row;
        if (field.isBlob())
            return DataSet.displayText(row, Column);
        value = DataSet.valueAt(row, Column);
    }
    // Only non-null numeric values with a display format go through formatNumber.
    if (!value.isNull() && !field.displayFormat().isEmpty() && IsNumericFieldType(field.dataType()))
        return formatNumber(value.toFloat(), field.displayFormat());
    return value.toText(field.dataType());
}

QStringList TResultGridModel::RowTexts(int Row) const
{
    // The cache is keyed by view row, so anything that shifts rows must clear it, as Sync does.
    if (const auto it = Cache.constFind(Row); it != Cache.constEnd())
        return *it;
    QStringList texts;
    for (int c = 0; c < DataSet.fieldCount(); ++c)
        texts << CellText(Row, c);
    if (Cache.size() >= kCachedRows)
        Cache.clear();
    Cache.insert(Row, texts);
    return texts;
}

QVariant TResultGridModel::data(const QModelIndex& Index, int Role) const
{
    // Bounds are checked against Rows, not the data set, so the view never reads beyond what it
    // was told.
    if (!Index.isValid() || !DataSet.isActive() || Index.row() >= Rows || Index.column() >= DataSet.fieldCount())
        return {};
    try {
        switch (Role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return RowTexts(Index.row()).value(Index.column());
        case Qt::TextAlignmentRole:
            if (IsNumericFieldType(DataSet.field(Index.column()).dataType()))
                return QVariant(Qt::AlignRight | Qt::AlignVCenter);
            return {};
        default:
            return {};
        }
    } catch (const std::exception& e) {
        // A row that cannot be read draws empty; the reason is told once per reset.
        Cache.insert(Index.row(), QStringList());
        Report(e);
        return {};
    }
}

QVariant TResultGridModel::headerData(int Section, Qt::Orientation Orientation, int Role) const
{
    if (Role != Qt::DisplayRole || !DataSet.isActive())
        return {};
    if (Orientation == Qt::Horizontal)
        return Section < DataSet.fieldCount() ? DataSet.field(Section).name() : QVariant();
    // The vertical header shows "*" for the pending insert, "I" for the current row in Edit state,
    // and otherwise the one-based row number.
    if (Section == InsertRow())
        return QStringLiteral("*");
    if (Section == CurrentRow() && DataSet.state() == dac::DataSetState::Edit)
        return QStringLiteral("I");
    return QString::number(Section + 1);
}

Qt::ItemFlags TResultGridModel::flags(const QModelIndex& Index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(Index);
    if (!Index.isValid() || !DataSet.isActive() || Index.column() >= DataSet.fieldCount())
        return flags;
    const dac::Field& field = DataSet.field(Index.column());
    // Cells are editable only when the data set can modify, the field is not read-only and the
    // field has no button.
    if (DataSet.canModify() && !field.readOnly() && !IsButtonField(field))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool TResultGridModel::setData(const QModelIndex& Index, const QVariant& Value, int Role)
{
    // Only the current record can be written.
    if (Role != Qt::EditRole || !Index.isValid() || Index.row() != CurrentRow())
        return false;
    try {
        dac::Field& field = DataSet.field(Index.column());
        const QString text = Value.toString();
        // Unchanged text returns false before the data set is put into edit.
        if (text == data(Index, Qt::EditRole).toString())
            return false;
        if (DataSet.state() == dac::DataSetState::Browse)
            DataSet.edit();
        // Empty text writes null. A number is read locale first, and a whole-number field refuses
        // "2.5" with an error.
        if (text.isEmpty()) {
            field.setNull();
        } else if (IsNumericFieldType(field.dataType())) {
            double number = 0;
            if (!parseNumber(text, QLocale(), number))
                throw Exception(QStringLiteral("'%1' is not a valid number").arg(text));
            if (isWholeNumberType(field.dataType())) {
                if (number != std::floor(number))
                    throw Exception(QStringLiteral("'%1' is not a valid integer value").arg(text));
                field.setInteger(qint64(number));
            } else {
                field.setFloat(number);
            }
        } else {
            field.setString(text);
        }
        // Touched marks an insert that has received a value. Sync clears it once no insert is
        // pending.
        if (DataSet.state() == dac::DataSetState::Insert)
            Touched = true;
        CurrentRecordChanged();
        return true;
    } catch (const std::exception& e) {
        Report(e);
        return false;
    }
}

bool TResultGridModel::canFetchMore(const QModelIndex& Parent) const
{
    return !Parent.isValid() && DataSet.isActive() && !DataSet.exhausted();
}

void TResultGridModel::fetchMore(const QModelIndex& Parent)
{
    if (Parent.isValid())
        return;
    try {
        // Each call doubles the next step, up to kLargestFetchStep.
        DataSet.fetchMore(NextFetch);
        NextFetch = qMin(NextFetch * 2, kLargestFetchStep);
    } catch (const std::exception& e) {
        Report(e);
    }
    // Only new rows: what was shown stays as it was.
    const int rows = ShownRows();
    if (rows > Rows) {
        beginInsertRows({}, Rows, rows - 1);
        Rows = rows;
        endInsertRows();
    }
}

// This fetches in chunks of at least kFetchStep until Row exists or the set is exhausted. A fetch
// that returns 0 ends the loop. The result tells whether Row is now fetched.
bool TResultGridModel::FetchUpTo(qint64 Row)
{
    try {
        while (DataSet.fetchedCount() <= Row && !DataSet.exhausted()) {
            if (DataSet.fetchMore(qMax<qint64>(kFetchStep, Row + 1 - DataSet.fetchedCount())) == 0)
                break;
        }
    } catch (const std::exception& e) {
        Report(e);
    }
    Sync();
    return Row < DataSet.fetchedCount();
}

// The cache, the Touched flag and the fetch step all start over, and the reset is wrapped around
// the first fetch so that the view sees one change.
void TResultGridModel::Reset()
{
    beginResetModel();
    Cache.clear();
    Touched = false;
    NextFetch = kFetchStep;
    if (DataSet.isActive()) {
        try {
            DataSet.setKeptRows(kKeptRows);
            // The first screen at once; the rest as the view scrolls.
            DataSet.fetchMore(kFetchStep - DataSet.fetchedCount());
        } catch (const std::exception& e) {
            Report(e);
        }
    }
    Rows = ShownRows();
    endResetModel();
}

// This is for changes made outside the model, such as post, cancel or delete. Rows are added or
// removed at the end to match ShownRows, then every cell and vertical header is redrawn because
// rows may have shifted.
void TResultGridModel::Sync()
{
    Cache.clear();
    if (InsertRow() < 0)
        Touched = false;
    const int rows = ShownRows();
    if (rows > Rows) {
        beginInsertRows({}, Rows, rows - 1);
        Rows = rows;
        endInsertRows();
    } else if (rows < Rows) {
        beginRemoveRows({}, rows, Rows - 1);
        Rows = rows;
        endRemoveRows();
    }
    if (Rows > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(Rows - 1, columnCount() - 1));
    emit headerDataChanged(Qt::Vertical, 0, qMax(Rows - 1, 0));
}

// Only the current row's cache entry and its cells and header are refreshed.
void TResultGridModel::CurrentRecordChanged()
{
    const int row = CurrentRow();
    if (row < 0 || row >= Rows || columnCount() == 0)
        return;
    Cache.remove(row);
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    emit headerDataChanged(Qt::Vertical, row, row);
}

TGridButtonDelegate::TGridButtonDelegate(dac::DataSet& DataSet, QObject* Parent)
    : QStyledItemDelegate(Parent), DataSet(DataSet)
{
}

bool TGridButtonDelegate::HasButton(const QModelIndex& Index) const
{
    return Index.isValid() && DataSet.isActive() && Index.column() < DataSet.fieldCount() &&
           TResultGridModel::IsButtonField(DataSet.field(Index.column()));
}

// The button sits at the right end of the cell, one row high plus 4 pixels, and never wider than
// the cell. For example, a 20-pixel-high cell spanning x 0 to 99 gets a button from x 76, 24 wide.
QRect TGridButtonDelegate::ButtonRect(const QRect& Cell)
{
    const int width = qMin(Cell.height() + 4, Cell.width());
    return QRect(Cell.right() - width + 1, Cell.top(), width, Cell.height());
}

void TGridButtonDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const
{
    if (!HasButton(Index)) {
        QStyledItemDelegate::paint(Painter, Option, Index);
        return;
    }
    QStyleOptionViewItem text = Option;
    const QRect button = ButtonRect(Option.rect);
    // The text is drawn only left of the button.
    text.rect.setRight(button.left() - 1);
    QStyledItemDelegate::paint(Painter, text, Index);
    QStyleOptionButton look;
    look.rect = button;
    look.text = QStringLiteral("...");
    // The button is raised and copies only the cell's enabled state.
    look.state = QStyle::State_Raised | (Option.state & QStyle::State_Enabled);
    const QWidget* widget = Option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_PushButton, &look, Painter, widget);
}

QSize TGridButtonDelegate::sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const
{
    QSize size = QStyledItemDelegate::sizeHint(Option, Index);
    if (HasButton(Index))
        size.rwidth() += Option.fontMetrics.height() + 16; // the button is a row high and a bit wider
    return size;
}

bool TGridButtonDelegate::editorEvent(QEvent* Event, QAbstractItemModel* Model, const QStyleOptionViewItem& Option,
                                      const QModelIndex& Index)
{
    // Only a left-button release inside the button, with a handler set, calls onButtonClick and
    // consumes the event. Anything else gets the default handling.
    if (Event->type() == QEvent::MouseButtonRelease && HasButton(Index) && onButtonClick) {
        const auto* mouse = static_cast<QMouseEvent*>(Event);
        if (mouse->button() == Qt::LeftButton && ButtonRect(Option.rect).contains(mouse->position().toPoint())) {
            onButtonClick(Index);
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(Event, Model, Option, Index);
}
