// A grid of text cells with check-box and pick-list columns.
#include "ui/StringGrid.h"

#include "platform/Text.h"

#include <QComboBox>
#include <QHeaderView>
#include <QStyledItemDelegate>

namespace {

// Edits a cell with a combo box filled with the given items; when editable, the user may also type
// a text that is not in the list.
class PickListDelegate : public QStyledItemDelegate {
public:
    PickListDelegate(QStringList items, bool editable, QObject* parent)
        : QStyledItemDelegate(parent), items_(std::move(items)), editable_(editable)
    {
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* combo = new QComboBox(parent);
        combo->setEditable(editable_);
        combo->addItems(items_);
        return combo;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // On a non-editable combo, a cell text that matches no item leaves the first item
        // selected, and that item is what a commit then writes.
        static_cast<QComboBox*>(editor)->setCurrentText(index.data(Qt::EditRole).toString());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        model->setData(index, static_cast<QComboBox*>(editor)->currentText(), Qt::EditRole);
    }

private:
    QStringList items_;
    bool editable_;
};

} // namespace

TStringGrid::TStringGrid(QWidget* parent) : QTableWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    verticalHeader()->setVisible(true);
    // Each row is the font height plus 10 pixels, which leaves room for a combo or check box
    // editor.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 10);
    horizontalHeader()->setStretchLastSection(true);
}

void TStringGrid::SetTitles(const QStringList& Titles)
{
    // The column count follows the number of titles, so extra columns are removed and missing ones
    // are added.
    setColumnCount(int(Titles.size()));
    setHorizontalHeaderLabels(Titles);
}

void TStringGrid::SetCheckColumn(int Column)
{
    // Only cells written afterwards through SetCellText become check boxes; cells that already
    // exist keep their text.
    checkColumns_ << Column;
}

void TStringGrid::SetPickList(int Column, const QStringList& Items, bool Editable)
{
    // Any delegate already on the column is deleted so repeated calls do not pile up; deleting a
    // null pointer does nothing when the column has none.
    delete itemDelegateForColumn(Column);
    setItemDelegateForColumn(Column, new PickListDelegate(Items, Editable, this));
}

void TStringGrid::SetReadOnly(bool ReadOnly)
{
    readOnly_ = ReadOnly;
    setEditTriggers(ReadOnly ? QAbstractItemView::NoEditTriggers : QAbstractItemView::AllEditTriggers);
    // Every cell is rewritten with its own text so its flags follow the new setting; check cells
    // round-trip through "1" or "0".
    for (int row = 0; row < rowCount(); ++row) {
        for (int column = 0; column < columnCount(); ++column)
            SetCellText(row, column, CellText(row, column));
    }
}

QString TStringGrid::CellText(int Row, int Column) const
{
    const QTableWidgetItem* cell = item(Row, Column);
    if (checkColumns_.contains(Column))
        return cell && cell->checkState() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0");
    return cell ? cell->text() : QString();
}

void TStringGrid::SetCellText(int Row, int Column, const QString& Text)
{
    // Each call replaces the item with a new one, so its flags reflect the read-only state and
    // check columns at the time of the call.
    auto* cell = new QTableWidgetItem;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (checkColumns_.contains(Column)) {
        // The text is trimmed and read as a bool; text that does not parse leaves the box
        // unticked.
        cell->setCheckState(StrToBoolDef(Trim(Text), false) ? Qt::Checked : Qt::Unchecked);
        if (!readOnly_)
            flags |= Qt::ItemIsUserCheckable;
    } else {
        cell->setText(Text);
        if (!readOnly_)
            flags |= Qt::ItemIsEditable;
    }
    cell->setFlags(flags);
    setItem(Row, Column, cell);
}

void TStringGrid::InsertEmptyRow(int Row)
{
    insertRow(Row);
    for (int column = 0; column < columnCount(); ++column)
        SetCellText(Row, column, QString());
}

void TStringGrid::CommitEdit()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    // Only the editor on the current cell is committed; the data is committed before the editor
    // closes so that typed text is not lost.
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}
