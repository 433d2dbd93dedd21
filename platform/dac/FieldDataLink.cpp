// Keeps one control in step with one field of a data source.
#include "platform/dac/FieldDataLink.h"

#include "platform/dac/DataSource.h"
#include "platform/dac/Field.h"

namespace dac {

FieldDataLink::~FieldDataLink()
{
    if (dataSource_)
        dataSource_->detachLink(this);
}

// Moves the link from the old source to the new one, then calls activeChanged, which resets
// modified_ and tells the control, including when the source is now null.
void FieldDataLink::setDataSource(DataSource* source)
{
    if (source == dataSource_)
        return;
    if (dataSource_)
        dataSource_->detachLink(this);
    dataSource_ = source;
    if (dataSource_)
        dataSource_->attachLink(this);
    activeChanged();
}

void FieldDataLink::setFieldName(const QString& name)
{
    if (name == fieldName_)
        return;
    fieldName_ = name;
    activeChanged();
}

DataSet* FieldDataLink::dataSet() const
{
    return dataSource_ ? dataSource_->dataSet() : nullptr;
}

// Looked up by name on every call, since fields exist only while the data set is open. It is null
// without a data set, when the data set is closed, or when no name is set.
Field* FieldDataLink::field() const
{
    DataSet* ds = dataSet();
    if (!ds || !ds->isActive() || fieldName_.isEmpty())
        return nullptr;
    return ds->findField(fieldName_);
}

bool FieldDataLink::active() const
{
    DataSet* ds = dataSet();
    return ds && ds->isActive();
}

bool FieldDataLink::editing() const
{
    DataSet* ds = dataSet();
    return ds && (ds->state() == DataSetState::Edit || ds->state() == DataSetState::Insert);
}

bool FieldDataLink::canModify() const
{
    const Field* f = field();
    return !readOnly_ && f && !f->readOnly() && f->dataSet().canModify();
}

// Starts editing only when not already editing and the field may be changed, then returns whether
// the data set is now in edit or insert state.
bool FieldDataLink::edit()
{
    if (!editing() && canModify())
        dataSet()->edit();
    return editing();
}

void FieldDataLink::activeChanged()
{
    modified_ = false;
    if (onActiveChange)
        onActiveChange();
}

void FieldDataLink::editingChanged()
{
    if (!editing())
        modified_ = false;
    if (onEditingChange)
        onEditingChange();
}

void FieldDataLink::dataChanged(Field* changed)
{
    // A change to another field is ignored. A null field means the record moved or was reloaded,
    // which drops the control's modified flag.
    if (changed && changed != field())
        return;
    if (!changed)
        modified_ = false;
    if (onDataChange)
        onDataChange();
}

void FieldDataLink::updateData()
{
    if (!modified_)
        return;
    // The flag is cleared before the callback runs, so one modification is written once.
    modified_ = false;
    if (onUpdateData)
        onUpdateData();
}

void FieldDataLink::dataSourceDestroyed()
{
    // Only clears the pointer and does not call detachLink, because the source is being destroyed.
    dataSource_ = nullptr;
    activeChanged();
}

} // namespace dac
