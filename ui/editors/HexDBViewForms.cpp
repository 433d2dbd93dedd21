// The two "Hex" views: large objects by offset, byte columns from a buffer.
#include "ui/editors/HexDBViewForms.h"

#include "app/Prompts.h"
#include "platform/dac/Field.h"
#include "platform/dac/FieldDataLink.h"
#include "platform/dac/Value.h"
#include "platform/widgets/HexViewer.h"
#include "ui/editors/ByteVariant.h"
#include "ui/editors/FontSetting.h"
#include "ui/editors/LobDevice.h"
#include "ui_AlterBinaryHexDBViewForm.h"
#include "ui_AlterBlobHexDBViewForm.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Ui is a uic class whose setupUi parents each widget to body, so the widgets outlive the local ui
// object and only the viewer pointer is kept; the view takes body's title.
template <class Ui>
HexViewer* setUpHexView(TDBViewForm& view, QWidget* body)
{
    Ui ui;
    ui.setupUi(body);
    view.setWindowTitle(body->windowTitle());
    ui.HexEditor->setTextFont(fontForFace(QStringLiteral("Courier New"), 10));
    ui.HexEditor->setFooterFont(fontForFace(QStringLiteral("Arial")));
    return ui.HexEditor;
}

QVariant fieldByteVariant(const dac::Field& f)
{
    // A null field gives a null QVariant, kept apart from an empty byte array.
    return f.isNull() ? QVariant() : QVariant(f.asBytes());
}

} // namespace

TAlterBlobHexDBViewForm::TAlterBlobHexDBViewForm(QWidget* parent)
    : TDBViewForm(parent)
{
    HexEditor = setUpHexView<Ui::AlterBlobHexDBViewForm>(*this, body());
}

TAlterBlobHexDBViewForm::~TAlterBlobHexDBViewForm()
{
    // Detaches the viewer while Buffer still exists: the member is destroyed before the base class
    // deletes the child viewer.
    HexEditor->open(nullptr);
}

void TAlterBlobHexDBViewForm::Reload()
{
    // The viewer is detached before the old device is released, for the same reason as in the
    // destructor.
    HexEditor->open(nullptr);
    Buffer.reset();
    const dac::Field& f = field();
    const dac::Value value = f.value();
    // A large object is read through LobDevice by offset; any other value is copied whole into a
    // read-only QBuffer.
    if (value.kind() == dac::Value::Kind::LargeObject && value.lob()) {
        Buffer = std::make_unique<LobDevice>(value.lob());
    } else {
        auto buffer = std::make_unique<QBuffer>();
        buffer->setData(f.asBytes());
        buffer->open(QIODevice::ReadOnly);
        Buffer = std::move(buffer);
    }
    HexEditor->open(Buffer.get());
}

void TAlterBlobHexDBViewForm::ShowField(dac::FieldDataLink* link)
{
    DataLink = link;
    Reload();
}

void TAlterBlobHexDBViewForm::ClearView()
{
    HexEditor->open(nullptr);
    Buffer.reset();
}

void TAlterBlobHexDBViewForm::LoadFromFile()
{
    TDBViewForm::LoadFromFile();
    // The value changed under the viewer, so the device is rebuilt from it.
    Reload();
}

TAlterBinaryHexDBViewForm::TAlterBinaryHexDBViewForm(QWidget* parent)
    : TDBViewForm(parent)
{
    HexEditor = setUpHexView<Ui::AlterBinaryHexDBViewForm>(*this, body());
    // This buffer stays open for the form's whole life and is refilled in place by Reload and
    // ClearView rather than replaced.
    Buffer.open(QIODevice::ReadWrite);
}

void TAlterBinaryHexDBViewForm::Reload()
{
    ByteVariantToStream(fieldByteVariant(field()), Buffer);
    HexEditor->open(&Buffer);
    update();
}

void TAlterBinaryHexDBViewForm::ShowField(dac::FieldDataLink* link)
{
    DataLink = link;
    Reload();
}

void TAlterBinaryHexDBViewForm::ClearView()
{
    HexEditor->open(nullptr);
    ByteVariantToStream(QVariant(), Buffer);
}

void TAlterBinaryHexDBViewForm::SaveToFile()
{
    const dac::Field& f = field();
    const QString name = chooseSaveFile(GetFileFilter());
    // An empty name means the dialog was cancelled: nothing is written.
    if (name.isEmpty())
        return;
    QBuffer bytes;
    bytes.open(QIODevice::ReadWrite);
    ByteVariantToStream(fieldByteVariant(f), bytes);
    QSaveFile file(name);
    openOrRaise(file, QIODevice::WriteOnly);
    // QSaveFile replaces the target only on commit, so a short write or a failed commit leaves any
    // old file as it was and raises FileError.
    if (file.write(bytes.data()) != bytes.size() || !file.commit())
        throw FileError(QStringLiteral("Cannot write file \"") + name + QStringLiteral("\": ") + file.errorString());
    reportSaved(name);
}

void TAlterBinaryHexDBViewForm::LoadFromFile()
{
    dac::Field& f = field();
    const QString name = chooseOpenFile(GetFileFilter());
    if (name.isEmpty())
        return;
    QFile file(name);
    openOrRaise(file, QIODevice::ReadOnly);
    // The column holds at most its size: refuse a larger file before the record is touched.
    if (f.size() > 0 && file.size() > f.size()) {
        prompts().message(Prompts::Kind::Error, windowTitle(),
                          QStringLiteral("The file %1 has %2 bytes; the column %3 holds at most %4.")
                              .arg(QFileInfo(name).fileName())
                              .arg(file.size())
                              .arg(f.name())
                              .arg(f.size()));
        return;
    }
    // Edit mode and detaching the viewer come only after the size check passes; the field is then
    // set to null or to the bytes, and Reload refills the buffer and reattaches the viewer.
    DataLink->edit();
    HexEditor->open(nullptr);
    const QVariant value = StreamToByteVariant(file);
    if (value.isNull())
        f.setNull();
    else
        f.setBytes(value.toByteArray());
    Reload();
}
