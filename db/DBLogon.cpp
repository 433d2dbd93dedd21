/*
 * Builds the one connection with its SSH tunnel, its logon option and, when a maker is installed,
 * its logon dialog, and binds the option to the connection. The three logon paths all move the
 * option's values into the connection and then open it, either directly or through the dialog.
 * Each path ends with AfterLogon and returns whether the connection is open. The destructor frees
 * the dialog and the option, closes the tunnel and frees the connection last.
 */
#include "db/DBLogon.h"

#include "db/DBLogonDialog.h"
#include "db/DBObjectFactory.h"
#include "db/LogonOption.h"
#include "db/SSHConnection.h"
#include "platform/Exception.h"
#include "platform/dac/Connection.h"

TDBLogon::TDBLogon(const QString& DBType, const TRunContext& Context) : DBType(DBType)
{
    Connection = TDBObjectFactory::CreateConnection(DBType);
    SSHConnection = std::make_unique<TSSHConnection>(Context);
    std::unique_ptr<TDBLogonDialog> form = TDBObjectFactory::CreateLogonForm(DBType);
    LogonOption = TDBObjectFactory::CreateLogonOption(DBType);
    // The type is checked only after the connection, tunnel and dialog exist; a throw here still
    // frees all three through their smart pointers, since the destructor does not run.
    if (!LogonOption)
        throw Exception(QStringLiteral("There is no logon for the database type \"%1\"").arg(DBType));
    if (form) {
        form->SetSSHConnection(SSHConnection.get());
        form->SetLogonOption(LogonOption.get());
        // From here the dialog is held as a raw pointer; ClearOnDestroy makes the dialog's
        // destructor null LogonForm, so the delete in the destructor does nothing once the window
        // code has freed it.
        LogonForm = form.release();
        LogonForm->ClearOnDestroy(&LogonForm);
    }
    LogonOption->BindConnection(*Connection);
}

TDBLogon::~TDBLogon()
{
    delete LogonForm;
    LogonOption.reset();
    // The tunnel is shut before the connection object is freed.
    SSHConnection->Close();
    SSHConnection.reset();
    Connection.reset();
}

bool TDBLogon::LogonFromIni(const QString& FileName, const QString& Section)
{
    LogonOption->LoadFromIni(FileName, Section);
    LogonOption->ApplyToLogon(*Connection, *SSHConnection);
    const QString prefix = QStringLiteral("Can not via ini login database ") + Connection->database()
        + QStringLiteral(". ");
    if (LogonOption->UseSSH) {
        try {
            // The tunnel opens after ApplyToLogon and before open, so the connection goes through
            // it.
            LogonOption->OpenSSHTunnel(*Connection, *SSHConnection);
        } catch (const std::exception& e) {
            raiseWithContext(e, prefix + QStringLiteral("At SSH connect: "));
        }
    }
    try {
        Connection->open();
    } catch (const std::exception& e) {
        SSHConnection->Close(); // no tunnel stays listening for a logon that failed
        raiseWithContext(e, prefix);
    }
    // The result is read before AfterLogon, which runs even when open returned without connecting.
    const bool connected = Connection->isConnected();
    LogonOption->AfterLogon(*Connection);
    return connected;
}

bool TDBLogon::LogonFromParams(const QStringList& Params)
{
    LogonOption->ReadFromParams(Params);
    LogonOption->ApplyToLogon(*Connection, *SSHConnection);
    try {
        Connection->open();
    } catch (const std::exception& e) {
        raiseWithContext(e, QStringLiteral("Can not via cmd login database ") + Connection->database()
                                + QStringLiteral(". "));
    }
    const bool connected = Connection->isConnected();
    LogonOption->AfterLogon(*Connection);
    return connected;
}

bool TDBLogon::LogonWithDialog()
{
    // Without a dialog, AfterLogon is skipped.
    if (!LogonForm)
        return false;
    LogonForm->SetConnection(Connection.get());
    LogonForm->SetMode(TLogonFormMode::Logon);
    LogonForm->ShowLogon();
    const bool connected = Connection->isConnected();
    LogonOption->AfterLogon(*Connection);
    return connected;
}

void TDBLogon::Logoff()
{
    Connection->close();
    SSHConnection->Close();
}

bool TDBLogon::IsConnected() const
{
    return Connection->isConnected();
}

void TDBLogon::SetMySQLDatabase(const QString& Schema)
{
    if (Connection->providerName() == QLatin1String("MySQL"))
        Connection->setDatabase(Schema);
}
