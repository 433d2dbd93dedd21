// The Oracle logon dialog.
#include "ui/OracleLogonForm.h"

#include "app/Prompts.h"
#include "db/DBObjectFactory.h"
#include "db/LogonOption.h"
#include "db/NetServiceNames.h"
#include "db/OracleDirectConnect.h"
#include "db/SSHConnection.h"
#include "platform/Exception.h"
#include "platform/Text.h"
#include "platform/dac/Connection.h"
#include "ui/ControlHelpers.h"
#include "ui_OracleLogonForm.h"

#include <QButtonGroup>
#include <QDir>

namespace {

// FormToOption writes these texts into the option. OptionToForm treats any stored protocol other
// than the OCI text as TCP/IP.
const QString ociConnect = QStringLiteral("OCI Connect");
const QString tcpConnect = QStringLiteral("TCP/IP Connect");

// Both phrases must appear. GetConnectFailHint uses this to withhold the TCP/IP suggestion when
// the client library itself failed to load.
bool isMissingClientLibrary(const QString& message)
{
    return message.contains(QLatin1String("Oracle client library")) && message.contains(QLatin1String("could not be loaded"));
}

} // namespace

// This maker answers only for the "Oracle" type and gives null for every other type.
void InstallLogonFormMaker()
{
    TDBObjectFactory::SetLogonFormMaker([](const QString& DBType) -> std::unique_ptr<TDBLogonDialog> {
        if (DBType != QLatin1String("Oracle"))
            return nullptr;
        return std::make_unique<TOracleLogonForm>();
    });
}

void RemoveLogonFormMaker()
{
    TDBObjectFactory::SetLogonFormMaker(nullptr);
}

// The button ids 0 and 1 are what ProtocolIndex and SetProtocolIndex use.
TOracleLogonForm::TOracleLogonForm(QWidget* Parent) : TDBLogonForm(Parent), ui(std::make_unique<Ui::TOracleLogonForm>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("OracleLogonForm"));
    auto* protocols = new QButtonGroup(this);
    protocols->addButton(ui->rbOciConnect, 0);
    protocols->addButton(ui->rbTcpConnect, 1);
    // Also when the choice is made in code (loading a logon).
    connect(protocols, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            rgProtocolClick();
    });
    connect(ui->chkUseSSH, &QCheckBox::toggled, this, &TOracleLogonForm::chkUseSSHChange);
    // No toggle has fired yet, so both handlers run once to match visibility and enablement to the
    // designed check states.
    rgProtocolClick();
    chkUseSSHChange();

    // A non-empty embedded-database variable shows a label with that file's path in native
    // separators.
    const QString embedded = qEnvironmentVariable(dac::kEmbeddedDatabaseVariable);
    if (!embedded.isEmpty()) {
        ui->lblEmbedded->setText(QStringLiteral("Embedded engine: every logon opens the database file ") +
                                 QDir::toNativeSeparators(embedded) +
                                 QStringLiteral("; user name and password are not checked."));
        ui->lblEmbedded->setVisible(true);
    }
}

TOracleLogonForm::~TOracleLogonForm() = default;

// Any logon option that is not an Oracle option throws here. Every read or write of the option
// goes through this check.
TOracleDBLogonOption& TOracleLogonForm::Option() const
{
    auto* option = dynamic_cast<TOracleDBLogonOption*>(LogonOption);
    if (!option)
        throw Exception(QStringLiteral("The Oracle logon dialog needs an Oracle logon option."));
    return *option;
}

void TOracleLogonForm::InitForConnection()
{
    LoadAliases();
    InitRecentLogons();
    update();
}

void TOracleLogonForm::LoadAliases()
{
    QStringList aliases;
    try {
        LoadTnsAliases(aliases);
    } catch (const std::exception&) {
        aliases.clear(); // an unreadable tnsnames.ora leaves the list empty
    }
    // The typed text is kept, because clearing the editable combo also empties its edit text.
    const QString typed = ui->cbbAliases->currentText();
    ui->cbbAliases->clear();
    ui->cbbAliases->addItems(aliases);
    ui->cbbAliases->setCurrentText(typed);
}

int TOracleLogonForm::ProtocolIndex() const
{
    return ui->rbTcpConnect->isChecked() ? 1 : 0;
}

// 1 selects TCP/IP; any other value selects OCI.
void TOracleLogonForm::SetProtocolIndex(int Index)
{
    (Index == 1 ? ui->rbTcpConnect : ui->rbOciConnect)->setChecked(true);
}

// OCI shows only the alias combo. TCP/IP hides it and shows server, port, database and their
// labels.
void TOracleLogonForm::rgProtocolClick()
{
    const bool oci = ProtocolIndex() == 0;
    for (QWidget* w : {static_cast<QWidget*>(ui->edtServer), static_cast<QWidget*>(ui->edtPort),
                       static_cast<QWidget*>(ui->lbl3), static_cast<QWidget*>(ui->lbl5),
                       static_cast<QWidget*>(ui->edtDatabase)})
        w->setVisible(!oci);
    ui->cbbAliases->setVisible(oci);
}

// The SSH fields are only disabled, not hidden or cleared, so their values survive switching SSH
// off.
void TOracleLogonForm::chkUseSSHChange()
{
    const bool on = ui->chkUseSSH->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(ui->edSSHHost), static_cast<QWidget*>(ui->seSSHPort),
                       static_cast<QWidget*>(ui->edSSHUserName), static_cast<QWidget*>(ui->edSSHPassword),
                       static_cast<QWidget*>(ui->chkSSHSavePassword)})
        w->setEnabled(on);
}

// The message is shown, the page holding the control (SSH when it sits inside pnSSH, otherwise
// Oracle) is brought up, and the control is focused. It returns false so that Validate can return
// its result directly.
bool TOracleLogonForm::Fail(const QString& Message, QWidget* Control)
{
    prompts().information(Message);
    QWidget* page = ui->pnSSH->isAncestorOf(Control) ? ui->tsSSH : ui->tsOracle;
    ui->pgc1->setCurrentWidget(page);
    FocusIfPossible(Control);
    return false;
}

// The checks run in order and stop at the first gap. User and password come first, then the
// protocol's own fields, then the SSH fields only when SSH is on. The password is checked
// untrimmed, but the SSH fields are checked after trimming.
bool TOracleLogonForm::Validate()
{
    const bool tcp = ProtocolIndex() == 1;
    if (ui->edtUsername->text().isEmpty())
        return Fail(QStringLiteral("Please enter Oracle Username"), ui->edtUsername);
    if (ui->edtPassword->text().isEmpty())
        return Fail(QStringLiteral("Please enter Oracle Password"), ui->edtPassword);
    if (tcp) {
        if (ui->edtServer->text().isEmpty())
            return Fail(QStringLiteral("Please enter Oracle Server IP"), ui->edtServer);
        if (ui->edtPort->text().isEmpty())
            return Fail(QStringLiteral("Please enter Oracle Port"), ui->edtPort);
        if (ui->edtDatabase->text().isEmpty())
            return Fail(QStringLiteral("Please enter Oracle Database"), ui->edtDatabase);
        const QString user = ui->edtUsername->text();
        // A user name containing both '[' and ']' is refused only under TCP/IP.
        if (user.contains(QLatin1Char('[')) && user.contains(QLatin1Char(']')))
            return Fail(QStringLiteral("Only \"OCI Connect\" suport Proxy User"), ui->edtUsername);
    } else if (ui->cbbAliases->currentText().isEmpty()) {
        return Fail(QStringLiteral("Please select or input Database"), ui->cbbAliases);
    }
    if (ui->chkUseSSH->isChecked()) {
        if (Trim(ui->edSSHHost->text()).isEmpty())
            return Fail(QStringLiteral("Please input SSH Host Address."), ui->edSSHHost);
        if (Trim(ui->edSSHUserName->text()).isEmpty())
            return Fail(QStringLiteral("Please input SSH Username."), ui->edSSHUserName);
        if (Trim(ui->edSSHPassword->text()).isEmpty())
            return Fail(QStringLiteral("Please input SSH Password."), ui->edSSHPassword);
    }
    return true;
}

void TOracleLogonForm::FormToOption()
{
    TOracleDBLogonOption& option = Option();
    option.Username = Trim(ui->edtUsername->text());
    // A password may begin or end with blanks.
    option.Password = ui->edtPassword->text();
    option.SavePassword = ui->chkSavePassword->isChecked();
    option.Protocol = ProtocolIndex() == 0 ? ociConnect : tcpConnect;
    // OCI clears server and port and stores the chosen alias as Database. TCP/IP stores the
    // trimmed server and database and the port as typed.
    if (option.Protocol != ociConnect) {
        option.Server = Trim(ui->edtServer->text());
        option.Port = ui->edtPort->text();
        option.Database = Trim(ui->edtDatabase->text());
    } else {
        option.Server.clear();
        option.Port.clear();
        option.Database = ui->cbbAliases->currentText();
    }
    option.Mode = ui->cbbConnectAs->currentText();
    option.UseUnicode = ui->chkUseUnicode->isChecked() ? QStringLiteral("True") : QStringLiteral("False");
    // The SSH values are copied even when SSH is off, so they are kept in the option.
    option.UseSSH = ui->chkUseSSH->isChecked();
    TSSHConnectionOption& ssh = *option.SSHOption;
    ssh.Host = Trim(ui->edSSHHost->text());
    ssh.Port = ui->seSSHPort->value();
    ssh.UserName = Trim(ui->edSSHUserName->text());
    ssh.Password = Trim(ui->edSSHPassword->text());
    ssh.SavePassword = ui->chkSSHSavePassword->isChecked();
}

void TOracleLogonForm::OptionToForm()
{
    const TOracleDBLogonOption& option = Option();
    ui->edtUsername->setText(option.Username);
    ui->edtServer->setText(option.Server);
    ui->edtPort->setText(option.Port);
    ui->edtPassword->setText(option.Password);
    ui->chkSavePassword->setChecked(option.SavePassword);
    // A protocol or mode that matches no item shows the defaults.
    SetProtocolIndex(option.Protocol == ociConnect ? 0 : 1);
    if (option.Protocol != ociConnect)
        ui->edtDatabase->setText(option.Database);
    else
        ui->cbbAliases->setCurrentIndex(ui->cbbAliases->findText(option.Database, Qt::MatchFixedString | Qt::MatchCaseSensitive));
    // MatchFixedString without case sensitivity matches the mode ignoring case.
    const int mode = ui->cbbConnectAs->findText(option.Mode, Qt::MatchFixedString);
    ui->cbbConnectAs->setCurrentIndex(mode < 0 ? 0 : mode);
    // "True" in any case, "1" or "-1" turn Unicode on; anything else turns it off.
    ui->chkUseUnicode->setChecked(option.UseUnicode.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ||
                                  option.UseUnicode == QLatin1String("1") || option.UseUnicode == QLatin1String("-1"));
    ui->chkUseSSH->setChecked(option.UseSSH);
    // setChecked emits toggled only on a change, so this call keeps the enablement right either
    // way.
    chkUseSSHChange();
    const TSSHConnectionOption& ssh = *option.SSHOption;
    ui->edSSHHost->setText(ssh.Host);
    ui->seSSHPort->setValue(ssh.Port);
    ui->edSSHUserName->setText(ssh.UserName);
    ui->edSSHPassword->setText(ssh.Password);
    ui->chkSSHSavePassword->setChecked(ssh.SavePassword);
}

// The SSH tunnel is opened before any connection attempt. OCI opens directly. TCP/IP hands the
// server text to OpenOracleDirect, which runs the callback with the server text to try, and the
// callback sets that text and opens the connection.
void TOracleLogonForm::ConnectCore()
{
    if (LogonOption->UseSSH)
        LogonOption->OpenSSHTunnel(*Connection, *SSHConnection);
    if (ProtocolIndex() == 0) {
        Connection->open();
        return;
    }
    const QString worked = OpenOracleDirect(Connection->server(), [this](const QString& server) {
        Connection->setServer(server);
        Connection->open();
    });
    // The logon keeps the server text that opened the connection.
    const QStringList parts = worked.split(QLatin1Char(':'));
    // Everything after the second ':' is joined back into Database. For example, "host:1521:ORCL"
    // gives "ORCL" and "h:1:a:b" gives "a:b". With SSH the database stays as typed.
    if (!LogonOption->UseSSH && parts.size() >= 3)
        Option().Database = parts.mid(2).join(QLatin1Char(':'));
}

// The hint is given only for OCI and not for a missing client library. It starts with a line break
// so that it sits below the error text.
QString TOracleLogonForm::GetConnectFailHint(const std::exception& Error) const
{
    if (ProtocolIndex() != 0 || isMissingClientLibrary(exceptionMessage(Error)))
        return {};
    return QStringLiteral("\r\nCannot connect. You can try with protocol \"TCP/IP Connect\".");
}
