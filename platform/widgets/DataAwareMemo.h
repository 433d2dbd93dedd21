#pragma once

#include "platform/dac/FieldDataLink.h"

#include <QPlainTextEdit>
#include <QString>

namespace dac {
class DataSource;
}

// A plain-text editor bound to one field of a data source: it shows the field of the current
// record, puts the record into edit mode when the user types, and writes its text into the
// field when the record is posted (or when asked to).
//
// The text round-trips: the value's line-end style (CR LF, LF or CR) is remembered and given
// back, and the text is taken raw from the document (no-break spaces and tabs stay). A value
// whose bytes are not valid UTF-8, or that is larger than the memo's limit, is not editable:
// the memo then shows what it can (or nothing) and says so through shownAs().
class DataAwareMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    enum class Shown {
        Nothing,  // no field bound, or a null value
        Text,     // the value as editable text
        NotUtf8,  // bytes that are not UTF-8 text: shown with replacement characters, read-only
        TooLarge, // larger than maxValueBytes(): not loaded, read-only
    };
    enum class LineEnd { LF, CRLF, CR };

    explicit DataAwareMemo(QWidget* parent = nullptr);

    void setDataSource(dac::DataSource* source);
    dac::DataSource* dataSource() const { return link_.dataSource(); }
    void setDataField(const QString& name);
    const QString& dataField() const { return link_.fieldName(); }
    // The memo's own read-only flag (the link's); the memo is also read-only whenever the
    // field cannot be modified or the value is not editable text.
    void setLinkReadOnly(bool readOnly);
    dac::FieldDataLink& dataLink() { return link_; }

    // Values larger than this many bytes are not loaded (default: no limit).
    void setMaxValueBytes(qint64 bytes) { maxValueBytes_ = bytes; }
    qint64 maxValueBytes() const { return maxValueBytes_; }

    Shown shownAs() const { return shown_; }
    LineEnd lineEnd() const { return lineEnd_; }
    // The user changed the text since the value was shown.
    bool changed() const { return changed_; }
    // The text as it would be written: raw, with the value's line ends.
    QString valueText() const;
    // Writes valueText() into the field (the record must be in edit or insert mode).
    void updateRecord();

    // Pure helpers for the round trip.
    static LineEnd lineEndOf(const QString& text);
    static QString toEditorText(const QString& text);
    static QString fromEditorText(const QString& raw, LineEnd lineEnd);
    static bool isValidUtf8(const QByteArray& bytes);

signals:
    // Putting the record into edit mode failed; the typed change was taken back.
    void editFailed(const QString& message);

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void load();
    void applyReadOnly();
    bool beginEdit();
    void textEdited();

    dac::FieldDataLink link_;
    qint64 maxValueBytes_ = -1;
    Shown shown_ = Shown::Nothing;
    LineEnd lineEnd_ = LineEnd::LF;
    bool changed_ = false;
    bool loading_ = false;
    bool writing_ = false;
};
