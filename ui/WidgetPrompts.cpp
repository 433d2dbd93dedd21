/*
 * Shows the application's messages, questions and file, folder and font choosers with the window
 * library's standard dialogs, each parented to the window that is active when it opens. Every
 * message and question box goes through one helper. That helper forces plain-text display and
 * falls back to the fixed application caption when the caption is empty. The short calls pass that
 * caption on to message and ask. Opening links and files is handed to the platform layer.
 */
#include "ui/WidgetPrompts.h"

#include "platform/os/Desktop.h"
#include "app/FileFilter.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>

namespace {

// This is null when no application window is active, and the dialog then opens without a parent.
QWidget* activeParent()
{
    return QApplication::activeWindow();
}

const QString title = QStringLiteral("Vantrel");

// A kind outside the three cases falls out of the switch and gets no icon.
QMessageBox::Icon iconOf(Prompts::Kind kind)
{
    switch (kind) {
    case Prompts::Kind::Information: return QMessageBox::Information;
    case Prompts::Kind::Warning: return QMessageBox::Warning;
    case Prompts::Kind::Error: return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

// A message box whose text is never read as markup.
int showPlainBox(QMessageBox::Icon icon, const QString& caption, const QString& text, QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, caption.isEmpty() ? title : caption, text, buttons, activeParent());
    // Without this, the box could render text that looks like markup as rich text.
    box.setTextFormat(Qt::PlainText);
    return box.exec();
}

} // namespace

void WidgetPrompts::information(const QString& text)
{
    message(Kind::Information, title, text);
}

void WidgetPrompts::warning(const QString& text)
{
    message(Kind::Warning, title, text);
}

void WidgetPrompts::error(const QString& text)
{
    message(Kind::Error, title, text);
}

Prompts::Answer WidgetPrompts::question(const QString& text, bool withCancel)
{
    return ask(title, text, withCancel);
}

void WidgetPrompts::message(Kind kind, const QString& caption, const QString& text)
{
    showPlainBox(iconOf(kind), caption, text, QMessageBox::Ok);
}

Prompts::Answer WidgetPrompts::ask(const QString& caption, const QString& text, bool withCancel)
{
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (withCancel)
        buttons |= QMessageBox::Cancel;
    // Any result other than Yes or No counts as Cancel when Cancel was offered, and otherwise as
    // No.
    switch (showPlainBox(QMessageBox::Question, caption, text, buttons)) {
    case QMessageBox::Yes: return Yes;
    case QMessageBox::No: return No;
    default: return withCancel ? Cancel : No;
    }
}

bool WidgetPrompts::confirm(const QString& caption, const QString& text)
{
    return showPlainBox(QMessageBox::Question, caption, text, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

QString WidgetPrompts::openFileName(const QString& caption, const QString& folder, const QString& filter)
{
    return QFileDialog::getOpenFileName(activeParent(), caption, folder, filter);
}

QString WidgetPrompts::saveFileName(const QString& caption, const QString& fileName, const QString& filter)
{
    return QFileDialog::getSaveFileName(activeParent(), caption, fileName, filter);
}

QString WidgetPrompts::saveFileNameWithExtension(const QString& caption, const QString& fileName, const QString& filter,
                                                 const QString& defaultExtension)
{
    QFileDialog dialog(activeParent(), caption, fileName, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultExtension);
    // A cancelled dialog, or one with no selected file, gives an empty name. Otherwise the first
    // selected file gets withDefaultExtension applied.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return withDefaultExtension(dialog.selectedFiles().constFirst(), defaultExtension);
}

QString WidgetPrompts::folderName(const QString& caption, const QString& folder)
{
    return QFileDialog::getExistingDirectory(activeParent(), caption, folder);
}

bool WidgetPrompts::chooseFont(QFont& font)
{
    bool ok = false;
    // font changes only when the user accepts. A cancel leaves it untouched and returns false.
    const QFont chosen = QFontDialog::getFont(&ok, font, activeParent());
    if (ok)
        font = chosen;
    return ok;
}

int WidgetPrompts::exec(QDialog& dialog)
{
    return dialog.exec();
}

bool WidgetPrompts::openUrl(const QUrl& url)
{
    return os::openUrl(url);
}

bool WidgetPrompts::openFile(const QString& path)
{
    return os::openFile(path);
}
