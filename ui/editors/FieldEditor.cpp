// The field editor components and the building of their windows.
#include "ui/editors/FieldEditor.h"

#include "platform/dac/FieldDataLink.h"
#include "ui/editors/DBViewFormSelector.h"
#include "ui/editors/FieldEditForm.h"

#include <QWidget>

TFieldEditor::TFieldEditor(QObject* owner)
    : QObject(owner)
{
}

// Builds the parts in dependency order: the link first, then the selector, which is handed the
// link, then the window, which gets both. Subclasses call this from their own constructors because
// CreateEditForm and CreateViewSelector are virtual, and a call from the base constructor would
// not reach the overrides.
void TFieldEditor::Create()
{
    DataLink = std::make_unique<dac::FieldDataLink>();
    Selector = CreateViewSelector();
    Selector->DataLink = DataLink.get();
    EditForm = CreateEditForm();
    EditForm->SetDataLink(DataLink.get());
    EditForm->SetSelector(Selector.get());
}

TFieldEditor::~TFieldEditor()
{
    // The window's views refer to the link and the selector: the window goes first.
    delete EditForm.data();
    // The selector holds a raw pointer to the link, so it is released before the link.
    Selector.reset();
    DataLink.reset();
}

QWidget* TFieldEditor::ownerWidget() const
{
    // Null when there is no owner or the owner is not a widget; the window then has no parent.
    return qobject_cast<QWidget*>(parent());
}

void TFieldEditor::setDataSource(dac::DataSource* source)
{
    // The property accessors forward to the link made in Create, so they rely on Create having
    // run, as every subclass constructor here ensures.
    DataLink->setDataSource(source);
}

dac::DataSource* TFieldEditor::dataSource() const
{
    return DataLink->dataSource();
}

void TFieldEditor::setDataField(const QString& name)
{
    DataLink->setFieldName(name);
}

QString TFieldEditor::dataField() const
{
    return DataLink->fieldName();
}

void TFieldEditor::setReadOnly(bool readOnly)
{
    DataLink->setReadOnly(readOnly);
}

bool TFieldEditor::readOnly() const
{
    return DataLink->readOnly();
}

bool TFieldEditor::Execute()
{
    // EditForm is a guarded pointer: if the window has been destroyed it reads null and this
    // returns false.
    return EditForm && EditForm->Execute();
}

TStringEditor::TStringEditor(QObject* owner)
    : TFieldEditor(owner)
{
    Create();
}

TCommonFieldEditForm* TStringEditor::CreateEditForm()
{
    auto* form = new TCommonFieldEditForm(ownerWidget());
    // String columns get no tab strip; the binary and blob windows keep theirs.
    form->HideTabs();
    return form;
}

std::unique_ptr<TDBViewFormSelector> TStringEditor::CreateViewSelector()
{
    return std::make_unique<TStringDBViewFormSelector>();
}

TBinaryEditor::TBinaryEditor(QObject* owner)
    : TFieldEditor(owner)
{
    Create();
}

TCommonFieldEditForm* TBinaryEditor::CreateEditForm()
{
    return new TCommonFieldEditForm(ownerWidget());
}

std::unique_ptr<TDBViewFormSelector> TBinaryEditor::CreateViewSelector()
{
    return std::make_unique<TBinaryDBViewFormSelector>();
}

TBlobEditor::TBlobEditor(QObject* owner)
    : TFieldEditor(owner)
{
    Create();
}

TCommonFieldEditForm* TBlobEditor::CreateEditForm()
{
    return new TCommonFieldEditForm(ownerWidget());
}

std::unique_ptr<TDBViewFormSelector> TBlobEditor::CreateViewSelector()
{
    return std::make_unique<TBlobDBViewFormSelector>();
}
