#include "ui/WidgetPrompts.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>

namespace {

QWidget* activeParent()
{
    return QApplication::activeWindow();
}

const QString title = QStringLiteral("Vantrel");

// A message box whose text is never read as markup (a table named "<b>x</b>" stays as it is).
int showPlainBox(QMessageBox::Icon icon, const QString& caption, const QString& text,
                 QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, caption.isEmpty() ? title : caption, text, buttons, activeParent());
    box.setTextFormat(Qt::PlainText);
    return box.exec();
}

} // namespace

void WidgetPrompts::information(const QString& text)
{
    showPlainBox(QMessageBox::Information, title, text, QMessageBox::Ok);
}

void WidgetPrompts::warning(const QString& text)
{
    showPlainBox(QMessageBox::Warning, title, text, QMessageBox::Ok);
}

void WidgetPrompts::error(const QString& text)
{
    showPlainBox(QMessageBox::Critical, title, text, QMessageBox::Ok);
}

Prompts::Answer WidgetPrompts::question(const QString& text, bool withCancel)
{
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (withCancel)
        buttons |= QMessageBox::Cancel;
    switch (showPlainBox(QMessageBox::Question, title, text, buttons)) {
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

QString WidgetPrompts::folderName(const QString& caption, const QString& folder)
{
    return QFileDialog::getExistingDirectory(activeParent(), caption, folder);
}

bool WidgetPrompts::chooseFont(QFont& font)
{
    bool ok = false;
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
    return QDesktopServices::openUrl(url);
}

bool WidgetPrompts::openFile(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
