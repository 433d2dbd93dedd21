#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// What to look for and how.
struct SearchOptions {
    QString text;
    QString replacement;
    bool matchCase = false;
    bool wholeWord = false;
    bool down = true;
};

// The "Find" dialog: text, whole word, match case, direction. Modeless: it stays open and
// asks for each "Find Next" through findNext().
class FindDialog : public QDialog {
    Q_OBJECT
public:
    explicit FindDialog(QWidget* parent = nullptr);

    SearchOptions options() const;
    void setOptions(const SearchOptions& options);

    QLineEdit* findEdit() const { return findEdit_; }
    QPushButton* findNextButton() const { return findNext_; }

signals:
    void findNext();

private:
    QLineEdit* findEdit_;
    QCheckBox* wholeWord_;
    QCheckBox* matchCase_;
    QRadioButton* up_;
    QRadioButton* down_;
    QPushButton* findNext_;
};

// The "Replace" dialog: text, replacement, whole word, match case; Find Next, Replace and
// Replace All. Searches go down.
class ReplaceDialog : public QDialog {
    Q_OBJECT
public:
    explicit ReplaceDialog(QWidget* parent = nullptr);

    SearchOptions options() const;
    void setOptions(const SearchOptions& options);
    // Replace and Replace All are offered only on text that may be changed.
    void setReplaceEnabled(bool enabled);

    QLineEdit* findEdit() const { return findEdit_; }
    QLineEdit* replaceEdit() const { return replaceEdit_; }
    QPushButton* findNextButton() const { return findNext_; }
    QPushButton* replaceButton() const { return replace_; }
    QPushButton* replaceAllButton() const { return replaceAll_; }

signals:
    void findNext();
    void replace();
    void replaceAll();

private:
    QLineEdit* findEdit_;
    QLineEdit* replaceEdit_;
    QCheckBox* wholeWord_;
    QCheckBox* matchCase_;
    QPushButton* findNext_;
    QPushButton* replace_;
    QPushButton* replaceAll_;
};
