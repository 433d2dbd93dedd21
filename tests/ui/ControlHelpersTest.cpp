// Tests of the small helpers for controls.
#include "tests/support/ExceptionMessage.h"
#include "ui/ControlHelpers.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

TEST(ControlHelpers, FindSelectFocusAndFit)
{
    QWidget form;
    // The form's object name appears in the error text when a child is not found.
    form.setObjectName(QStringLiteral("LogonForm"));
    auto* layout = new QVBoxLayout(&form);
    auto* edit = new QLineEdit(&form);
    edit->setObjectName(QStringLiteral("edtUsername"));
    auto* combo = new QComboBox(&form);
    combo->addItems({QStringLiteral("Normal"), QStringLiteral("SYSDBA"), QStringLiteral("a much longer item text")});
    layout->addWidget(edit);
    layout->addWidget(combo);

    EXPECT_EQ(FindChildControl(&form, QStringLiteral("edtUsername")), edit);
    EXPECT_EQ(messageOf([&] { FindChildControl(&form, QStringLiteral("btnConnect")); }),
              QStringLiteral("Can not find 'btnConnect' in 'LogonForm'"));

    // SelectComboText matches the exact text only: "sysdba" and "SYSASM" are not items, and the
    // earlier selection stays.
    SelectComboText(combo, QStringLiteral("SYSDBA"));
    EXPECT_EQ(combo->currentIndex(), 1);
    SelectComboText(combo, QStringLiteral("sysdba"));
    EXPECT_EQ(combo->currentIndex(), 1) << "not among the items: the selection stays";
    SelectComboText(combo, QStringLiteral("SYSASM"));
    EXPECT_EQ(combo->currentIndex(), 1);

    // The form is shown so that focus is possible at all; a disabled or hidden edit gets none, and
    // a null control is accepted.
    form.show();
    edit->setEnabled(false);
    FocusIfPossible(edit);
    EXPECT_FALSE(edit->hasFocus());
    edit->setEnabled(true);
    edit->hide();
    FocusIfPossible(edit);
    EXPECT_FALSE(edit->hasFocus());
    FocusIfPossible(nullptr);

    const QFontMetrics metrics(combo->font());
    // The expected drop-down width is the widest item plus the width of "ok" as margin; a second
    // call sets the same width rather than adding to it.
    const int expected = metrics.horizontalAdvance(QStringLiteral("a much longer item text"))
        + metrics.horizontalAdvance(QStringLiteral("ok"));
    combo->view()->setMinimumWidth(0);
    FitComboDropDownWidth(combo);
    EXPECT_EQ(combo->view()->minimumWidth(), expected);
    FitComboDropDownWidth(combo);
    EXPECT_EQ(combo->view()->minimumWidth(), expected) << "dropping down again does not widen it";
}

TEST(ControlHelpers, NamesAreFoundExactlyFirstThenWithoutCaseWhenOnlyOneMatches)
{
    QComboBox combo;
    combo.addItems({QStringLiteral("Docs"), QStringLiteral("DOCS"), QStringLiteral("Photos"), QStringLiteral("notes")});
    const struct {
        const char* name;
        int index;
    } cases[] = {
        {"DOCS", 1}, {"Docs", 0}, {"docs", -1}, // two differ only in case: neither is meant
        {"PHOTOS", 2}, {"Notes", 3}, {"FILES", -1}, {"", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindComboName(&combo, QString::fromUtf8(c.name)), c.index) << c.name;
        // Index 0 is chosen first, so a failed SelectComboName shows up as the index dropping to
        // -1.
        combo.setCurrentIndex(0);
        EXPECT_EQ(SelectComboName(&combo, QString::fromUtf8(c.name)), c.index >= 0);
        EXPECT_EQ(combo.currentIndex(), c.index) << "no match leaves no selection";
    }
}
