// View tabs of the field editors and the choice of the tab that suits a value.
#include "ui/editors/DBViewFormSelector.h"

#include "platform/dac/Field.h"
#include "platform/dac/FieldDataLink.h"
#include "ui/editors/AlterImageDBViewForm.h"
#include "ui/editors/ContentTests.h"
#include "ui/editors/HexDBViewForms.h"
#include "ui/editors/HtmlDBViewForm.h"
#include "ui/editors/MemoDBViewForm.h"
#include "ui/editors/SimpleRichDBViewForm.h"
#include "ui/editors/SourceDBViewForm.h"

#include <QApplication>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

// Indices 6, 7 and any index not listed give an empty icon.
QIcon tabImage(int index)
{
    QStyle* style = QApplication::style();
    switch (index) {
    case 0: return style->standardIcon(QStyle::SP_FileIcon);
    case 1: return style->standardIcon(QStyle::SP_FileDialogDetailedView);
    case 2: return style->standardIcon(QStyle::SP_FileDialogListView);
    case 3: return style->standardIcon(QStyle::SP_DirLinkIcon);
    case 4: return style->standardIcon(QStyle::SP_DesktopIcon);
    case 5: return style->standardIcon(QStyle::SP_DriveHDIcon);
    case 8: return style->standardIcon(QStyle::SP_FileDialogContentsView);
    default: return {};
    }
}

void TDBViewFormSelector::BeforeChange(TDBViewForm* previous)
{
    ApplyIfModified(previous);
}

void TDBViewFormSelector::AddView(int imageIndex, const ViewFactory& factory)
{
    auto* sheet = new QWidget;
    // The blocker keeps addTab, which makes the first tab current, from reaching the editor's
    // tab-change handler while the tabs are built.
    const QSignalBlocker blocker(PageControl);
    const int index = PageControl->addTab(sheet, tabImage(imageIndex), QString());
    try {
        // If the factory raises, the tab stays in place but hidden, and an empty Entry keeps Views
        // aligned with the tab indices.
        TDBViewForm* view = factory(sheet);
        auto* layout = new QVBoxLayout(sheet);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
        view->setVisible(true);
        PageControl->setTabText(index, view->caption());
        Views.append(Entry{view->caption(), view});
    } catch (...) {
        PageControl->setTabVisible(index, false);
        Views.append(Entry{});
    }
}

TDBViewForm* TDBViewFormSelector::ViewAt(int index) const
{
    // Indices out of range give null, including the -1 of a tab widget with no tabs and of
    // IndexOfViewClass when no view matches.
    return index >= 0 && index < Views.size() ? Views[index].view : nullptr;
}

TDBViewForm* TDBViewFormSelector::CurrentView() const
{
    return PageControl ? ViewAt(PageControl->currentIndex()) : nullptr;
}

void TDBViewFormSelector::ActivateTab(int index)
{
    const QSignalBlocker blocker(PageControl);
    PageControl->setCurrentIndex(index);
}

// Example: in the blob selector, if the Image view could not be made, index 5 has no view and the
// Hex index 6 is used; if Hex also failed, the first tab with a view is used.
int TDBViewFormSelector::usableIndex(int index) const
{
    if (ViewAt(index))
        return index;
    if (ViewAt(DefaultViewIndex()))
        return DefaultViewIndex();
    for (int i = 0; i < Views.size(); ++i)
        if (Views[i].view)
            return i;
    // When no tab has a view, the index comes back unchanged.
    return index;
}

void TStringDBViewFormSelector::CreateViews()
{
    AddView(0, [](QWidget* parent) { return new TMemoDBViewForm(parent); });
    // ActivateTab makes the tab current without running the editor's tab-change handling.
    ActivateTab(0);
}

void TBinaryDBViewFormSelector::CreateViews()
{
    AddView(5, [](QWidget* parent) { return new TAlterBinaryHexDBViewForm(parent); });
    ActivateTab(0);
}

int TBlobDBViewFormSelector::DefaultViewIndex() const
{
    // The Hex tab; -1 when the Hex view could not be made.
    return IndexOfViewClass<TAlterBlobHexDBViewForm>();
}

void TBlobDBViewFormSelector::CreateViews()
{
    // The order of the calls fixes the tab indices (0 text, 1 rich, 2 xml, 3 html, 4 json, 5
    // image, 6 hex); the first argument only picks the icon.
    AddView(0, [](QWidget* parent) { return new TMemoDBViewForm(parent); });
    AddView(1, [](QWidget* parent) { return new TSimpleRichDBViewForm(parent); });
    AddView(2, [](QWidget* parent) { return new TXmlDBViewForm(parent); });
    AddView(3, [](QWidget* parent) { return new THtmlDBViewForm(parent); });
    AddView(8, [](QWidget* parent) { return new TJsonDBViewForm(parent); });
    AddView(4, [](QWidget* parent) { return new TAlterImageDBViewForm(parent); });
    AddView(5, [](QWidget* parent) { return new TAlterBlobHexDBViewForm(parent); });
    ActivateTab(0);
}

int TBlobDBViewFormSelector::ChooseIndex()
{
    const dac::Field* field = DataLink ? DataLink->field() : nullptr;
    // With no field or a null value, the default (Hex) tab is chosen.
    if (!field || field->isNull())
        return DefaultViewIndex();
    switch (field->dataType()) {
    case dac::ftMemo:
    case dac::ftOraClob:
    case dac::ftWideMemo: {
        // One sample serves all four tests, and the tests run in this order, so a value that
        // passes more than one gets the earlier view.
        const ValueSample sample = ValueSample::of(*field);
        if (IsRtfValue(sample))
            return IndexOfViewClass<TSimpleRichDBViewForm>();
        if (IsXmlValue(sample))
            return IndexOfViewClass<TXmlDBViewForm>();
        if (IsJsonValue(sample))
            return IndexOfViewClass<TJsonDBViewForm>();
        if (IsHtmlValue(sample))
            return IndexOfViewClass<THtmlDBViewForm>();
        return IndexOfViewClass<TMemoDBViewForm>();
    }
    case dac::ftFmtMemo: return IndexOfViewClass<TSimpleRichDBViewForm>();
    case dac::ftGraphic: return IndexOfViewClass<TAlterImageDBViewForm>();
    case dac::ftBlob:
    case dac::ftOraBlob: {
        int chosen = DefaultViewIndex();
        // For binary values the image view itself decodes the value as a probe: Loaded tells
        // whether it was a picture, and ClearView then drops what was shown, whatever the result.
        if (auto* image = FindViewByClass<TAlterImageDBViewForm>()) {
            image->ShowField(DataLink);
            if (image->Loaded)
                chosen = IndexOfViewClass<TAlterImageDBViewForm>();
            else if (IsRtfValue(*field))
                chosen = IndexOfViewClass<TSimpleRichDBViewForm>();
            image->ClearView();
        } else if (IsRtfValue(*field)) {
            chosen = IndexOfViewClass<TSimpleRichDBViewForm>();
        }
        return chosen;
    }
    default: return DefaultViewIndex();
    }
}

void TBlobDBViewFormSelector::SelectView()
{
    // ChooseIndex can give -1 or the index of a view that could not be made; usableIndex replaces
    // such an index with one that has a view.
    ActivateTab(usableIndex(ChooseIndex()));
}

void TBlobDBViewFormSelector::BeforeChange(TDBViewForm* previous)
{
    // The view left behind is cleared only after its edits have been applied; if applying raises,
    // it is not cleared.
    TDBViewFormSelector::BeforeChange(previous);
    if (previous)
        previous->ClearView();
}
