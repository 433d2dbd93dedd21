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

} // namespace

void WidgetPrompts::information(const QString& text)
{
    QMessageBox::information(activeParent(), title, text);
}

void WidgetPrompts::warning(const QString& text)
{
    QMessageBox::warning(activeParent(), title, text);
}

void WidgetPrompts::error(const QString& text)
{
    QMessageBox::critical(activeParent(), title, text);
}

Prompts::Answer WidgetPrompts::question(const QString& text, bool withCancel)
{
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (withCancel)
        buttons |= QMessageBox::Cancel;
    switch (QMessageBox::question(activeParent(), title, text, buttons)) {
    case QMessageBox::Yes: return Yes;
    case QMessageBox::No: return No;
    default: return withCancel ? Cancel : No;
    }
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

void WidgetPrompts::openUrl(const QUrl& url)
{
    QDesktopServices::openUrl(url);
}

void WidgetPrompts::openFile(const QString& path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
