#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class TCommonFieldEditForm;
class TDBViewFormSelector;

namespace dac {
class DataSource;
class FieldDataLink;
}

// A field editor: bound like a data-aware control to a data source and a field name, it shows
// the field of the current record in the modal "Field Data Editor" window. The window, the view
// selector and all views are built once, with the editor, and reused for every Execute.
class TFieldEditor : public QObject {
    Q_OBJECT
public:
    ~TFieldEditor() override;

    void setDataSource(dac::DataSource* source);
    dac::DataSource* dataSource() const;
    void setDataField(const QString& name);
    QString dataField() const;
    void setReadOnly(bool readOnly);
    bool readOnly() const;

    // False (and nothing shown) without a data source; true once the window has closed.
    bool Execute();

    TCommonFieldEditForm* editForm() const { return EditForm; }
    TDBViewFormSelector* selector() const { return Selector.get(); }
    dac::FieldDataLink* dataLink() const { return DataLink.get(); }

protected:
    // Subclasses call Create() from their constructor.
    explicit TFieldEditor(QObject* owner);
    void Create();
    virtual TCommonFieldEditForm* CreateEditForm() = 0;
    virtual std::unique_ptr<TDBViewFormSelector> CreateViewSelector() = 0;
    // The widget the window is centred on and owned by: the owner when it is one.
    QWidget* ownerWidget() const;

private:
    std::unique_ptr<dac::FieldDataLink> DataLink;
    QPointer<TCommonFieldEditForm> EditForm;
    std::unique_ptr<TDBViewFormSelector> Selector;
};

// String columns: one Text view, no tab strip.
class TStringEditor : public TFieldEditor {
    Q_OBJECT
public:
    explicit TStringEditor(QObject* owner = nullptr);

protected:
    TCommonFieldEditForm* CreateEditForm() override;
    std::unique_ptr<TDBViewFormSelector> CreateViewSelector() override;
};

// Fixed and variable byte columns: one Hex view.
class TBinaryEditor : public TFieldEditor {
    Q_OBJECT
public:
    explicit TBinaryEditor(QObject* owner = nullptr);

protected:
    TCommonFieldEditForm* CreateEditForm() override;
    std::unique_ptr<TDBViewFormSelector> CreateViewSelector() override;
};

// Large-object columns: seven views, the one that suits the value chosen for each record.
class TBlobEditor : public TFieldEditor {
    Q_OBJECT
public:
    explicit TBlobEditor(QObject* owner = nullptr);

protected:
    TCommonFieldEditForm* CreateEditForm() override;
    std::unique_ptr<TDBViewFormSelector> CreateViewSelector() override;
};
