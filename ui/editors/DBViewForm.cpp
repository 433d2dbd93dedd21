// The base of the content views: binding, notes, and the file commands on raw bytes.
#include "ui/editors/DBViewForm.h"

#include "app/App.h"
#include "app/FileFilter.h"
#include "app/Prompts.h"
#include "platform/dac/DataSet.h"
#include "platform/dac/DatabaseError.h"
#include "platform/dac/Field.h"
#include "platform/dac/FieldDataLink.h"

#include <QFileDevice>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

TDBViewForm::TDBViewForm(QWidget* parent)
    : QWidget(parent)
{
    // The note bar sits above the body and stays hidden until showNote; without autoFillBackground
    // its pale background colour would not be painted.
    noteBar_ = new QWidget(this);
    noteBar_->setObjectName(QStringLiteral("noteBar"));
    noteBar_->setAutoFillBackground(true);
    QPalette notePalette = noteBar_->palette();
    notePalette.setColor(QPalette::Window, QColor(0xFF, 0xF4, 0xC8));
    notePalette.setColor(QPalette::WindowText, Qt::black);
    noteBar_->setPalette(notePalette);
    noteLabel_ = new QLabel(noteBar_);
    noteLabel_->setObjectName(QStringLiteral("noteLabel"));
    noteLabel_->setTextFormat(Qt::PlainText);
    noteLabel_->setWordWrap(true);
    noteSave_ = new QPushButton(QStringLiteral("Save to file..."), noteBar_);
    noteSave_->setObjectName(QStringLiteral("noteSaveButton"));
    auto* noteLayout = new QHBoxLayout(noteBar_);
    noteLayout->setContentsMargins(6, 4, 6, 4);
    noteLayout->addWidget(noteLabel_, 1);
    noteLayout->addWidget(noteSave_);
    noteBar_->hide();
    // The note's save button goes through RunViewCommand, so an error from SaveToFile reaches the
    // application's handler instead of escaping the slot.
    connect(noteSave_, &QPushButton::clicked, this, [this] { RunViewCommand(this, [this] { SaveToFile(); }); });

    body_ = new QWidget(this);
    body_->setObjectName(QStringLiteral("body"));
    // With no margins or spacing, a hidden note leaves the body filling the whole view.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(noteBar_);
    layout->addWidget(body_, 1);
}

QString TDBViewForm::GetFileFilter() const
{
    // The "description|pattern" form, turned into a Qt filter by qtFileFilter in the file dialogs.
    return QStringLiteral("All (*.*)|*.*");
}

QString TDBViewForm::note() const
{
    // isHidden is the bar's own flag, so the note reads the same while the view's tab is off
    // screen.
    return noteBar_->isHidden() ? QString() : noteLabel_->text();
}

void TDBViewForm::showNote(const QString& text, bool offerSave)
{
    noteLabel_->setText(text);
    noteSave_->setVisible(offerSave);
    noteBar_->show();
}

void TDBViewForm::hideNote()
{
    noteBar_->hide();
    noteLabel_->clear();
}

dac::Field& TDBViewForm::field() const
{
    // Raises when there is no link or the link has no field, so commands on an unbound view fail
    // through the usual error path.
    dac::Field* f = DataLink ? DataLink->field() : nullptr;
    if (!f)
        throw dac::DatabaseError(QStringLiteral("No field to show"));
    return *f;
}

void TDBViewForm::editRecord()
{
    dac::Field& f = field();
    // Calls the data set's edit only when the link reports no edit already in progress.
    if (!DataLink->editing())
        f.dataSet().edit();
}

QString TDBViewForm::chooseOpenFile(const QString& filter)
{
    return prompts().openFileName(QStringLiteral("Open"), QString(), qtFileFilter(filter));
}

QString TDBViewForm::chooseSaveFile(const QString& filter)
{
    return prompts().saveFileNameWithExtension(QStringLiteral("Save As"), QString(), qtFileFilter(filter),
                                               defaultExtensionOf(filter));
}

void TDBViewForm::reportSaved(const QString& fileName)
{
    prompts().information(QStringLiteral("File ") + fileName + QStringLiteral(" saved."));
}

bool TDBViewForm::noteTooLarge(const dac::Field& f)
{
    // Example: a 100,000,000-byte value is over 67,108,864 bytes, so it gets the note with its
    // save button; both sizes are formatted in the C locale.
    const qint64 size = f.byteSize();
    if (size <= kMaxViewValueBytes)
        return false;
    showNote(QStringLiteral("The value has %1 bytes, more than this view shows (%2). Save it to a file to see it.")
                 .arg(QLocale::c().toString(size), QLocale::c().formattedDataSize(kMaxViewValueBytes)),
             true);
    return true;
}

void TDBViewForm::SaveToFile()
{
    // The field is fetched before the dialog, so an unbound view raises before it asks for a file
    // name.
    dac::Field& f = field();
    const QString name = chooseSaveFile(GetFileFilter());
    if (name.isEmpty())
        return;
    f.saveToFile(name);
    reportSaved(name);
}

bool TDBViewForm::loadFieldFromChosenFile()
{
    dac::Field& f = field();
    const QString name = chooseOpenFile(GetFileFilter());
    if (name.isEmpty())
        return false;
    // The record enters edit mode before the bytes are loaded; a cancelled dialog leaves the
    // record untouched.
    DataLink->edit();
    f.loadFromFile(name);
    return true;
}

void TDBViewForm::LoadFromFile()
{
    // Drops the cancel flag; views that need it call loadFieldFromChosenFile themselves.
    loadFieldFromChosenFile();
}

void TDBViewForm::openOrRaise(QFileDevice& file, QIODevice::OpenMode mode)
{
    if (!file.open(mode))
        throw FileError(QStringLiteral("Cannot open file \"") + file.fileName() + QStringLiteral("\": ") +
                        file.errorString());
}

void ApplyIfModified(TDBViewForm* view)
{
    if (view && view->IsModified())
        view->ApplyChanges();
}

void RunViewCommand(QObject* sender, const std::function<void()>& command)
{
    try {
        // Only exceptions derived from std::exception are caught; the handler gets the sender to
        // report against.
        command();
    } catch (const std::exception& e) {
        TApp::HandleUnhandled(sender, e);
    }
}
