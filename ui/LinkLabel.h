#pragma once

#include <QLabel>
#include <functional>

// Makes a label act as a link: a left click (or Enter/Space when it has the focus) runs Click.
// The filter is a child of the label and goes with it.
void MakeLinkLabel(QLabel* Label, std::function<void()> Click);
