#pragma once

#include "ui/editors/DBViewForm.h"

class QsciScintilla;

// The base of the "Xml" and "JSON" views: the value as text in a source editor with line
// numbers and a fixed-pitch font, without colouring. The editor keeps the value's own line
// ends, so applying gives back exactly the text shown with the user's edits.
class TSourceDBViewForm : public TDBViewForm {
    Q_OBJECT
public:
    using TDBViewForm::TDBViewForm;

    void ApplyChanges() override;
    void ShowField(dac::FieldDataLink* link) override;
    void LoadFromFile() override;

    QsciScintilla* editor() const { return editor_; }

protected:
    // Called by the subclass once its layout is set up.
    void setEditor(QsciScintilla* editor);

private:
    void Reload();

    QsciScintilla* editor_ = nullptr;
    bool loading_ = false;
};

class TXmlDBViewForm : public TSourceDBViewForm {
    Q_OBJECT
public:
    explicit TXmlDBViewForm(QWidget* parent = nullptr);
    QString GetFileFilter() const override;
};

class TJsonDBViewForm : public TSourceDBViewForm {
    Q_OBJECT
public:
    explicit TJsonDBViewForm(QWidget* parent = nullptr);
    QString GetFileFilter() const override;
};
