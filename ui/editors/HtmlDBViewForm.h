#pragma once

#include "ui/editors/DBViewForm.h"

#include <memory>

namespace Ui {
class HtmlDBViewForm;
}
class SafeTextBrowser;

// The "Html" view: the value rendered as HTML, read-only. Nothing outside the value is ever
// loaded: no links are followed, no pictures or style sheets fetched.
class THtmlDBViewForm : public TDBViewForm {
    Q_OBJECT
public:
    explicit THtmlDBViewForm(QWidget* parent = nullptr);
    ~THtmlDBViewForm() override;

    QString GetFileFilter() const override;
    void ApplyChanges() override;
    void ShowField(dac::FieldDataLink* link) override;
    void LoadFromFile() override;

    SafeTextBrowser* browser() const;

private:
    void Render();

    std::unique_ptr<Ui::HtmlDBViewForm> ui;
};
