// The "Text" view: a data-aware memo with search and the "Font" setting.
#include "ui/editors/MemoDBViewForm.h"

#include "app/AppSettings.h"
#include "app/Log.h"
#include "app/Prompts.h"
#include "platform/dac/DataSet.h"
#include "platform/dac/Field.h"
#include "platform/dac/FieldDataLink.h"
#include "platform/widgets/DataAwareMemo.h"
#include "platform/widgets/TextSearch.h"
#include "ui/editors/TextFileCodec.h"
#include "ui_MemoDBViewForm.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryFile>

namespace {

// Application setting key under which the font text is read at creation and written after a font
// is chosen.
const QString fontKey = QStringLiteral("Font");

} // namespace

TMemoDBViewForm::TMemoDBViewForm(QWidget* parent)
    : TDBViewForm(parent), ui(std::make_unique<Ui::MemoDBViewForm>())
{
    ui->setupUi(body());
    setWindowTitle(body()->windowTitle());
    search_ = new TextSearch(this);
    search_->setTarget(ui->DBMemo);
    // Caps the value size the memo will show; a larger value makes shownAs report TooLarge, which
    // updateState turns into a note.
    ui->DBMemo->setMaxValueBytes(kMaxViewValueBytes);
    // The default font, replaced in FormCreate when a readable Font setting is stored.
    ui->DBMemo->setFont(fontForFace(QStringLiteral("Courier New"), 10));
    connect(ui->SearchFind1, &QAction::triggered, search_, &TextSearch::find);
    connect(ui->SearchFindNext1, &QAction::triggered, search_, &TextSearch::findNext);
    connect(ui->SearchReplace1, &QAction::triggered, search_, &TextSearch::replace);
    connect(search_, &TextSearch::notFound, this, [this](const QString& text) {
        prompts().message(Prompts::Kind::Information, windowTitle(),
                          QStringLiteral("Search string \"") + text + QStringLiteral("\" not found"));
    });
    connect(ui->DBMemo, &DataAwareMemo::editFailed, this,
            [this](const QString& message) { prompts().message(Prompts::Kind::Error, windowTitle(), message); });
    // Must run after setupUi: it assigns the search actions, and updateState then uses
    // ReplaceAction.
    FormCreate();
}

TMemoDBViewForm::~TMemoDBViewForm() = default;

DataAwareMemo* TMemoDBViewForm::memo() const
{
    return ui->DBMemo;
}

void TMemoDBViewForm::FormCreate()
{
    const QString stored = ReadAppSetting(fontKey);
    // An empty setting keeps the defaults; an unreadable one is logged and ignored, and since
    // FontFromString leaves font_ untouched on failure the defaults still hold.
    if (!stored.isEmpty()) {
        if (FontFromString(stored, font_))
            applyFont();
        else
            TLog::GetGlobalLogger()->Log(llWarn, QStringLiteral("The Font setting cannot be read and is ignored: ") + stored);
    }
    FindAction = ui->SearchFind1;
    FindNextAction = ui->SearchFindNext1;
    ReplaceAction = ui->SearchReplace1;
    updateState();
}

void TMemoDBViewForm::applyFont()
{
    ui->DBMemo->setFont(font_.font());
    QPalette p = ui->DBMemo->palette();
    const QColor colour = font_.color();
    // An invalid colour, as for clWindowText or a system colour, falls back to this form's own
    // text colour.
    p.setColor(QPalette::Text, colour.isValid() ? colour : palette().color(QPalette::Text));
    ui->DBMemo->setPalette(p);
}

QString TMemoDBViewForm::GetFileFilter() const
{
    return QStringLiteral("Text file (*.txt)|*.txt|All (*.*)|*.*");
}

bool TMemoDBViewForm::IsModified() const
{
    // Counts as modified only while the memo has unsaved changes and the record is in edit.
    return ui->DBMemo->changed() && DataLink && DataLink->editing();
}

void TMemoDBViewForm::ApplyChanges()
{
    ui->DBMemo->updateRecord();
}

void TMemoDBViewForm::updateState()
{
    switch (ui->DBMemo->shownAs()) {
    case DataAwareMemo::Shown::TooLarge: noteTooLarge(field()); break;
    case DataAwareMemo::Shown::NotUtf8:
        showNote(QStringLiteral("The value is not valid UTF-8 text: it is shown read-only, and characters that "
                                "cannot be shown appear as replacement marks."),
                 true);
        break;
    default: hideNote(); break;
    }
    // Replace is enabled only while the memo is writable.
    ReplaceAction->setEnabled(!ui->DBMemo->isReadOnly());
    search_->setTarget(ui->DBMemo);
}

void TMemoDBViewForm::ShowField(dac::FieldDataLink* link)
{
    DataLink = link;
    // The memo binds to the same source and field as the link and takes on its read-only flag.
    ui->DBMemo->setDataSource(link->dataSource());
    ui->DBMemo->setDataField(link->fieldName());
    ui->DBMemo->setLinkReadOnly(link->readOnly());
    updateState();
}

void TMemoDBViewForm::ClearView()
{
    ui->DBMemo->setDataSource(nullptr);
    ui->DBMemo->setDataField(QString());
    hideNote();
}

void TMemoDBViewForm::SaveFieldTextToFile()
{
    dac::Field& f = field();
    const QString name = chooseSaveFile(GetFileFilter());
    if (name.isEmpty())
        return;
    // The value passes through a line-end converter on its way to the file, chunk by chunk.
    QTemporaryFile raw;
    openOrRaise(raw, QIODevice::ReadWrite);
    // The raw value goes to a temporary file, which is rewound before it is copied.
    f.saveToStream(raw);
    raw.seek(0);
    QSaveFile file(name);
    openOrRaise(file, QIODevice::WriteOnly);
    copyWithCrLfLines(raw, file);
    // The target is replaced only when commit succeeds; otherwise FileError carries the file name
    // and reason.
    if (!file.commit())
        throw FileError(QStringLiteral("Cannot write file \"") + name + QStringLiteral("\": ") + file.errorString());
    reportSaved(name);
}

void TMemoDBViewForm::LoadFieldTextFromFile()
{
    dac::Field& f = field();
    const QString name = chooseOpenFile(GetFileFilter());
    if (name.isEmpty())
        return;
    QTemporaryFile converted;
    openOrRaise(converted, QIODevice::ReadWrite);
    // A FileError goes to the caller; any other Exception is shown here and the record is left
    // untouched, since edit comes only after the conversion.
    try {
        readTextFileAsCrLfUtf8(name, converted);
    } catch (const FileError&) {
        throw;
    } catch (const Exception& e) {
        prompts().message(Prompts::Kind::Error, windowTitle(), e.message());
        return;
    }
    converted.seek(0);
    DataLink->edit();
    // A blob field reads the converted stream directly; other fields take the whole text as a
    // UTF-8 string.
    if (f.isBlob())
        f.loadFromStream(converted);
    else
        f.setString(QString::fromUtf8(converted.readAll()));
}

void TMemoDBViewForm::ChooseFont()
{
    QFont chosen = ui->DBMemo->font();
    // The dialog starts from the memo's current font; cancelling changes nothing.
    if (!prompts().chooseFont(chosen))
        return;
    // withFont keeps the stored character set and colour, and the setting is written at once.
    font_ = font_.withFont(chosen);
    applyFont();
    WriteAppSetting(fontKey, FontToString(font_));
}
