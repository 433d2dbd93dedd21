// The "Rich" view: RTF read into a rich-text editor and written back.
#include "ui/editors/SimpleRichDBViewForm.h"

#include "platform/dac/Field.h"
#include "platform/dac/FieldDataLink.h"
#include "platform/widgets/RichTextEdit.h"
#include "platform/widgets/RtfReader.h"
#include "platform/widgets/RtfWriter.h"
#include "ui_SimpleRichDBViewForm.h"

#include <QTextDocument>

// Shows a field's RTF value in a rich-text editor and writes edits back as RTF. Reload fills the
// editor's document while loading_ is set, so the contentsChange handler does not count that
// filling as an edit. A value that noteTooLarge flags, or one the RTF reader reports as lossy, is
// left read-only. ShowField and LoadFromFile both go through Reload and then set Modified: false
// for a freshly shown field, true after a file replaced it. ApplyChanges writes nothing while the
// editor is read-only.
TSimpleRichDBViewForm::TSimpleRichDBViewForm(QWidget* parent)
    : TDBViewForm(parent), ui(std::make_unique<Ui::SimpleRichDBViewForm>())
{
    ui->setupUi(body());
    setWindowTitle(body()->windowTitle());
    // Only a change of the document counts: moving the cursor or copying does not.
    connect(ui->TheRichMemo->document(), &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
        // Reload's own filling of the document runs with loading_ set, and is not a user edit.
        if (!loading_ && (removed || added))
            Modified = true;
    });
}

TSimpleRichDBViewForm::~TSimpleRichDBViewForm() = default;

RichTextEdit* TSimpleRichDBViewForm::richMemo() const
{
    return ui->TheRichMemo;
}

QString TSimpleRichDBViewForm::GetFileFilter() const
{
    return QStringLiteral("Rich text file (*.rtf)|*.rtf|Txet file (*.txt)|*.txt|All (*.*)|*.*");
}

void TSimpleRichDBViewForm::Reload()
{
    const dac::Field& f = field();
    loading_ = true;
    hideNote();
    bool editable = true;
    if (noteTooLarge(f)) {
        ui->TheRichMemo->clear();
        editable = false;
    } else {
        const RtfReader::Result result = RtfReader::read(f.asBytes(), *ui->TheRichMemo->document());
        if (result.lossy) {
            editable = false;
            showNote(QStringLiteral("This rich text holds content that this view cannot keep (") +
                         result.skipped.join(QStringLiteral(", ")) + QStringLiteral("): it is shown read-only."),
                     true);
        }
    }
    ui->TheRichMemo->moveCursor(QTextCursor::Start);
    // Clears the document's own flag so the freshly read text starts unmodified.
    ui->TheRichMemo->document()->setModified(false);
    // The editor is writable only if the value was read fully and neither the field nor the link
    // is read-only.
    ui->TheRichMemo->setReadOnly(!editable || f.readOnly() || DataLink->readOnly());
    loading_ = false;
}

void TSimpleRichDBViewForm::ShowField(dac::FieldDataLink* link)
{
    DataLink = link;
    Reload();
    // Modified is cleared explicitly so a flag left from the previously shown field does not carry
    // over.
    Modified = false;
}

void TSimpleRichDBViewForm::LoadFromFile()
{
    if (!loadFieldFromChosenFile())
        return;
    Reload();
    // Reload does not count its filling, so the loaded content is marked as a change here.
    Modified = true;
}

void TSimpleRichDBViewForm::ApplyChanges()
{
    // A read-only editor may hold less than the value, for example after a lossy read, so writing
    // it back would replace the value with only what the view could show.
    if (ui->TheRichMemo->isReadOnly())
        return;
    editRecord();
    field().setBytes(RtfWriter::write(*ui->TheRichMemo->document()));
}
