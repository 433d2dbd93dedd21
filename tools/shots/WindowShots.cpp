// Saves a picture of each window it can reach, shown on the sample database, for people to
// look at. Usage: vantrel-shots OUTPUT_FOLDER (the database is the one VANTREL_EMBEDDED_DB names).
#include "ui/WidgetPrompts.h"
#include "platform/Exception.h"
#include "platform/dac/Connection.h"
#include "platform/dac/DataSet.h"
#include "platform/dac/DataSource.h"
#include "platform/widgets/TextSearch.h"
#include "ui/editors/DBViewFormSelector.h"
#include "ui/editors/FieldEditForm.h"
#include "ui/editors/FieldEditor.h"
#include "ui/editors/MemoDBViewForm.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QScreen>
#include <QTabWidget>
#include <QTextStream>
#include <functional>
#include <memory>

namespace {

// Lets the window system draw for a moment.
void settle(int milliseconds = 300)
{
    // Loops until the time is up, letting each processEvents call run for at most 50 ms, so the
    // default of 300 ms takes about six passes and timers or paints queued in that span are
    // handled.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
}

// Real dialogs, except that a modal window is shown, pictured and closed at once.
class PicturePrompts : public WidgetPrompts {
public:
    std::function<void(QDialog&)> onShown;

    // Stands in for the modal run: every dialog is set to 900 by 620 so all pictures share one
    // size, shown, given time to draw, pictured through onShown and hidden, then reported as
    // Rejected as though the user had cancelled.
    int exec(QDialog& dialog) override
    {
        dialog.resize(900, 620);
        dialog.show();
        settle();
        if (onShown)
            onShown(dialog);
        dialog.hide();
        return QDialog::Rejected;
    }
};

void save(QWidget& window, const QString& file)
{
    // Waits a short moment so that the last change is drawn before grab() copies the window.
    settle(100);
    // The whole screen holds dialogs that sit beside the window; the window alone when it
    // is the only one.
    const QPixmap picture = window.grab();
    // A file that cannot be written is reported on stderr only; it does not count towards the
    // failures that main returns.
    if (!picture.save(file))
        QTextStream(stderr) << "Cannot write " << file << "\n";
    else
        QTextStream(stdout) << file << "\n";
}

// One picture: the file name without extension, the query that loads the row, the column to edit,
// a maker for a fresh editor, and an optional step that takes further pictures of the open form.
struct Shot {
    QString name;
    QString sql;
    QString column;
    std::function<std::unique_ptr<TFieldEditor>()> editor;
    std::function<void(TFieldEditForm&, const QString&)> extra;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        QTextStream(stderr) << "usage: vantrel-shots OUTPUT_FOLDER\n";
        return 1;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    PicturePrompts prompts;
    // Installed before any editor runs, so the modal window of each Execute goes through
    // PicturePrompts::exec and is pictured rather than waiting for the user.
    setPrompts(&prompts);

    dac::Connection connection;
    connection.setProviderName(QStringLiteral("Oracle"));
    try {
        // Without a database there is nothing to picture, so the program stops here with exit code
        // 1.
        connection.open();
    } catch (const Exception& e) {
        QTextStream(stderr) << "Cannot open the sample database: " << e.message() << "\n";
        return 1;
    }

    auto blob = [] { return std::unique_ptr<TFieldEditor>(new TBlobEditor); };
    const Shot shots[] = {
        {"field-editor-text", "select * from DOCUMENTS where DOC_ID = 103", "BODY", blob, {}},
        {"field-editor-text-list", "select * from FORMATS where KIND = 'text'", "BODY", blob,
         [](TFieldEditForm& form, const QString& file) {
             // The text-list shot searches the memo view for "milk" and starts a replace, which
             // opens the replace dialog; that dialog is saved as NAME-replace.png and closed
             // again.
             auto* view = form.selector()->FindViewByClass<TMemoDBViewForm>();
             SearchOptions o;
             o.text = QStringLiteral("milk");
             view->search()->setOptions(o);
             view->search()->replace();
             settle();
             save(*view->search()->replaceDialog(), file + QStringLiteral("-replace.png"));
             view->search()->replaceDialog()->close();
         }},
        {"field-editor-rich", "select * from FORMATS where KIND = 'rtf'", "BODY", blob, {}},
        {"field-editor-xml", "select * from FORMATS where KIND = 'xml'", "BODY", blob, {}},
        {"field-editor-json", "select * from FORMATS where KIND = 'json'", "BODY", blob, {}},
        {"field-editor-html", "select * from FORMATS where KIND = 'html'", "BODY", blob, {}},
        {"field-editor-picture", "select * from PHOTOS where ID = 2", "PIC", blob, {}},
        {"field-editor-binary", "select * from BINARIES where ID = 3", "DATA", blob, {}},
        {"field-editor-string", "select * from DOCUMENTS where DOC_ID = 101", "TITLE",
         [] { return std::unique_ptr<TFieldEditor>(new TStringEditor); }, {}},
    };
    int failures = 0;
    for (const Shot& shot : shots) {
        try {
            // Each shot gets its own data set and data source, so a failing query affects only
            // that shot.
            dac::DataSet data(&connection);
            data.setSql(shot.sql);
            data.open();
            dac::DataSource source;
            source.setDataSet(&data);
            const std::unique_ptr<TFieldEditor> editor = shot.editor();
            editor->setDataSource(&source);
            editor->setDataField(shot.column);
            const QString file = QDir(out).filePath(shot.name);
            // Captures file and shot by reference, which holds because Execute calls this before
            // the loop moves on; the cast assumes each editor shows a TFieldEditForm.
            prompts.onShown = [&](QDialog& dialog) {
                auto& form = static_cast<TFieldEditForm&>(dialog);
                save(form, file + QStringLiteral(".png"));
                if (shot.extra)
                    shot.extra(form, file);
            };
            editor->Execute();
            // Drops the editor's link before source and data go out of scope at the end of the
            // iteration.
            editor->setDataSource(nullptr);
        } catch (const Exception& e) {
            // A shot that throws is counted and named on stderr, and the rest still run; any
            // failure makes the exit code 1.
            ++failures;
            QTextStream(stderr) << shot.name << ": " << e.message() << "\n";
        }
    }
    setPrompts(nullptr);
    return failures ? 1 : 0;
}
