/*
 * Exercises editing through DataSet on a SQLite database (edit, insert, append, delete, post and
 * cancel), with observers attached through a DataSource and a FieldDataLink. FakeEditor plays a
 * bound control: the link tells it when the field's data changes and asks it for its text when a
 * post needs it. The tests check the state the set is left in after each step, what reaches the
 * table through scalar(), how errors on post keep the pending record, when a set cannot be
 * modified for lack of row identity, and how large object values are written and read back.
 */
#include "platform/dac/DataSet.h"
#include "platform/dac/DataSource.h"
#include "platform/dac/Field.h"
#include "platform/dac/FieldDataLink.h"
#include "tests/support/SqliteFixtures.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace dac;

namespace {

class EditTest : public SqliteTestDatabase {
protected:
    // docs has a CLOB column for the large object tests; nokey is a WITHOUT ROWID table, so its
    // rows have no rowid to address.
    void SetUp() override
    {
        SqliteTestDatabase::SetUp();
        run(QStringLiteral("create table docs (id NUMBER(10) primary key, name VARCHAR2(20), doc CLOB);"
                           "insert into docs values (1, 'one', 'first');"
                           "insert into docs values (2, 'two', null);"
                           "create table nokey (a VARCHAR2(10) primary key, b BLOB) without rowid;"));
    }

    // Fills a buffer with a pattern rather than one repeated byte, so a misplaced or lost chunk
    // shows in the comparison: byte 0 is 0, byte 1 is 7, and byte 251 is (1757 + 1) & 0xFF = 222.
    QByteArray largeBytes(qsizetype size)
    {
        QByteArray bytes(size, Qt::Uninitialized);
        for (qsizetype i = 0; i < size; ++i)
            bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
        return bytes;
    }
};

// A control bound through a data source: it holds its own text and writes it when asked.
struct FakeEditor {
    explicit FakeEditor(DataSource& source, const QString& field)
    {
        link.setDataSource(&source);
        link.setFieldName(field);
        // Called when the link's record changes; the text is emptied when the link has no field,
        // as after the set closes.
        link.onDataChange = [this] {
            ++shown;
            text = link.field() ? link.field()->asString() : QString();
        };
        link.onEditingChange = [this] { ++editingChanges; };
        // Called when the set posts while the link is modified, so the editor's own text is what
        // gets written.
        link.onUpdateData = [this] { link.field()->setString(text); };
    }
    void type(const QString& newText)
    {
        // edit() puts the set into Edit through the link and fails for a read-only link, so the
        // assertion stops a test whose editor cannot edit.
        ASSERT_TRUE(link.edit());
        text = newText;
        link.setModified();
    }

    FieldDataLink link;
    QString text;
    int shown = 0;
    int editingChanges = 0;
};

TEST_F(EditTest, EditAndPostThroughADataSourceWithABoundObserver)
{
    DataSet ds(&connection);
    ds.setSql(QStringLiteral("select id, name, doc from docs order by id"));
    DataSource source;
    source.setDataSet(&ds);
    FakeEditor editor(source, QStringLiteral("NAME"));
    int sourceStates = 0;
    source.onStateChange = [&] { ++sourceStates; };
    ds.open();
    EXPECT_TRUE(ds.canModify());
    EXPECT_TRUE(editor.link.canModify());
    ds.next();
    // Moving to record 2 made the link send a data change, so the editor now holds that record's
    // name.
    EXPECT_EQ(editor.text, QStringLiteral("two"));

    editor.type(QStringLiteral("deux"));
    EXPECT_EQ(ds.state(), DataSetState::Edit);
    EXPECT_TRUE(editor.link.editing());
    ds.post(); // asks the editor for its pending text first
    EXPECT_EQ(ds.state(), DataSetState::Browse);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("name")).asString(), QStringLiteral("deux"));
    // Only the current record's row is updated; row 1 keeps its name.
    EXPECT_EQ(scalar(QStringLiteral("select name from docs where id = 2")), QStringLiteral("deux"));
    EXPECT_EQ(scalar(QStringLiteral("select name from docs where id = 1")), QStringLiteral("one"));
    // Both counts are checked exactly, so an extra or missing notification from open, edit or post
    // fails the test.
    EXPECT_EQ(editor.editingChanges, 2);
    EXPECT_EQ(sourceStates, 2);
}

TEST_F(EditTest, DestroyingADataSourceOrDataSetUnbindsWhatPointsToIt)
{
    auto ds = std::make_unique<DataSet>(&connection);
    ds->setSql(QStringLiteral("select * from docs"));
    ds->open();
    auto source = std::make_unique<DataSource>();
    source->setDataSet(ds.get());
    FieldDataLink link;
    int activeChanges = 0;
    link.onActiveChange = [&] { ++activeChanges; };
    // The link outlives both the source and the set, which are destroyed explicitly below, so it
    // must be detached rather than left pointing at freed objects.
    link.setDataSource(source.get());
    link.setFieldName(QStringLiteral("name"));
    EXPECT_EQ(link.field()->asString(), QStringLiteral("one"));
    ds->close();
    // Closing the set leaves the link without a field, though it keeps its source.
    EXPECT_EQ(link.field(), nullptr);
    ds.reset();
    EXPECT_EQ(source->dataSet(), nullptr);
    EXPECT_EQ(source->state(), DataSetState::Inactive);
    source.reset();
    EXPECT_EQ(link.dataSource(), nullptr);
    EXPECT_EQ(activeChanges, 5); // bound, named, closed, data set gone, source gone
}

TEST_F(EditTest, ReadOnlyLinksAndFieldsRefuseToEdit)
{
    DataSet ds(&connection);
    ds.setSql(QStringLiteral("select id, name, upper(name) as shout from docs"));
    DataSource source;
    source.setDataSet(&ds);
    FieldDataLink link;
    link.setDataSource(&source);
    link.setFieldName(QStringLiteral("name"));
    link.setReadOnly(true);
    ds.open();
    // A read-only link refuses to edit and leaves the set in Browse.
    EXPECT_FALSE(link.canModify());
    EXPECT_FALSE(link.edit());
    EXPECT_EQ(ds.state(), DataSetState::Browse);
    // An expression column has no table column behind it, so it is read only.
    EXPECT_TRUE(ds.fieldByName(QStringLiteral("shout")).readOnly());
    ds.edit();
    EXPECT_THROW(ds.fieldByName(QStringLiteral("shout")).setString(QStringLiteral("x")), DatabaseError);
    ds.cancel();
    EXPECT_THROW(ds.fieldByName(QStringLiteral("name")).setString(QStringLiteral("x")), DatabaseError); // not editing
}

TEST_F(EditTest, AnUpdateThatHitsNoRowIsAnErrorAndTheRecordStaysInEdit)
{
    DataSet ds(&connection);
    ds.setSql(QStringLiteral("select * from docs order by id"));
    ds.open();
    // The row under the current record is deleted behind the set's back, so the update on post
    // matches no row.
    run(QStringLiteral("delete from docs where id = 1"));
    ds.edit();
    ds.fieldByName(QStringLiteral("name")).setString(QStringLiteral("gone"));
    try {
        ds.post();
        FAIL() << "posted a vanished row";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Update failed: 0 rows affected instead of 1"));
    }
    // The failed post keeps the record in Edit with the typed value, so the change is not lost.
    EXPECT_EQ(ds.state(), DataSetState::Edit);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("name")).asString(), QStringLiteral("gone"));

    std::vector<UpdateKind> seen;
    ds.setOnUpdateError([&](const DatabaseError&, UpdateKind kind) {
        seen.push_back(kind);
        // With Abort, post raises SilentAbort instead of the DatabaseError, after calling the
        // handler once with the kind of change that failed.
        return UpdateAction::Abort;
    });
    EXPECT_THROW(ds.post(), SilentAbort);
    EXPECT_EQ(seen, std::vector<UpdateKind>{UpdateKind::Modify});
    EXPECT_EQ(ds.state(), DataSetState::Edit);
    ds.cancel();
    // cancel restores the value last read from the row, not the one typed.
    EXPECT_EQ(ds.fieldByName(QStringLiteral("name")).asString(), QStringLiteral("one"));
}

TEST_F(EditTest, AnEngineErrorOnPostIsAnUpdateErrorAndChangesNothing)
{
    run(QStringLiteral("create table strict_t (id integer primary key, v NUMBER(5) not null); insert into strict_t values (1, 5);"));
    DataSet ds(&connection);
    ds.setSql(QStringLiteral("select * from strict_t"));
    ds.open();
    ds.edit();
    // v is NOT NULL, so the engine rejects the update; the error reaches post as a DatabaseError,
    // and the row keeps 5.
    ds.field(1).setNull();
    EXPECT_THROW(ds.post(), DatabaseError);
    EXPECT_EQ(ds.state(), DataSetState::Edit);
    EXPECT_EQ(scalar(QStringLiteral("select v from strict_t")), QStringLiteral("5"));
}

TEST_F(EditTest, WithoutRowIdentityTheDataSetCannotBeModified)
{
    run(QStringLiteral("insert into nokey values ('a', x'00');"
                       "create view docs_view as select name, doc from docs;"));
    // The first query selects only b, without the key a of a table that has no rowid; the join and
    // the view have no single table row behind each record. All three must refuse to edit.
    for (const char* sql : {"select b from nokey", "select d.name, n.b from docs d, nokey n",
                            "select * from docs_view"}) {
        SCOPED_TRACE(sql);
        DataSet ds(&connection);
        ds.setSql(QString::fromLatin1(sql));
        ds.open();
        EXPECT_FALSE(ds.canModify());
        EXPECT_THROW(ds.edit(), DatabaseError);
    }
    // "select name from docs" has no key column, but is read by the table's rowid.
    DataSet byRowid(&connection);
    byRowid.setSql(QStringLiteral("select name from docs where id = 1"));
    byRowid.open();
    EXPECT_TRUE(byRowid.canModify());
}

TEST_F(EditTest, InsertAndDeleteRows)
{
    DataSet ds(&connection);
    ds.setSql(QStringLiteral("select * from docs order by id"));
    ds.open();
    // append enters Insert with an empty record; post writes it and keeps it as the third record.
    ds.append();
    EXPECT_EQ(ds.state(), DataSetState::Insert);
    ds.fieldByName(QStringLiteral("id")).setInteger(7);
    ds.fieldByName(QStringLiteral("name")).setString(QStringLiteral("seven"));
    ds.post();
    EXPECT_EQ(ds.recNo(), 3);
    EXPECT_EQ(ds.recordCount(), 3);
    EXPECT_EQ(scalar(QStringLiteral("select name from docs where id = 7")), QStringLiteral("seven"));
    // The new row can be changed at once: its row address came back from the insert.
    ds.edit();
    ds.fieldByName(QStringLiteral("doc")).setString(QStringLiteral("text"));
    ds.post();
    EXPECT_EQ(scalar(QStringLiteral("select doc from docs where id = 7")), QStringLiteral("text"));

    ds.first();
    // Deleting record 1 leaves the cursor on the next row, id 2.
    ds.deleteRecord();
    EXPECT_EQ(ds.recordCount(), 2);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("id")).asInteger(), 2);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from docs")), QStringLiteral("2"));

    ds.insert();
    ds.fieldByName(QStringLiteral("id")).setInteger(2); // duplicate key
    // The engine refuses the second id 2; the set stays in Insert so the values can be corrected.
    EXPECT_THROW(ds.post(), DatabaseError);
    EXPECT_EQ(ds.state(), DataSetState::Insert);
    ds.cancel();
    // cancel drops the unposted record, so the count stays at 2.
    EXPECT_EQ(ds.recordCount(), 2);
}

TEST_F(EditTest, ALargeObjectLoadedIntoAFieldIsPostedInChunks)
{
    // 3 * 1024 * 1024 + 17 = 3145745 bytes, the length that must come back from the table.
    const QByteArray content = largeBytes(3 * 1024 * 1024 + 17);
    const QString file = dir.filePath(QStringLiteral("big.bin"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    DataSet ds(&connection);
    ds.setSql(QStringLiteral("select id, doc from docs where id = 2"));
    ds.open();
    ds.edit();
    ds.fieldByName(QStringLiteral("doc")).loadFromFile(file);
    QFile::remove(file); // the field holds its own copy
    ds.post();
    EXPECT_EQ(ds.fieldByName(QStringLiteral("doc")).byteSize(), content.size());
    // Written into the row in chunks: the engine stored it as a blob.
    EXPECT_EQ(scalar(QStringLiteral("select typeof(doc) || ':' || length(doc) from docs where id = 2")),
              QStringLiteral("blob:%1").arg(content.size()));
    ds.close();
    // Reopening reads the value back from the table rather than from the field's copy.
    ds.open();
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    ds.fieldByName(QStringLiteral("doc")).saveToStream(out);
    EXPECT_TRUE(out.data() == content);
}

TEST_F(EditTest, ASmallLargeObjectIsWrittenAsText)
{
    DataSet ds(&connection);
    ds.setSql(QStringLiteral("select * from docs where id = 1"));
    ds.open();
    ds.edit();
    QBuffer in;
    // The stored text is checked against the same literal, so the non-ASCII letters must survive
    // the trip through the stream.
    in.setData(QByteArray("Grüße"));
    in.open(QIODevice::ReadOnly);
    ds.fieldByName(QStringLiteral("doc")).loadFromStream(in);
    ds.post();
    // Unlike the large file above, this value is stored with the text type.
    EXPECT_EQ(scalar(QStringLiteral("select typeof(doc) || ':' || doc from docs where id = 1")), QStringLiteral("text:Grüße"));
}

} // namespace
