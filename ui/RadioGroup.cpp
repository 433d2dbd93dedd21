// Radio buttons chosen by position.
#include "ui/RadioGroup.h"

#include <QAbstractButton>

TRadioGroup::TRadioGroup(QObject* Parent, std::initializer_list<QAbstractButton*> Items) : QButtonGroup(Parent)
{
    int id = 0;
    for (QAbstractButton* item : Items)
        addButton(item, id++);
}

void TRadioGroup::SetItemIndex(int Index)
{
    if (QAbstractButton* item = button(Index)) {
        item->setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked; unchecking needs the rule lifted for a moment.
    setExclusive(false);
    for (QAbstractButton* item : buttons())
        item->setChecked(false);
    setExclusive(true);
}

QString TRadioGroup::ItemText() const
{
    const QAbstractButton* item = checkedButton();
    return item ? item->text() : QString();
}
