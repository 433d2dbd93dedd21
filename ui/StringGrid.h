// A grid of text cells with check-box and pick-list columns.
#pragma once

// A grid of text cells with a title row and row numbers, whose columns can be check boxes or
// pick lists.

#include <QTableWidget>

class TStringGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit TStringGrid(QWidget* parent = nullptr);

    // The column titles; every column starts as a text column.
    void SetTitles(const QStringList& Titles);
    // A column of check boxes: the cell reads "1" when ticked and "0" when not.
    void SetCheckColumn(int Column);
    // A column whose editor is a list of the items; Editable lets the user type other texts.
    void SetPickList(int Column, const QStringList& Items, bool Editable);
    // No cell can be changed (check boxes included) while set.
    void SetReadOnly(bool ReadOnly);

    QString CellText(int Row, int Column) const;
    void SetCellText(int Row, int Column, const QString& Text);
    // An empty row at Row.
    void InsertEmptyRow(int Row);
    // Commits the text of a cell editor that is still open and closes it.
    void CommitEdit();

private:
    QList<int> checkColumns_;
    bool readOnly_ = false;
};
