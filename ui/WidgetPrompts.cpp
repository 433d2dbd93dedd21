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

bool WidgetPrompts::confirm(const QString& caption, const QString& text)
{
    QMessageBox box(QMessageBox::Question, caption.isEmpty() ? title : caption, text,
                    QMessageBox::Ok | QMessageBox::Cancel, activeParent());
    box.setTextFormat(Qt::PlainText);
    return box.exec() == QMessageBox::Ok;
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
