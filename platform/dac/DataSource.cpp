// Passes what happens to a data set on to the controls attached to it.
#include "platform/dac/DataSource.h"

#include "platform/dac/FieldDataLink.h"

#include <algorithm>

namespace dac {

// Unbinds from the data set first, then tells every link the source is gone so no link keeps a
// dangling pointer.
DataSource::~DataSource()
{
    if (dataSet_)
        dataSet_->detachDataSource(this);
    // Loops over a copy because a link's callback may attach or detach links, which would
    // invalidate iterators into links_.
    for (FieldDataLink* link : std::vector<FieldDataLink*>(links_))
        link->dataSourceDestroyed();
}

void DataSource::setDataSet(DataSet* dataSet)
{
    // Rebinding to the same data set is a no-op and sends no notification.
    if (dataSet == dataSet_)
        return;
    if (dataSet_)
        dataSet_->detachDataSource(this);
    dataSet_ = dataSet;
    if (dataSet_)
        dataSet_->attachDataSource(this);
    // Links hear of the change even when the new data set is null; they then see no data set.
    notifyActiveChange();
}

DataSetState DataSource::state() const
{
    return dataSet_ ? dataSet_->state() : DataSetState::Inactive;
}

void DataSource::attachLink(FieldDataLink* link)
{
    // Duplicates are ignored, so each link is notified once per event.
    if (std::find(links_.begin(), links_.end(), link) == links_.end())
        links_.push_back(link);
}

void DataSource::detachLink(FieldDataLink* link)
{
    links_.erase(std::remove(links_.begin(), links_.end(), link), links_.end());
}

void DataSource::notifyActiveChange()
{
    for (FieldDataLink* link : std::vector<FieldDataLink*>(links_))
        link->activeChanged();
    if (onActiveChange)
        onActiveChange();
}

void DataSource::notifyStateChange()
{
    for (FieldDataLink* link : std::vector<FieldDataLink*>(links_))
        link->editingChanged();
    if (onStateChange)
        onStateChange();
}

void DataSource::notifyDataChange(Field* field)
{
    for (FieldDataLink* link : std::vector<FieldDataLink*>(links_))
        link->dataChanged(field);
    if (onDataChange)
        onDataChange(field);
}

void DataSource::notifyUpdateData()
{
    for (FieldDataLink* link : std::vector<FieldDataLink*>(links_))
        link->updateData();
}

// Only clears the pointer and does not call detachDataSource, since the data set is the one going
// away.
void DataSource::dataSetDestroyed()
{
    dataSet_ = nullptr;
    notifyActiveChange();
}

} // namespace dac
