#pragma once

#include "ui/editors/DBViewForm.h"
#include "ui/editors/FontSetting.h"

#include <memory>

namespace Ui {
class MemoDBViewForm;
}
class DataAwareMemo;
class TextSearch;

// The "Text" view: the value as plain text in a data-aware memo, with find and replace and
// a font of the user's choice (the "Font" setting).
class TMemoDBViewForm : public TDBViewForm {
    Q_OBJECT
public:
    explicit TMemoDBViewForm(QWidget* parent = nullptr);
    ~TMemoDBViewForm() override;

    QString GetFileFilter() const override;
    bool IsModified() const override;
    void ApplyChanges() override;
    void ShowField(dac::FieldDataLink* link) override;
    void ClearView() override;
    void SaveToFile() override { SaveFieldTextToFile(); }
    void LoadFromFile() override { LoadFieldTextFromFile(); }
    void ChooseFont() override;

    void SaveFieldTextToFile();
    void LoadFieldTextFromFile();

    DataAwareMemo* memo() const;
    TextSearch* search() const { return search_; }
    const FontSetting& fontSetting() const { return font_; }

private:
    void FormCreate();
    void applyFont();
    void updateState();

    std::unique_ptr<Ui::MemoDBViewForm> ui;
    TextSearch* search_;
    FontSetting font_;
};
