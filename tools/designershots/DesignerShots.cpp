// Saves pictures of the batch-file dialog, the table designer with a few columns, its script
// and the structure of an existing table, shown on the sample database. Usage:
// vantrel-designershots OUTPUT_FOLDER (the database is the one VANTREL_EMBEDDED_DB names).
#include "db/DBDictionary.h"
#include "db/DBObjectFactory.h"
#include "db/TableCreator.h"
#include "platform/Exception.h"
#include "platform/dac/Connection.h"
#include "transfer/BatchFile.h"
#include "ui/BatchFileCreateDlg.h"
#include "ui/CreateTableDlg.h"
#include "ui/NewTableCreator.h"
#include "ui/StringGrid.h"
#include "tools/shots/ShotSupport.h"
#include "ui_CreateTableDlg.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QTextStream>
#include <functional>

namespace {

// Counts pictures that could not be written and exceptions. Any count above zero makes the exit
// code 1.
int failures = 0;

void save(QWidget& window, const QString& file)
{
    // A short settle lets the window draw before it is grabbed. Failures go to stderr and
    // successes print the file path on stdout.
    settle(100);
    if (!window.grab().save(file)) {
        ++failures;
        QTextStream(stderr) << "Cannot write " << file << "\n";
    } else {
        QTextStream(stdout) << file << "\n";
    }
}

void addColumn(TStringGrid* grid, const QString& name, const QString& type, const QString& defaultValue, bool notNull,
               bool key)
{
    // The row is appended after the last one. The not-null and key flags are stored as the cell
    // texts "1" or "0".
    const int row = grid->rowCount();
    grid->InsertEmptyRow(row);
    grid->SetCellText(row, TCreateTableDlg::colFieldName, name);
    grid->SetCellText(row, TCreateTableDlg::colDataType, type);
    grid->SetCellText(row, TCreateTableDlg::colDefault, defaultValue);
    grid->SetCellText(row, TCreateTableDlg::colNotNull, notNull ? QStringLiteral("1") : QStringLiteral("0"));
    grid->SetCellText(row, TCreateTableDlg::colPrimaryKey, key ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // QApplication is created before the argument check, as the dialogs below need it.
    if (argc < 2) {
        QTextStream(stderr) << "usage: vantrel-designershots OUTPUT_FOLDER\n";
        return 1;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    PicturePrompts prompts;
    setPrompts(&prompts);
    try {
        // A failure anywhere in the connection or the dialogs throws an Exception. The catch below
        // counts it, and the remaining pictures are skipped.
        TDBObjectFactory factory(QStringLiteral("Oracle"));
        factory.GetConnection()->setUserName(QStringLiteral("demo"));
        factory.GetConnection()->open();
        // The schema is set to MAIN so the designer's schema list and the structure view both use
        // it.
        factory.GetDictionary()->Schema = QStringLiteral("MAIN");

        {
            TSimpleBatchFileCreateDlg dialog;
            dialog.SetOptions(std::make_unique<TLogonBatchOptions>());
            dialog.SetParamName(QStringLiteral("task"));
            dialog.SetTaskFile(out.filePath(QStringLiteral("tasks/daily photos.elt")));
            // The width is fixed at 640 and the dialog keeps its natural height.
            dialog.resize(640, dialog.sizeHint().height());
            // Each section sets onShown before running its dialog, so the picture is taken while
            // the dialog is on screen.
            prompts.onShown = [&](QDialog& d) { save(d, out.filePath(QStringLiteral("batch-file-dialog.png"))); };
            dialog.Execute();
        }
        {
            // The creator is declared before the designer, so it outlives the designer, which
            // keeps only its raw pointer.
            const auto creator = TDBObjectFactory::CreateTableCreator(QStringLiteral("Oracle"));
            TCreateTableDlg designer;
            designer.SetCreator(creator.get());
            designer.LoadSchemas(*factory.GetDictionary());
            designer.SetTableName(QStringLiteral("invoices"));
            TStringGrid* grid = designer.ui->grdColumns;
            addColumn(grid, QStringLiteral("ID"), QStringLiteral("number"), QString(), true, true);
            addColumn(grid, QStringLiteral("CUSTOMER"), QStringLiteral("nvarchar2(255)"), QStringLiteral("unknown"), true, false);
            addColumn(grid, QStringLiteral("ISSUED"), QStringLiteral("date"), QStringLiteral("sysdate"), false, false);
            addColumn(grid, QStringLiteral("SCAN"), QStringLiteral("blob"), QString(), false, false);
            designer.ui->grdIndexes->InsertEmptyRow(0);
            designer.ui->grdIndexes->SetCellText(0, TCreateTableDlg::colIndexName, QStringLiteral("IDX_CUSTOMER"));
            designer.ui->grdIndexes->SetCellText(0, TCreateTableDlg::colIndexColumns, QStringLiteral("CUSTOMER"));
            designer.ui->grdIndexes->SetCellText(0, TCreateTableDlg::colIndexType, QStringLiteral("NON_UNIQUE"));
            designer.resize(820, 460);
            // One showing gives three pictures: the columns tab, the indexes tab, then the columns
            // tab switched to the second view. cbbChangeViewChange is called directly, and
            // ResetView restores the view after the last picture.
            prompts.onShown = [&](QDialog& d) {
                save(d, out.filePath(QStringLiteral("create-table-dialog.png")));
                designer.ui->pcTable->setCurrentWidget(designer.ui->tsIndexes);
                save(d, out.filePath(QStringLiteral("create-table-dialog-indexes.png")));
                designer.ui->pcTable->setCurrentWidget(designer.ui->tsColumns);
                designer.ui->cbbChangeView->setCurrentIndex(1);
                designer.cbbChangeViewChange();
                save(d, out.filePath(QStringLiteral("create-table-dialog-sql.png")));
                designer.ResetView();
            };
            prompts.exec(designer);
        }
        // The structure view is resized inside the hook because it is shown from
        // ShowTableStructure, not built here.
        prompts.onShown = [&](QDialog& d) {
            d.resize(820, 460);
            save(d, out.filePath(QStringLiteral("table-structure-view.png")));
        };
        ShowTableStructure(factory, QStringLiteral("MAIN"), QStringLiteral("PHOTOS"));
    } catch (const Exception& e) {
        ++failures;
        QTextStream(stderr) << e.message() << "\n";
    }
    // The prompts are removed whether or not an exception occurred, before the local prompts
    // object is destroyed.
    setPrompts(nullptr);
    return failures ? 1 : 0;
}
