// The modeless find and replace dialogs.
#include "platform/widgets/FindDialogs.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Buttons are stacked in call order; they get their parent when the dialog installs the layout
// that holds this column.
QPushButton* addButton(QVBoxLayout* column, const QString& text)
{
    auto* button = new QPushButton(text);
    column->addWidget(button);
    return button;
}

} // namespace

FindDialog::FindDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Find"));
    setObjectName(QStringLiteral("FindDialog"));
    // The widgets are created without a parent; installing the top layout on the dialog makes it
    // their owner.
    findEdit_ = new QLineEdit;
    // Object names let other code find these widgets with findChild.
    findEdit_->setObjectName(QStringLiteral("findEdit"));
    wholeWord_ = new QCheckBox(QStringLiteral("Match &whole word only"));
    matchCase_ = new QCheckBox(QStringLiteral("Match &case"));
    up_ = new QRadioButton(QStringLiteral("&Up"));
    down_ = new QRadioButton(QStringLiteral("&Down"));
    // Down is preselected, which matches the default direction in SearchOptions.
    down_->setChecked(true);

    auto* direction = new QGroupBox(QStringLiteral("Direction"));
    auto* directionLayout = new QHBoxLayout(direction);
    directionLayout->addWidget(up_);
    directionLayout->addWidget(down_);

    auto* fields = new QVBoxLayout;
    auto* findRow = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Fi&nd what:"));
    // With the buddy set, Alt+N moves focus to the search text.
    label->setBuddy(findEdit_);
    findRow->addWidget(label);
    findRow->addWidget(findEdit_);
    fields->addLayout(findRow);
    auto* optionsRow = new QHBoxLayout;
    auto* checks = new QVBoxLayout;
    checks->addWidget(wholeWord_);
    checks->addWidget(matchCase_);
    optionsRow->addLayout(checks);
    optionsRow->addWidget(direction);
    fields->addLayout(optionsRow);

    auto* buttons = new QVBoxLayout;
    findNext_ = addButton(buttons, QStringLiteral("&Find Next"));
    // As the default button, Find Next is triggered by Enter in the text field.
    findNext_->setDefault(true);
    QPushButton* cancel = addButton(buttons, QStringLiteral("Cancel"));
    buttons->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    // The dialog performs no search itself: it only emits findNext, and the code connected to it
    // reads options().
    connect(findNext_, &QPushButton::clicked, this, &FindDialog::findNext);
    // Cancel rejects the dialog, which hides it; the window and its settings stay available to be
    // shown again.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

SearchOptions FindDialog::options() const
{
    SearchOptions o;
    // The options are read from the widgets on each call; the replacement text stays empty in the
    // find dialog.
    o.text = findEdit_->text();
    o.matchCase = matchCase_->isChecked();
    o.wholeWord = wholeWord_->isChecked();
    // Up has no field of its own: it is simply down being unchecked, since the two buttons are
    // exclusive within their group box.
    o.down = down_->isChecked();
    return o;
}

void FindDialog::setOptions(const SearchOptions& options)
{
    findEdit_->setText(options.text);
    matchCase_->setChecked(options.matchCase);
    wholeWord_->setChecked(options.wholeWord);
    (options.down ? down_ : up_)->setChecked(true);
}

ReplaceDialog::ReplaceDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Replace"));
    setObjectName(QStringLiteral("ReplaceDialog"));
    findEdit_ = new QLineEdit;
    findEdit_->setObjectName(QStringLiteral("findEdit"));
    replaceEdit_ = new QLineEdit;
    replaceEdit_->setObjectName(QStringLiteral("replaceEdit"));
    wholeWord_ = new QCheckBox(QStringLiteral("Match &whole word only"));
    matchCase_ = new QCheckBox(QStringLiteral("Match &case"));

    auto* form = new QFormLayout;
    // addRow with text makes the label and sets its buddy, so Alt+N and Alt+P reach the two
    // fields.
    form->addRow(QStringLiteral("Fi&nd what:"), findEdit_);
    form->addRow(QStringLiteral("Re&place with:"), replaceEdit_);
    form->addRow(wholeWord_);
    form->addRow(matchCase_);

    auto* buttons = new QVBoxLayout;
    findNext_ = addButton(buttons, QStringLiteral("&Find Next"));
    findNext_->setDefault(true);
    replace_ = addButton(buttons, QStringLiteral("&Replace"));
    replaceAll_ = addButton(buttons, QStringLiteral("Replace &All"));
    QPushButton* cancel = addButton(buttons, QStringLiteral("Cancel"));
    buttons->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    // Each button only emits its signal; the connected code performs the find and the replace.
    connect(findNext_, &QPushButton::clicked, this, &ReplaceDialog::findNext);
    connect(replace_, &QPushButton::clicked, this, &ReplaceDialog::replace);
    connect(replaceAll_, &QPushButton::clicked, this, &ReplaceDialog::replaceAll);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

SearchOptions ReplaceDialog::options() const
{
    SearchOptions o;
    o.text = findEdit_->text();
    o.replacement = replaceEdit_->text();
    o.matchCase = matchCase_->isChecked();
    o.wholeWord = wholeWord_->isChecked();
    // The replace dialog has no direction control, so its searches always go down.
    o.down = true;
    return o;
}

void ReplaceDialog::setOptions(const SearchOptions& options)
{
    // The direction in the given options is ignored, because this dialog always searches down.
    findEdit_->setText(options.text);
    replaceEdit_->setText(options.replacement);
    matchCase_->setChecked(options.matchCase);
    wholeWord_->setChecked(options.wholeWord);
}

void ReplaceDialog::setReplaceEnabled(bool enabled)
{
    // Only the replace buttons depend on this flag; Find Next stays enabled even on text that
    // cannot be changed.
    replace_->setEnabled(enabled);
    replaceAll_->setEnabled(enabled);
}
