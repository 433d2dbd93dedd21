// The script window of the table designer.
#include "ui/TableCreateExecuteForm.h"

#include "app/Prompts.h"
#include "db/TableCreator.h"
#include "ui_TableCreateExecuteForm.h"

#include <Qsci/qscilexersql.h>
#include <Qsci/qsciscintilla.h>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QStyle>

// The margin is sized for a four-digit number ("0000"), so scripts up to 9999 lines show their
// line numbers in full.
void SetUpSqlEditor(QsciScintilla* Editor, bool ReadOnly)
{
    auto* lexer = new QsciLexerSQL(Editor);
    const QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    lexer->setDefaultFont(font);
    // Setting the font both as the default and for all styles makes every token of the SQL lexer
    // use the fixed-width system font.
    lexer->setFont(font);
    Editor->setLexer(lexer);
    Editor->setUtf8(true);
    Editor->setReadOnly(ReadOnly);
    Editor->setMarginType(0, QsciScintilla::NumberMargin);
    Editor->setMarginWidth(0, QStringLiteral("0000"));
}

TTableCreateExecuteForm::TTableCreateExecuteForm(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TTableCreateExecuteForm>())
{
    ui->setupUi(this);
    SetUpSqlEditor(ui->edtSql, false);
    ui->BitBtn1->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    ui->BitBtn2->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    connect(ui->BitBtn1, &QPushButton::clicked, this, &TTableCreateExecuteForm::BitBtn1Click);
    connect(ui->BitBtn2, &QPushButton::clicked, this, &TTableCreateExecuteForm::BitBtn2Click);
}

TTableCreateExecuteForm::~TTableCreateExecuteForm() = default;

// Creator must be set before this call; the built script is put in the editor so the user can
// change it before running it.
void TTableCreateExecuteForm::ShowForTable()
{
    Creator->BuildScript();
    ui->edtSql->setText(Creator->GetScript());
    prompts().exec(*this);
}

void TTableCreateExecuteForm::BitBtn1Click()
{
    // The editor text runs as it now stands, edits included; on failure the dialog stays open with
    // the result "failed", so the user can try again.
    if (Creator->ExecuteSQL(ui->edtSql->text())) {
        ResultText = QStringLiteral("created");
        accept();
    } else {
        ResultText = QStringLiteral("failed");
    }
}

void TTableCreateExecuteForm::BitBtn2Click()
{
    ResultText = QStringLiteral("canceled");
    reject();
}

void TTableCreateExecuteForm::keyPressEvent(QKeyEvent* event)
{
    // A plain Escape goes through the cancel handler, so the result reads "canceled" just as with
    // the button; any other key gets the dialog's default handling.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        BitBtn2Click();
        return;
    }
    QDialog::keyPressEvent(event);
}
