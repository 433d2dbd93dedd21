// Binds one control to one field of a data source's data set.
#pragma once

#include "platform/dac/DataSet.h"

#include <QString>
#include <functional>

namespace dac {

class DataSource;
class Field;

// Binds one control to one field of a data source's data set: it tells the control when to
// show the value again, when editing starts or ends, and asks it for pending edits before the
// record is posted. It also carries the control's own read-only flag.
class FieldDataLink {
public:
    FieldDataLink() = default;
    ~FieldDataLink(); // unbinds
    FieldDataLink(const FieldDataLink&) = delete;
    FieldDataLink& operator=(const FieldDataLink&) = delete;

    // Destroying the data source unbinds it here (dataSource() becomes nullptr).
    void setDataSource(DataSource* source);
    DataSource* dataSource() const { return dataSource_; }
    void setFieldName(const QString& name);
    const QString& fieldName() const { return fieldName_; }

    // The data source's data set, nullptr without one.
    DataSet* dataSet() const;
    // The field of that name in the open data set; nullptr when the data set is closed or has
    // no such field.
    Field* field() const;
    bool active() const; // the data set is open

    // The control's own flag; it does not touch the field's or the data set's flags.
    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    // The data set is in edit or insert state.
    bool editing() const;
    // Not read-only, the field exists and is not read-only, and the data set can be modified.
    bool canModify() const;
    // Puts the data set into edit state when it is browsing and canModify(); returns editing().
    bool edit();

    // The control holds a change not yet written to the field; post() then calls onUpdateData.
    void setModified() { modified_ = true; }
    bool modified() const { return modified_; }

    // The value or the record changed: show the field again.
    std::function<void()> onDataChange;
    // editing() changed.
    std::function<void()> onEditingChange;
    // The data set opened or closed, or the link was bound to another source or field.
    std::function<void()> onActiveChange;
    // Write the control's pending change into the field (called before post when modified()).
    std::function<void()> onUpdateData;

    // For DataSource.
    void activeChanged();
    void editingChanged();
    void dataChanged(Field* field);
    void updateData();
    void dataSourceDestroyed();

private:
    DataSource* dataSource_ = nullptr;
    QString fieldName_;
    bool readOnly_ = false;
    bool modified_ = false;
};

} // namespace dac
