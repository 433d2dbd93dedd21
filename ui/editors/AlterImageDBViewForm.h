#pragma once

#include "ui/editors/DBViewForm.h"

#include <memory>

namespace Ui {
class AlterImageDBViewForm;
}
class ImageBox;

// The "Image" view: the value decoded as a picture, with fit and zoom; a picture file can
// take the value's place. Applying stores the file's bytes unchanged.
class TAlterImageDBViewForm : public TDBViewForm {
    Q_OBJECT
public:
    explicit TAlterImageDBViewForm(QWidget* parent = nullptr);
    ~TAlterImageDBViewForm() override;

    void ApplyChanges() override;
    void ShowField(dac::FieldDataLink* link) override;
    void SaveToFile() override;
    void LoadFromFile() override;

    void ResetFit();
    void btnFitHeightClick();
    void btnFitWidthClick();
    void btnNormalSizeClick();
    void btnZoomInClick();
    void btnZoomOutClick();

    // Open and save filters of the picture dialogs, from the formats Qt reads and writes.
    static QString openPictureFilter();
    static QString savePictureFilter();

    ImageBox* imageBox() const { return ImageBox_; }
    // The last ShowField decoded a picture.
    bool Loaded = false;

private:
    void FormCreate();

    std::unique_ptr<Ui::AlterImageDBViewForm> ui;
    ImageBox* ImageBox_ = nullptr;
    QString loadedFile_;
};
