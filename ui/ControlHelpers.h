// Small helpers for controls: finding them by name, choosing combo items, focus and widths.
#pragma once

#include <QString>

class QComboBox;
class QObject;
class QWidget;

// The form's child object of that name. Raises "Can not find '<name>' in '<form name>'".
QObject* FindChildControl(QWidget* Form, const QString& Name);
// Selects the item of exactly that text; the selection stays when there is none.
void SelectComboText(QComboBox* Combo, const QString& Text);
// The item of a name: the one of exactly that text, else the one item that differs from it only
// in letter case; -1 when there is none or several (quoted names may differ only in case).
int FindComboName(const QComboBox* Combo, const QString& Name);
// Selects FindComboName's item, or no item; true when one was found.
bool SelectComboName(QComboBox* Combo, const QString& Name);
// Gives the control the focus when it is enabled and visible; otherwise does nothing.
void FocusIfPossible(QWidget* Control);
// Widens the drop-down list to the widest item text plus the width of "ok" (never narrower
// than it is).
void FitComboDropDownWidth(QComboBox* Combo);
