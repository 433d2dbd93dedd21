#pragma once

#include "ui/editors/DBViewForm.h"

#include <memory>

namespace Ui {
class SimpleRichDBViewForm;
}
class RichTextEdit;

// The "Rich" view: the value as rich text (RTF). Edits are written back as RTF. A value whose
// rich text holds content this view cannot write back (pictures, objects, tables, ...) is
// shown read-only, so that applying never drops what the user did not see.
class TSimpleRichDBViewForm : public TDBViewForm {
    Q_OBJECT
public:
    explicit TSimpleRichDBViewForm(QWidget* parent = nullptr);
    ~TSimpleRichDBViewForm() override;

    QString GetFileFilter() const override;
    void ApplyChanges() override;
    void ShowField(dac::FieldDataLink* link) override;
    void LoadFromFile() override;

    RichTextEdit* richMemo() const;

private:
    void Reload();

    std::unique_ptr<Ui::SimpleRichDBViewForm> ui;
    bool loading_ = false;
};
