// Finding child controls by name, choosing combo items, focus and drop-down widths.
#include "ui/ControlHelpers.h"

#include "platform/Exception.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QWidget>

QObject* FindChildControl(QWidget* Form, const QString& Name)
{
    // findChild searches all descendants, not just direct children, and returns the first object
    // of that name.
    QObject* child = Form->findChild<QObject*>(Name);
    if (!child)
        throw Exception(QStringLiteral("Can not find '%1' in '%2'").arg(Name, Form->objectName()));
    return child;
}

void SelectComboText(QComboBox* Combo, const QString& Text)
{
    // findText gives -1 when no item matches, and then the current item is kept.
    const int index = Combo->findText(Text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        Combo->setCurrentIndex(index);
}

int FindComboName(const QComboBox* Combo, const QString& Name)
{
    const int exact = Combo->findText(Name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (exact >= 0)
        return exact;
    // A second case-insensitive match ends the search with -1. For example, with items "Name" and
    // "NAME", looking up "name" finds no exact item and two near ones, so it returns -1.
    int found = -1;
    for (int i = 0; i < Combo->count(); ++i) {
        if (Combo->itemText(i).compare(Name, Qt::CaseInsensitive) != 0)
            continue;
        if (found >= 0)
            return -1;
        found = i;
    }
    return found;
}

bool SelectComboName(QComboBox* Combo, const QString& Name)
{
    const int index = FindComboName(Combo, Name);
    // An index of -1 leaves the combo with no current item.
    Combo->setCurrentIndex(index);
    return index >= 0;
}

void FocusIfPossible(QWidget* Control)
{
    if (Control && Control->isEnabled() && Control->isVisible())
        Control->setFocus();
}

void FitComboDropDownWidth(QComboBox* Combo)
{
    const QFontMetrics metrics(Combo->font());
    int widest = 0;
    for (int i = 0; i < Combo->count(); ++i)
        widest = qMax(widest, metrics.horizontalAdvance(Combo->itemText(i)));
    // The margin is added to the text width only, so dropping the list down again does not
    // widen it further.
    const int width = widest + metrics.horizontalAdvance(QStringLiteral("ok"));
    // The larger of the current minimum and the new width is kept, so the list never shrinks.
    Combo->view()->setMinimumWidth(qMax(Combo->view()->minimumWidth(), width));
}
