#pragma once

#include <QTextEdit>

// A rich-text editor that takes only plain text or rich text (RTF) from the clipboard or a
// drop, never HTML or pictures, so that what it holds can always be written as RTF.
class RichTextEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit RichTextEdit(QWidget* parent = nullptr);

    static bool hasRtf(const QMimeData* source);

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
};
