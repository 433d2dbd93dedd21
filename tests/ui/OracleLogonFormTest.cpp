/*
 * Drives the Oracle logon dialog owned by the application's logon controller through its
 * validation, its protocol-dependent controls, its transfer to and from the logon option, recent
 * logons and connect attempts. The fixture tests fetch the one form through dialog(), which
 * prepares and shows it on first use. They then edit the generated Ui controls directly and call
 * the form's own methods, such as Validate, FormToOption, OptionToForm and DoConnect. Outcomes are
 * read back from the option object, the connection, the form's labels and the messages collected
 * in prompts. A last test builds a bare form to reach the protected connect-failure hint.
 */
#include "app/AppEnvironment.h"
#include "app/Skelmar.h"
#include "db/DBLogon.h"
#include "db/DBObjectFactory.h"
#include "db/LogonOption.h"
#include "db/SSHConnection.h"
#include "platform/Exception.h"
#include "platform/dac/Configuration.h"
#include "platform/dac/Connection.h"
#include "platform/dac/DatabaseError.h"
#include "tests/ui/WindowRunFixture.h"
#include "ui/MainForm.h"
#include "ui/OracleLogonForm.h"
#include "ui_OracleLogonForm.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <functional>

namespace {

// The logon dialog of the application's logon controller, shown (not modally) as for a logon.
class OracleLogonFormTest : public WindowRunTest {
protected:
    // Returns the logon controller's form. Only the first call in a fixture sets its connection,
    // puts it in logon mode and shows it, so later calls hand back the same form with whatever
    // fields the test has already changed. Showing matters because isVisible is true only for
    // widgets of a shown window.
    TOracleLogonForm& dialog()
    {
        TDBLogon* logon = app->DBObjectFactory()->GetDBLogon();
        auto* form = dynamic_cast<TOracleLogonForm*>(logon->GetLogonForm());
        if (!shown) {
            form->SetConnection(logon->GetConnection());
            form->SetMode(TLogonFormMode::Logon);
            form->show();
            shown = true;
        }
        return *form;
    }
    // The logon option shared by the controller and the form; tests read it after FormToOption and
    // set it before OptionToForm.
    TOracleDBLogonOption& option() const
    {
        return *dynamic_cast<TOracleDBLogonOption*>(app->DBObjectFactory()->GetDBLogon()->GetLogonOption());
    }
    // Fills the three fields the OCI path checks first, so a case that breaks one field leaves the
    // others valid.
    void fillValid(Ui::TOracleLogonForm& ui)
    {
        ui.edtUsername->setText(QStringLiteral("scott"));
        ui.edtPassword->setText(QStringLiteral("tiger"));
        ui.cbbAliases->setCurrentText(QStringLiteral("EMBEDDED"));
    }
    bool shown = false;
};

} // namespace

TEST_F(OracleLogonFormTest, TheChecksRunInOrderAndPointAtTheirControl)
{
    // One check: change breaks a single field after the valid baseline. The last three are null
    // when Validate must pass; otherwise they hold the one expected message, the object name that
    // must hold focus and the object name of the tab page left current.
    struct Case {
        const char* name;
        std::function<void(Ui::TOracleLogonForm&)> change;
        const char* message;
        const char* control;
        const char* page;
    };
    // Switches to TCP so the server, port and database checks apply.
    const auto tcp = [](Ui::TOracleLogonForm& ui) { ui.rbTcpConnect->setChecked(true); };
    // Fills every SSH field, so each SSH case blanks just one of them and the others pass.
    const auto ssh = [](Ui::TOracleLogonForm& ui) {
        ui.chkUseSSH->setChecked(true);
        ui.edSSHHost->setText(QStringLiteral("gate"));
        ui.edSSHUserName->setText(QStringLiteral("me"));
        ui.edSSHPassword->setText(QStringLiteral("pw"));
    };
    // Listed in the order Validate checks them, and each case keeps every earlier field valid, so
    // the single message shows which check fired first. Whitespace-only SSH host and password
    // count as missing. A bracketed proxy user passes under OCI but fails under TCP.
    const Case cases[] = {
        {"no user", [](auto& ui) { ui.edtUsername->clear(); }, "Please enter Oracle Username", "edtUsername", "tsOracle"},
        {"no password", [](auto& ui) { ui.edtPassword->clear(); }, "Please enter Oracle Password", "edtPassword", "tsOracle"},
        {"no alias", [](auto& ui) { ui.cbbAliases->setCurrentText(QString()); }, "Please select or input Database", "cbbAliases", "tsOracle"},
        {"tcp no server", [&](auto& ui) { tcp(ui); ui.edtServer->clear(); }, "Please enter Oracle Server IP", "edtServer", "tsOracle"},
        {"tcp no port", [&](auto& ui) { tcp(ui); ui.edtPort->clear(); }, "Please enter Oracle Port", "edtPort", "tsOracle"},
        {"tcp no sid", [&](auto& ui) { tcp(ui); ui.edtDatabase->clear(); }, "Please enter Oracle Database", "edtDatabase", "tsOracle"},
        {"tcp proxy user",
         [&](auto& ui) { tcp(ui); ui.edtDatabase->setText(QStringLiteral("ORCL")); ui.edtUsername->setText(QStringLiteral("scott[proxy]")); },
         "Only \"OCI Connect\" suport Proxy User", "edtUsername", "tsOracle"},
        {"oci proxy user", [](auto& ui) { ui.edtUsername->setText(QStringLiteral("scott[proxy]")); }, nullptr, nullptr, nullptr},
        {"ssh blank host", [&](auto& ui) { ssh(ui); ui.edSSHHost->setText(QStringLiteral("   ")); }, "Please input SSH Host Address.", "edSSHHost", "tsSSH"},
        {"ssh no user", [&](auto& ui) { ssh(ui); ui.edSSHUserName->clear(); }, "Please input SSH Username.", "edSSHUserName", "tsSSH"},
        {"ssh no password", [&](auto& ui) { ssh(ui); ui.edSSHPassword->setText(QStringLiteral(" ")); }, "Please input SSH Password.", "edSSHPassword", "tsSSH"},
        {"all there", [&](auto& ui) { ssh(ui); }, nullptr, nullptr, nullptr},
    };
    TOracleLogonForm& form = dialog();
    // Validate moves focus to the failing control; making the form the active window lets
    // focusWidget report that control.
    QApplication::setActiveWindow(&form);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ui::TOracleLogonForm& ui = *form.ui;
        // The cases share one form, so every pass first restores OCI without SSH and valid TCP
        // fields before fillValid and the case's change.
        ui.rbOciConnect->setChecked(true);
        ui.chkUseSSH->setChecked(false);
        ui.edtServer->setText(QStringLiteral("127.0.0.1"));
        ui.edtPort->setText(QStringLiteral("1521"));
        ui.edtDatabase->setText(QStringLiteral("ORCL"));
        // Starts on a tab picked from the expected page, so the page check afterwards shows the
        // tab Validate selected rather than one left by an earlier case.
        ui.pgc1->setCurrentIndex(c.page && QLatin1String(c.page) == QLatin1String("tsSSH") ? 0 : 1);
        fillValid(ui);
        c.change(ui);
        // Cleared per case so the comparison sees only this Validate call's messages.
        prompts.informations.clear();
        const bool valid = form.Validate();
        EXPECT_EQ(valid, c.message == nullptr);
        if (!c.message)
            continue;
        // Expects exactly one message, so Validate must stop at its first failing check.
        EXPECT_EQ(prompts.informations, QStringList{QLatin1String(c.message)});
        EXPECT_EQ(ui.pgc1->currentWidget()->objectName(), QLatin1String(c.page));
        ASSERT_NE(form.focusWidget(), nullptr);
        EXPECT_EQ(form.focusWidget()->objectName(), QLatin1String(c.control));
    }
}

TEST_F(OracleLogonFormTest, TheProtocolShowsItsControlsAndThePasswordIsKeptAsTyped)
{
    TOracleLogonForm& form = dialog();
    Ui::TOracleLogonForm& ui = *form.ui;
    EXPECT_TRUE(ui.cbbAliases->isVisible());
    EXPECT_FALSE(ui.edtServer->isVisible());
    // TCP swaps the alias list for the server and database fields; these visibility checks rely on
    // dialog() having shown the form.
    ui.rbTcpConnect->setChecked(true);
    EXPECT_FALSE(ui.cbbAliases->isVisible());
    EXPECT_TRUE(ui.edtServer->isVisible());
    EXPECT_TRUE(ui.edtDatabase->isVisible());
    EXPECT_TRUE(ui.lbl4->isVisible());

    // Padded values show what FormToOption trims: username and server lose their spaces, while the
    // password is kept exactly as typed.
    ui.edtUsername->setText(QStringLiteral(" scott "));
    ui.edtPassword->setText(QStringLiteral(" secret "));
    ui.edtServer->setText(QStringLiteral(" db "));
    ui.edtDatabase->setText(QStringLiteral("ORCL"));
    ui.cbbConnectAs->setCurrentText(QStringLiteral("SYSDBA"));
    form.FormToOption();
    EXPECT_EQ(option().Username, QStringLiteral("scott"));
    EXPECT_EQ(option().Password, QStringLiteral(" secret "));
    EXPECT_EQ(option().Server, QStringLiteral("db"));
    EXPECT_EQ(option().Protocol, QStringLiteral("TCP/IP Connect"));
    EXPECT_EQ(option().Mode, QStringLiteral("SYSDBA"));

    EXPECT_TRUE(ui.lblEmbedded->isVisible());
    EXPECT_TRUE(ui.lblEmbedded->text().contains(QLatin1String("windows.db")));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Logon - Vantrel"));
    EXPECT_EQ(form.lblConnect->text(), QStringLiteral("Not Connected."));
}

TEST_F(OracleLogonFormTest, ARecentLogonIsListedAndLoadedAndUnknownChoicesShowTheDefaults)
{
    // Logging on and off records one recent logon, which the dialog shown next lists and loads
    // into its fields.
    logOn();
    mainForm().actLogoffExecute();
    TOracleLogonForm& form = dialog();
    Ui::TOracleLogonForm& ui = *form.ui;
    ASSERT_EQ(form.cbbRecentDatabases->count(), 1);
    EXPECT_EQ(ui.edtUsername->text(), QStringLiteral("scott"));
    EXPECT_EQ(ui.cbbAliases->currentText(), QString()) << "a name not in tnsnames.ora is not selected";

    // Values that match no choice: the protocol falls back to TCP and the mode to Normal. The mode
    // match ignores case, so sysdba selects SYSDBA.
    option().Protocol = QStringLiteral("Carrier Pigeon");
    option().Mode = QStringLiteral("SYSWHATEVER");
    form.OptionToForm();
    EXPECT_TRUE(ui.rbTcpConnect->isChecked());
    EXPECT_EQ(ui.cbbConnectAs->currentText(), QStringLiteral("Normal"));
    option().Mode = QStringLiteral("sysdba");
    form.OptionToForm();
    EXPECT_EQ(ui.cbbConnectAs->currentText(), QStringLiteral("SYSDBA"));

    // Choosing the entry again loads its values.
    ui.edtUsername->clear();
    // Reloads the recent entry, which restores the username and the OCI protocol it was recorded
    // with, replacing the TCP choice OptionToForm just made.
    form.RecentLogonSelect();
    EXPECT_EQ(ui.edtUsername->text(), QStringLiteral("scott"));
    EXPECT_TRUE(ui.rbOciConnect->isChecked());
}

TEST_F(OracleLogonFormTest, AFailedConnectSaysSoAndKeepsTheErrorKind)
{
    // Points the embedded engine at a database path whose folder does not exist, so DoConnect
    // fails.
    EmbeddedEngineVariable unreachable(dir.filePath(QStringLiteral("no/such/folder/db.sqlite")));
    TOracleLogonForm& form = dialog();
    fillValid(*form.ui);
    try {
        // DoConnect rethrows the DatabaseError with the protocol hint appended to its message;
        // reaching the next line means no exception came.
        form.DoConnect();
        ADD_FAILURE() << "no exception";
    } catch (const dac::DatabaseError& e) {
        EXPECT_TRUE(e.message().endsWith(QStringLiteral("\r\nCannot connect. You can try with protocol \"TCP/IP Connect\".")))
            << e.message().toStdString();
    }
    // After the failure the status label turns red, the cursor is back to the arrow and no recent
    // logon was saved.
    EXPECT_EQ(form.lblConnect->text(), QStringLiteral("Cannot Connect."));
    EXPECT_TRUE(form.lblConnect->styleSheet().contains(QLatin1String("red")));
    EXPECT_EQ(form.cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(form.cbbRecentDatabases->count(), 0);
}

TEST_F(OracleLogonFormTest, AConnectThatCannotBeRememberedIsStillALogon)
{
    TOracleLogonForm& form = dialog();
    fillValid(*form.ui);
    // The recent list cannot be written: a folder stands where its file goes.
    ASSERT_TRUE(QDir().mkpath(GetAppDataDir() + QStringLiteral("recent_oracle_list.txt")));
    // A recent list that cannot be written neither undoes the logon nor raises out of DoConnect.
    form.DoConnect();
    EXPECT_TRUE(app->DBObjectFactory()->GetConnection()->isConnected());
    EXPECT_EQ(form.lblConnect->text(), QStringLiteral("Connected."));
}

TEST_F(OracleLogonFormTest, ASidThatTheListenerKnowsAsAServiceIsTriedAsOneAndKept)
{
#ifndef OCI_STANDIN_LIBRARY
    GTEST_SKIP() << "needs the stand-in client library";
#else
    // Drops the embedded engine so the connect goes through the client library that dac::configure
    // loads.
    engine.reset(); // through the client library, not the embedded engine
    ScopedEnvironmentVariable standin("OCI_STANDIN_DB", database);
    ScopedEnvironmentVariable services("OCI_STANDIN_SERVICES", QStringLiteral("ORCLPDB"));
    dac::configure({QStringLiteral(OCI_STANDIN_LIBRARY)});
    TOracleLogonForm& form = dialog();
    Ui::TOracleLogonForm& ui = *form.ui;
    ui.rbTcpConnect->setChecked(true);
    ui.edtUsername->setText(QStringLiteral("scott"));
    ui.edtPassword->setText(QStringLiteral("tiger"));
    ui.edtServer->setText(QStringLiteral("127.0.0.1"));
    ui.edtPort->setText(QStringLiteral("1521"));
    // Typed as the SID, though the listener knows this name as a service; the connect must still
    // succeed.
    ui.edtDatabase->setText(QStringLiteral("ORCLPDB"));
    form.DoConnect();
    dac::Connection* connection = app->DBObjectFactory()->GetConnection();
    EXPECT_TRUE(connection->isConnected());
    // The connected server, the stored option and the recent entry all carry the sn= form that
    // worked.
    EXPECT_EQ(connection->server(), QStringLiteral("127.0.0.1:1521:sn=ORCLPDB"));
    EXPECT_EQ(option().Database, QStringLiteral("sn=ORCLPDB"));
    QStringList recent;
    option().ListRecent(recent);
    ASSERT_EQ(recent.size(), 1);
    EXPECT_TRUE(recent[0].contains(QLatin1String("127.0.0.1:1521:sn=ORCLPDB"))) << recent[0].toStdString();
    // Closes the connection and empties the library configuration so the setting does not carry
    // into later tests.
    connection->close();
    dac::configure({});
#endif
}

namespace {

// Derives from the form only to make the protected GetConnectFailHint callable from the test.
struct HintProbe : TOracleLogonForm {
    using TOracleLogonForm::GetConnectFailHint;
};

} // namespace

TEST(OracleLogonHint, OnlyAFailedOciConnectThatReachedTheClientGetsTheProtocolHint)
{
    // A form built directly and never shown starts with OCI selected, which the first hint check
    // relies on.
    HintProbe form;
    const QString hint = QStringLiteral("\r\nCannot connect. You can try with protocol \"TCP/IP Connect\".");
    const Exception refused(QStringLiteral("ORA-12154: TNS:could not resolve the connect identifier specified"));
    const Exception noLibrary(QStringLiteral("The Oracle client library (libclntsh.so, version 12.1 or later) could not be loaded. Looked for: x"));
    // The hint needs both OCI and an error from the client: a failure to load the client library
    // gets none, and the same error under TCP gets none.
    EXPECT_EQ(form.GetConnectFailHint(refused), hint);
    EXPECT_EQ(form.GetConnectFailHint(noLibrary), QString());
    form.ui->rbTcpConnect->setChecked(true);
    EXPECT_EQ(form.GetConnectFailHint(refused), QString());
}
