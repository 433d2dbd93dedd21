/*
 * Builds the fixture for the field editor tests: on top of SqliteTestDatabase it creates the DOCS
 * table and gives helpers to insert rows, open the data set bound to the data source, read stored
 * values back, and run an editor against a column. SetUp makes the table, a test inserts rows,
 * calls openData, then execute, whose callback drives the open edit window. TearDown unbinds the
 * source before closing the data set. The check on BODY lets tests force a failing post by typing
 * "FAIL".
 */
#pragma once

#include "platform/dac/DataSource.h"
#include "tests/support/SqliteFixtures.h"
#include "tests/support/FakePrompts.h"
#include "tests/support/UserFolder.h"
#include "ui/editors/DBViewFormSelector.h"
#include "ui/editors/FieldEditForm.h"
#include "ui/editors/FieldEditor.h"

#include <QTabWidget>
#include <optional>

// A real SQLite table of values of every kind, a data set over it bound to a data source,
// a temporary per-user folder and prompts that tests answer.
//
// DOCS: ID, BODY CLOB (refuses any text holding "FAIL"), PIC BLOB, RAWV RAW(8), NAME VARCHAR2(40).
class EditorFixture : public SqliteTestDatabase {
protected:
    void SetUp() override
    {
        // The base SetUp comes first because it provides the connection and run() used next.
        SqliteTestDatabase::SetUp();
        run(QStringLiteral("create table DOCS (ID NUMBER(10) primary key,"
                           " BODY CLOB check (BODY is null or BODY not like '%FAIL%'),"
                           " PIC BLOB, RAWV RAW(8), NAME VARCHAR2(40))"));
    }

    void TearDown() override
    {
        // Unbinding first means the data source no longer points at the data set when that data
        // set closes.
        source.setDataSet(nullptr);
        data.close();
    }

    // An empty optional stores SQL null; the ID is passed apart.
    struct Row {
        std::optional<QByteArray> body;
        std::optional<QByteArray> pic;
        std::optional<QByteArray> raw;
        std::optional<QString> name;
    };

    // Each insert uses its own data set over the connection, leaving the bound data set untouched;
    // rows inserted after openData are not seen until it is reopened.
    void insert(int id, const Row& row)
    {
        dac::DataSet ins(&connection);
        ins.setSql(QStringLiteral("insert into DOCS (ID, BODY, PIC, RAWV, NAME) values (:ID, :BODY, :PIC, :RAWV, :NAME)"));
        ins.paramByName(QStringLiteral("ID")).setInteger(id);
        // Sets the bytes when present, otherwise clears the parameter so a null is stored.
        auto bytes = [&](const char* name, const std::optional<QByteArray>& value) {
            dac::Param& p = ins.paramByName(QString::fromLatin1(name));
            if (value)
                p.setBytes(*value);
            else
                p.clear();
        };
        bytes("BODY", row.body);
        bytes("PIC", row.pic);
        bytes("RAWV", row.raw);
        if (row.name)
            ins.paramByName(QStringLiteral("NAME")).setString(*row.name);
        else
            ins.paramByName(QStringLiteral("NAME")).clear();
        ins.execute();
    }

    // Ordering by ID makes record numbers follow the inserted IDs in rising order, which
    // navigation tests rely on.
    void openData(const QString& sql = QStringLiteral("select * from DOCS order by ID"))
    {
        data.setSql(sql);
        data.open();
        source.setDataSet(&data);
    }

    // The stored bytes of a column, read anew from the database.
    QByteArray stored(int id, const QString& column)
    {
        dac::DataSet q(&connection);
        // The column and ID are put into the SQL as text.
        q.setSql(QStringLiteral("select %1 from DOCS where ID = %2").arg(column).arg(id));
        q.open();
        // A null comes back as an empty array, so stored() cannot tell null from empty; storedNull
        // answers that.
        return q.field(0).isNull() ? QByteArray() : q.field(0).asBytes();
    }
    bool storedNull(int id, const QString& column)
    {
        dac::DataSet q(&connection);
        q.setSql(QStringLiteral("select %1 from DOCS where ID = %2").arg(column).arg(id));
        q.open();
        return q.field(0).isNull();
    }

    // Binds the editor to a column and runs it; during works the open window.
    bool execute(TFieldEditor& editor, const QString& column, const std::function<void(TFieldEditForm&)>& during,
                 bool readOnly = false)
    {
        editor.setDataSource(&source);
        editor.setDataField(column);
        editor.setReadOnly(readOnly);
        // The callback works on the open window; the dialog's own result, set by the reject() or
        // accept() the callback may call, is what the modal run returns.
        prompts.onExec = [during](QDialog& dialog) {
            if (during)
                during(static_cast<TFieldEditForm&>(dialog));
            return int(dialog.result());
        };
        // Execute's result is passed back; it is false when no window is shown, as with no data
        // source.
        return editor.Execute();
    }

    static QString currentTab(TFieldEditForm& form)
    {
        // The caption of the current tab tells which view the editor chose.
        return form.pageControl()->tabText(form.pageControl()->currentIndex());
    }

    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString file = dir.filePath(name);
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return file;
    }
    static QByteArray readFile(const QString& file)
    {
        QFile f(file);
        // A missing file gives a marker rather than empty bytes, so a comparison with empty
        // content still fails.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }

    static QByteArray png(int width = 6, int height = 4);

    TemporaryUserFolder userFolder;
    FakePrompts prompts;
    dac::DataSet data{&connection};
    dac::DataSource source;
};

#include <QBuffer>
#include <QImage>

// Encodes a solid-colour RGB32 image as PNG in memory, 6 by 4 pixels by default, for the image
// view.
inline QByteArray EditorFixture::png(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(20, 120, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
