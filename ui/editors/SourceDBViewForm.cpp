// The "Xml" and "JSON" views on a QScintilla source editor.
#include "ui/editors/SourceDBViewForm.h"

#include "platform/dac/Field.h"
#include "platform/dac/FieldDataLink.h"
#include "platform/widgets/DataAwareMemo.h"
#include "ui/editors/FontSetting.h"
#include "ui_JsonDBViewForm.h"
#include "ui_XmlDBViewForm.h"

#include <Qsci/qsciscintilla.h>

// Shows a field's text in a QScintilla editor for the Xml and JSON views; each view lays out its
// own form and hands its editor to setEditor. setEditor sets UTF-8, a fixed-pitch font and a
// line-number margin, and marks the view modified on any text change made outside loading. Reload
// decodes the value, picks the editor's line-end mode from the text, and leaves the editor
// read-only for a value that is too large, not valid UTF-8, or on a read-only field or link.
// ApplyChanges writes the text back only when the editor is writable.
void TSourceDBViewForm::setEditor(QsciScintilla* editor)
{
    editor_ = editor;
    setWindowTitle(body()->windowTitle());
    editor_->setUtf8(true);
    const QFont font = fontForFace(QStringLiteral("Courier New"), 10);
    editor_->setFont(font);
    editor_->setMarginsFont(font);
    editor_->setMarginType(0, QsciScintilla::NumberMargin);
    // Sizes the margin to fit six digits.
    editor_->setMarginWidth(0, QStringLiteral("000000"));
    editor_->setMarginLineNumbers(0, true);
    connect(editor_, &QsciScintilla::textChanged, this, [this] {
        if (!loading_)
            Modified = true;
    });
}

void TSourceDBViewForm::Reload()
{
    const dac::Field& f = field();
    loading_ = true;
    hideNote();
    bool editable = true;
    QString text;
    if (noteTooLarge(f)) {
        editable = false;
    } else if (!f.isNull()) {
        const QByteArray bytes = f.asBytes();
        if (!DataAwareMemo::isValidUtf8(bytes)) {
            editable = false;
            showNote(QStringLiteral("The value is not valid UTF-8 text: it is shown read-only."), true);
        }
        // Invalid text is still decoded for display, but writing it back would change its bytes,
        // which is why the editor stays read-only.
        text = QString::fromUtf8(bytes);
    }
    // Matching the end-of-line mode makes lines the user adds use the same line ends as the value.
    switch (DataAwareMemo::lineEndOf(text)) {
    case DataAwareMemo::LineEnd::CRLF: editor_->setEolMode(QsciScintilla::EolWindows); break;
    case DataAwareMemo::LineEnd::CR: editor_->setEolMode(QsciScintilla::EolMac); break;
    case DataAwareMemo::LineEnd::LF: editor_->setEolMode(QsciScintilla::EolUnix); break;
    }
    // A read-only editor would refuse setText, so the previous field's read-only state is lifted
    // first.
    editor_->setReadOnly(false);
    editor_->setText(text);
    editor_->setReadOnly(!editable || f.readOnly() || DataLink->readOnly());
    loading_ = false;
}

void TSourceDBViewForm::ShowField(dac::FieldDataLink* link)
{
    DataLink = link;
    Reload();
    Modified = false;
}

void TSourceDBViewForm::LoadFromFile()
{
    if (!loadFieldFromChosenFile())
        return;
    Reload();
    Modified = true;
}

void TSourceDBViewForm::ApplyChanges()
{
    if (editor_->isReadOnly())
        return;
    editRecord();
    field().setString(editor_->text());
}

namespace {

// Lays out a view's form and returns its source editor.
template <class Ui>
QsciScintilla* setUpForm(QWidget* body, QsciScintilla* Ui::*editor)
{
    // setupUi parents the widgets to body, so they outlive this local Ui object; only the editor
    // pointer is kept.
    Ui ui;
    ui.setupUi(body);
    return ui.*editor;
}

} // namespace

TXmlDBViewForm::TXmlDBViewForm(QWidget* parent)
    : TSourceDBViewForm(parent)
{
    setEditor(setUpForm(body(), &Ui::XmlDBViewForm::XmlSynEdit));
}

QString TXmlDBViewForm::GetFileFilter() const
{
    return QStringLiteral("Xml file (*.xml)|*.xml");
}

TJsonDBViewForm::TJsonDBViewForm(QWidget* parent)
    : TSourceDBViewForm(parent)
{
    setEditor(setUpForm(body(), &Ui::JsonDBViewForm::JsonSynEdit));
}

QString TJsonDBViewForm::GetFileFilter() const
{
    return QStringLiteral("Json file (*.js;*.json)|*.js;*.json|Text file (*.txt)|*.txt|All (*.*)|*.*");
}
