// The "Html" view on a text browser that never reaches outside the value.
#include "ui/editors/HtmlDBViewForm.h"

#include "platform/dac/Field.h"
#include "platform/dac/FieldDataLink.h"
#include "platform/widgets/SafeTextBrowser.h"
#include "ui/editors/FontSetting.h"
#include "ui_HtmlDBViewForm.h"

#include <QStringDecoder>

THtmlDBViewForm::THtmlDBViewForm(QWidget* parent)
    : TDBViewForm(parent), ui(std::make_unique<Ui::HtmlDBViewForm>())
{
    ui->setupUi(body());
    setWindowTitle(body()->windowTitle());
    // Sets a 12-point default font and routes pre, code and tt to the family fontForFace resolves,
    // which is a system fixed font when Courier New is missing.
    QFont font = ui->HtmlPanel->document()->defaultFont();
    font.setPointSize(12);
    ui->HtmlPanel->document()->setDefaultFont(font);
    ui->HtmlPanel->document()->setDefaultStyleSheet(QStringLiteral("pre, code, tt { font-family: \"%1\"; }")
                                                        .arg(fontForFace(QStringLiteral("Courier New")).family()));
}

THtmlDBViewForm::~THtmlDBViewForm() = default;

SafeTextBrowser* THtmlDBViewForm::browser() const
{
    return ui->HtmlPanel;
}

QString THtmlDBViewForm::GetFileFilter() const
{
    return QStringLiteral("Html file (*.htm;*.html)|*.htm;*.html|Text file (*.txt)|*.txt|All (*.*)|*.*");
}

void THtmlDBViewForm::Render()
{
    const dac::Field& f = field();
    hideNote();
    if (noteTooLarge(f)) {
        ui->HtmlPanel->clear();
        return;
    }
    const QByteArray bytes = f.asBytes();
    // The encoding comes from a byte order mark or a meta charset; when the one named is
    // unsupported the decoder is invalid and UTF-8 is used instead.
    QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Utf8);
    ui->HtmlPanel->setHtml(decoder.decode(bytes));
    ui->HtmlPanel->viewport()->update();
}

void THtmlDBViewForm::ShowField(dac::FieldDataLink* link)
{
    DataLink = link;
    Render();
    // A freshly shown value counts as unchanged; LoadFromFile instead sets Modified so a loaded
    // value counts as a change.
    Modified = false;
}

void THtmlDBViewForm::LoadFromFile()
{
    if (!loadFieldFromChosenFile())
        return;
    Render();
    Modified = true;
}

void THtmlDBViewForm::ApplyChanges()
{
    // Applying only calls editRecord; the read-only panel holds no text of its own to write back.
    editRecord();
}
