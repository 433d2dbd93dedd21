// The "Image" view on the image box.
#include "ui/editors/AlterImageDBViewForm.h"

#include "app/Prompts.h"
#include "platform/dac/Field.h"
#include "platform/dac/FieldDataLink.h"
#include "platform/dac/Value.h"
#include "platform/widgets/ImageBox.h"
#include "ui/editors/LobDevice.h"
#include "ui_AlterImageDBViewForm.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QStyle>
#include <QVBoxLayout>

namespace {

QString patternsOf(const QList<QByteArray>& formats)
{
    QStringList patterns;
    for (const QByteArray& f : formats)
        patterns << QStringLiteral("*.") + QString::fromLatin1(f);
    return patterns.join(QLatin1Char(' '));
}

} // namespace

TAlterImageDBViewForm::TAlterImageDBViewForm(QWidget* parent)
    : TDBViewForm(parent), ui(std::make_unique<Ui::AlterImageDBViewForm>())
{
    ui->setupUi(body());
    // The generated layout fills body(), and the window takes the title that layout set on it.
    setWindowTitle(body()->windowTitle());
    ui->btnFitHeight->setIcon(style()->standardIcon(QStyle::SP_ToolBarVerticalExtensionButton));
    ui->btnFitWidth->setIcon(style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton));
    ui->btnNormalSize->setIcon(style()->standardIcon(QStyle::SP_TitleBarNormalButton));
    ui->btnZoomIn->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    ui->btnZoomOut->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    connect(ui->btnFitHeight, &QAction::triggered, this, &TAlterImageDBViewForm::btnFitHeightClick);
    connect(ui->btnFitWidth, &QAction::triggered, this, &TAlterImageDBViewForm::btnFitWidthClick);
    connect(ui->btnNormalSize, &QAction::triggered, this, &TAlterImageDBViewForm::btnNormalSizeClick);
    connect(ui->btnZoomIn, &QAction::triggered, this, &TAlterImageDBViewForm::btnZoomInClick);
    connect(ui->btnZoomOut, &QAction::triggered, this, &TAlterImageDBViewForm::btnZoomOutClick);
    // FormCreate must follow setupUi because it adds the image box into Panel1's layout.
    FormCreate();
}

TAlterImageDBViewForm::~TAlterImageDBViewForm() = default;

void TAlterImageDBViewForm::FormCreate()
{
    ImageBox_ = new ImageBox(ui->Panel1);
    ImageBox_->setObjectName(QStringLiteral("ImageBox"));
    ui->Panel1->layout()->addWidget(ImageBox_);
    QPalette p = ImageBox_->viewport()->palette();
    // The viewport's Window colour is set to grey and used as its background role, so the area
    // around the picture shows grey.
    p.setColor(QPalette::Window, QColor(0xA0, 0xA0, 0xA4));
    ImageBox_->viewport()->setPalette(p);
    ImageBox_->viewport()->setBackgroundRole(QPalette::Window);
    ImageBox_->setFrameShape(QFrame::NoFrame);
    ImageBox_->setFitToWindow(true);
    ImageBox_->setFitOnlyLarger(false);
    ImageBox_->setCentre(true);
}

QString TAlterImageDBViewForm::openPictureFilter()
{
    // All readable formats form one "Pictures" group, followed by an all-files entry.
    return QStringLiteral("Pictures (") + patternsOf(QImageReader::supportedImageFormats()) +
           QStringLiteral(");;All files (*)");
}

QString TAlterImageDBViewForm::savePictureFilter()
{
    QStringList entries;
    // Each writable format gets one entry, joined by ";;". For example, png gives "PNG picture
    // (*.png)".
    for (const QByteArray& f : QImageWriter::supportedImageFormats())
        entries << QString::fromLatin1(f).toUpper() + QStringLiteral(" picture (*.") + QString::fromLatin1(f) +
                       QLatin1Char(')');
    return entries.join(QStringLiteral(";;"));
}

// Fit to window is the base state, and the width and height fits are cleared so that no two fit
// modes are combined.
void TAlterImageDBViewForm::ResetFit()
{
    ImageBox_->setFitToWindow(true);
    ImageBox_->setFitToWidth(false);
    ImageBox_->setFitToHeight(false);
}

void TAlterImageDBViewForm::ShowField(dac::FieldDataLink* link)
{
    // The link is kept for ApplyChanges. A file picked earlier is forgotten, so a later
    // ApplyChanges encodes the box's image instead.
    DataLink = link;
    loadedFile_.clear();
    hideNote();
    const dac::Field& f = field();
    Loaded = false;
    if (f.isNull()) {
        ImageBox_->clear();
    } else if (noteTooLarge(f)) {
        ImageBox_->clear();
    } else {
        const dac::Value value = f.value();
        // Large objects are read through a LobDevice. Any other value is copied to bytes and read
        // from a buffer.
        if (value.kind() == dac::Value::Kind::LargeObject && value.lob()) {
            LobDevice device(value.lob());
            Loaded = ImageBox_->loadFromDevice(device);
        } else {
            QByteArray bytes = f.asBytes();
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            Loaded = ImageBox_->loadFromDevice(buffer);
        }
    }
    ResetFit();
    // ResetFit followed by turning fit-to-window off leaves the picture at its normal size, with
    // no fit mode set.
    ImageBox_->setFitToWindow(false);
    Modified = false;
}

void TAlterImageDBViewForm::SaveToFile()
{
    if (!ImageBox_->hasImage()) {
        prompts().message(Prompts::Kind::Information, windowTitle(), QStringLiteral("There is no picture to save."));
        return;
    }
    const QString name = prompts().saveFileNameWithExtension(
        QStringLiteral("Save Picture"), QString(), savePictureFilter(), QString::fromLatin1(ImageBox_->format()));
    if (name.isEmpty())
        return;
    // The format comes from the file suffix in lower case, so Photo.JPG gives jpg. A suffix that
    // the writers do not list is refused before saving.
    const QByteArray format = QFileInfo(name).suffix().toLower().toLatin1();
    if (!QImageWriter::supportedImageFormats().contains(format)) {
        prompts().message(Prompts::Kind::Error, windowTitle(),
                          QStringLiteral("Pictures cannot be saved as \"") + QFileInfo(name).suffix() +
                              QStringLiteral("\" files. Choose one of the listed picture types."));
        return;
    }
    if (!ImageBox_->saveToFile(name, format)) {
        prompts().message(Prompts::Kind::Error, windowTitle(),
                          QStringLiteral("The picture could not be saved to ") + name + QLatin1Char('.'));
        return;
    }
    reportSaved(name);
}

void TAlterImageDBViewForm::LoadFromFile()
{
    field();
    const QString name = prompts().openFileName(QStringLiteral("Open Picture"), QString(), openPictureFilter());
    if (name.isEmpty())
        return;
    // The file is tried in a separate box first, so a file that does not load leaves the shown
    // picture as it was.
    ImageBox picture;
    if (!picture.loadFromFile(name)) {
        prompts().message(Prompts::Kind::Error, windowTitle(),
                          QStringLiteral("The file ") + name + QStringLiteral(" is not a picture that can be shown."));
        return;
    }
    ImageBox_->setImage(picture.image());
    // The name is kept so that ApplyChanges stores the file's own bytes rather than a re-encoded
    // copy.
    loadedFile_ = name;
    Loaded = true;
    ResetFit();
    ImageBox_->setFitToWindow(false);
    Modified = true;
}

void TAlterImageDBViewForm::ApplyChanges()
{
    dac::Field& f = field();
    // The record is put into editing only when it is not already being edited.
    if (!DataLink->editing())
        DataLink->edit();
    if (!loadedFile_.isEmpty()) {
        f.loadFromFile(loadedFile_);
        return;
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // The shown image is encoded in its own format, or as PNG when the box reports an empty
    // format.
    ImageBox_->saveToDevice(buffer, ImageBox_->format().isEmpty() ? QByteArray("png") : ImageBox_->format());
    f.setBytes(buffer.data());
}

void TAlterImageDBViewForm::btnFitHeightClick()
{
    ResetFit();
    ImageBox_->setFitToHeight(true);
}

void TAlterImageDBViewForm::btnFitWidthClick()
{
    ResetFit();
    ImageBox_->setFitToWidth(true);
}

void TAlterImageDBViewForm::btnNormalSizeClick()
{
    ResetFit();
    ImageBox_->setFitToWindow(false);
}

void TAlterImageDBViewForm::btnZoomInClick()
{
    // Each click adds 100 to the image box's zoom value.
    ImageBox_->setZoom(ImageBox_->zoom() + 100);
}

void TAlterImageDBViewForm::btnZoomOutClick()
{
    // Each click subtracts the same step of 100 that zooming in adds.
    ImageBox_->setZoom(ImageBox_->zoom() - 100);
}
