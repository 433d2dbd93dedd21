// The merge window on the embedded engine.
#include "app/DebugHelper.h"
#include "tests/support/ManualClock.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/taskwin/TaskWindowFixture.h"
#include "ui/ControlHelpers.h"
#include "ui/LobMergeForm.h"
#include "ui_LobMergeForm.h"

#include <QLineEdit>

namespace {

// Each test starts from a merge window that already passes validation: PHOTOS is selected, its lob
// field is filled, and the output file is all.bin in the test's temporary folder.
class MergeWindowTest : public TaskWindowTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first because it creates the database and the logged-on application
        // that the form is built on.
        TaskWindowTest::SetUp();
        form = std::make_unique<TLobMergeForm>();
        form->InitLists();
        SelectComboName(form->ui->cbTable, QStringLiteral("PHOTOS"));
        // cbTableChange is called directly so the lob-field list is loaded for PHOTOS before any
        // test reads it.
        form->cbTableChange();
        form->ui->edtSaveFile->setText(path(QStringLiteral("all.bin")));
    }
    void TearDown() override
    {
        // The form is destroyed before the base TearDown deletes the application it was built on.
        form.reset();
        TaskWindowTest::TearDown();
    }
    std::unique_ptr<TLobMergeForm> form;
};

} // namespace

// Each case clears one field and puts the other two back, so exactly one check can fail at a time.
// Non-strict prompts record information messages instead of failing the test on them.
TEST_F(MergeWindowTest, ChecksRefuseTheMergeOneAtATime)
{
    form->show();
    prompts.strict = false;
    const struct {
        QLineEdit* edit;
        const char* message;
    } cases[] = {
        {form->ui->cbTable->lineEdit(), "select a table"},
        {form->ui->cbLobField->lineEdit(), "select a lob field"},
        {form->ui->edtSaveFile, "select a file"},
    };
    for (const auto& c : cases) {
        // The text is put back after the case, so the next case fails only on its own field and
        // the final Validate passes.
        const QString kept = c.edit->text();
        c.edit->clear();
        // Emptied before each case, so the equality below sees only this case's message.
        prompts.informations.clear();
        EXPECT_FALSE(form->Validate());
        EXPECT_EQ(prompts.informations, QStringList{QString::fromUtf8(c.message)});
        c.edit->setText(kept);
    }
    EXPECT_TRUE(form->Validate());
}

TEST_F(MergeWindowTest, MergesTheValuesIntoOneFileAndAppendsTheLogOfASecondRun)
{
    // Rows 1 and 3 are merged in ID order. Each value is followed by CR LF: 01 02 0D 0A then 04 05
    // 0D 0A, eight bytes in all.
    form->ui->memWhere->setPlainText(QStringLiteral("where ID in (1, 3)\n order by ID"));
    form->ui->btnSave->click();
    EXPECT_EQ(readBytes(path(QStringLiteral("all.bin"))), QByteArray("\x01\x02\r\n\x04\x05\r\n"));
    // After a finished run the merger object is released and Stop is disabled again.
    EXPECT_FALSE(form->Merger);
    EXPECT_FALSE(form->ui->btnStop->isEnabled());
    const QString firstLog = form->ui->memOutput->toPlainText();

    form->ui->memWhere->setPlainText(QStringLiteral("where ID = 2"));
    // The answer is queued before the click and is taken by the overwrite question that the
    // existing all.bin raises.
    prompts.answers.push_back(Prompts::Yes);
    form->ui->btnSave->click();
    // ASSERT stops the test here, so questions[0] is never read when no question was asked.
    ASSERT_EQ(prompts.questions.size(), 1) << "the typed file exists";
    EXPECT_TRUE(prompts.questions[0].contains(path(QStringLiteral("all.bin"))));
    EXPECT_EQ(readBytes(path(QStringLiteral("all.bin"))), QByteArray("\x03\r\n"));
    // The log still begins with the first run's text, so a second run appends to it rather than
    // clearing it.
    EXPECT_TRUE(form->ui->memOutput->toPlainText().startsWith(firstLog));

    // Answering No keeps the file, which still holds only row 2's byte and its CR LF.
    prompts.answers.push_back(Prompts::No);
    form->ui->memWhere->setPlainText(QStringLiteral("where ID = 4"));
    form->ui->btnSave->click();
    EXPECT_EQ(readBytes(path(QStringLiteral("all.bin"))), QByteArray("\x03\r\n")) << "not replaced";
}

// A name taken from the save dialog (supplied by prompts.fileNames) is overwritten without a
// question. The three bytes "old" become 03 0D 0A.
TEST_F(MergeWindowTest, AFileChosenInTheSaveDialogIsNotAskedAgain)
{
    writeBytes(path(QStringLiteral("chosen.bin")), "old");
    prompts.fileNames.push_back(path(QStringLiteral("chosen.bin")));
    form->ui->btnBrowseSaveFile->click();
    form->ui->memWhere->setPlainText(QStringLiteral("where ID = 2"));
    form->ui->btnSave->click(); // strict prompts: a question fails the test
    EXPECT_EQ(readBytes(path(QStringLiteral("chosen.bin"))), QByteArray("\x03\r\n"));
}

// Columns load on editingFinished. FILES has one lob column, CONTENT. An unknown table leaves the
// list empty, and strict prompts prove that no error is shown.
TEST_F(MergeWindowTest, ATypedTableLoadsItsColumnsWhenTypingEndsAndAnUnknownOneNone)
{
    form->ui->cbTable->setEditText(QStringLiteral("FILES"));
    emit form->ui->cbTable->lineEdit()->editingFinished();
    EXPECT_EQ(items(form->ui->cbLobField), QStringList{"CONTENT"});
    form->ui->cbTable->setEditText(QStringLiteral("NO_SUCH_TABLE"));
    emit form->ui->cbTable->lineEdit()->editingFinished(); // strict prompts: no error report
    EXPECT_EQ(form->ui->cbLobField->count(), 0);
}

TEST_F(MergeWindowTest, StopBeforeARunDoesNothingAndAFailedMergeLeavesTheWindowIdle)
{
    // Stop is enabled by hand so that btnStopClick runs its handler while no merge exists.
    form->ui->btnStop->setEnabled(true);
    form->btnStopClick();
    // A column that does not exist makes RunMerge throw. The window must still end without a
    // merger, not running, and with no errors left recorded.
    form->ui->cbLobField->setEditText(QStringLiteral("NO_COLUMN"));
    EXPECT_ANY_THROW(form->RunMerge());
    EXPECT_FALSE(form->Merger);
    EXPECT_FALSE(form->IsRunning());
    EXPECT_FALSE(TExceptionStat::HasErrors()) << "the merge's errors are not reported with a later run";
}

// With the manual clock, slow_key moves time 400 ms per row, so the merge lets events through
// partway. The queued call runs during that pause.
TEST_F(MergeWindowTest, StopEndsARunningMergeAndTheWindowStaysOpenUntilThen)
{
    ManualClock clock;
    form->ui->memWhere->setPlainText(QStringLiteral("where slow_key(ID) > 0\norder by ID"));
    form->show();
    prompts.strict = false;
    bool running = false;
    QMetaObject::invokeMethod(
        form.get(),
        [&] {
            // This is read inside the run: a merger exists, Stop is enabled and Save is disabled.
            running = form->Merger && form->ui->btnStop->isEnabled() && !form->ui->btnSave->isEnabled();
            // Closing is tried while the merge runs. The checks below expect the window to stay
            // visible.
            form->close();
            form->ui->btnStop->click();
        },
        Qt::QueuedConnection);
    form->ui->btnSave->click();
    EXPECT_TRUE(running);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(prompts.warnings.size(), 1);
    const QByteArray merged = readBytes(path(QStringLiteral("all.bin")));
    EXPECT_TRUE(merged.startsWith("\x01\x02\r\n")) << merged.toHex().toStdString();
    // The five values take 8 bytes plus 5 × 2 for CR LF, 18 in all. A smaller file shows that the
    // stop cut the run short.
    EXPECT_LT(merged.size(), 18) << "not every row (all five take 18 bytes)";
    EXPECT_FALSE(form->Merger);
    EXPECT_TRUE(form->ui->btnSave->isEnabled());
}
