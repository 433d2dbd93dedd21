#pragma once

#include "ui/editors/DBViewForm.h"

#include <QBuffer>
#include <memory>

class HexViewer;

// The "Hex" view of large objects: the bytes are read by offset as the lines come into view,
// so a value of any size shows at once.
class TAlterBlobHexDBViewForm : public TDBViewForm {
    Q_OBJECT
public:
    explicit TAlterBlobHexDBViewForm(QWidget* parent = nullptr);
    ~TAlterBlobHexDBViewForm() override;

    void ShowField(dac::FieldDataLink* link) override;
    void ClearView() override;
    void LoadFromFile() override;

    HexViewer* hexEditor() const { return HexEditor; }

private:
    void Reload();

    HexViewer* HexEditor = nullptr;
    std::unique_ptr<QIODevice> Buffer;
};

// The "Hex" view of fixed and variable byte columns.
class TAlterBinaryHexDBViewForm : public TDBViewForm {
    Q_OBJECT
public:
    explicit TAlterBinaryHexDBViewForm(QWidget* parent = nullptr);

    void ShowField(dac::FieldDataLink* link) override;
    void ClearView() override;
    void SaveToFile() override;
    void LoadFromFile() override;

    HexViewer* hexEditor() const { return HexEditor; }

private:
    void Reload();

    HexViewer* HexEditor = nullptr;
    QBuffer Buffer;
};
