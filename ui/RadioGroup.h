// Radio buttons chosen by position, like a radio group.
#pragma once

#include <QButtonGroup>
#include <initializer_list>

class QAbstractButton;

// Radio buttons chosen by position, like a radio group: the buttons are numbered in the order
// given. idClicked follows the user's clicks only.
class TRadioGroup : public QButtonGroup {
public:
    TRadioGroup(QObject* Parent, std::initializer_list<QAbstractButton*> Items);

    // The position of the chosen button; -1 when none is chosen.
    int ItemIndex() const { return checkedId(); }
    // The position of the chosen button; Kept when none is chosen (a value loaded from a file
    // that names no button stays as it was).
    int ItemIndexOr(int Kept) const { return checkedId() >= 0 ? checkedId() : Kept; }
    // Chooses the button at Index; any other number leaves none chosen.
    void SetItemIndex(int Index);
    // The caption of the chosen button, empty when none is chosen.
    QString ItemText() const;
};
