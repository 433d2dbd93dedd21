// The connector between one data set and the controls shown for it.
#pragma once

#include "platform/dac/DataSet.h"

#include <functional>
#include <vector>

namespace dac {

class Field;
class FieldDataLink;

// The connector between one data set and the controls shown for it (grids, editors): it
// passes on what happens to the data set. Controls attach through FieldDataLinks; a grid may
// also use the data source's own callbacks.
//
// A data source does not own its data set; destroying either one unbinds them (links then
// see no data set).
class DataSource {
public:
    DataSource() = default;
    ~DataSource();
    DataSource(const DataSource&) = delete;
    DataSource& operator=(const DataSource&) = delete;

    void setDataSet(DataSet* dataSet);
    DataSet* dataSet() const { return dataSet_; }
    // The data set's state; Inactive without a data set.
    DataSetState state() const;

    // Opened or closed.
    std::function<void()> onActiveChange;
    // Entered or left edit or insert state.
    std::function<void()> onStateChange;
    // The current record moved or was reloaded (field nullptr), or one field's value changed.
    std::function<void(Field* field)> onDataChange;

    // For the layer's own classes.
    void attachLink(FieldDataLink* link);
    void detachLink(FieldDataLink* link);
    void notifyActiveChange();
    void notifyStateChange();
    void notifyDataChange(Field* field);
    void notifyUpdateData();
    void dataSetDestroyed();

private:
    DataSet* dataSet_ = nullptr;
    std::vector<FieldDataLink*> links_;
};

} // namespace dac
