// The base of the logon dialogs: the connect sequence and the recent logons.
#include "ui/DBLogonForm.h"

#include "app/Log.h"
#include "app/ProductInfo.h"
#include "app/Prompts.h"
#include "db/DBGlobalStore.h"
#include "db/DBObjectFactory.h"
#include "db/LogonOption.h"
#include "db/SSHConnection.h"
#include "platform/Exception.h"
#include "platform/dac/Connection.h"
#include "platform/dac/DatabaseError.h"
#include "ui/ControlHelpers.h"
#include "ui/SmallDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>

namespace {

// Looks for a descendant of type T with the given object name. When none is found it throws an
// Exception naming both the control and the form, so a form without the control fails while
// binding, before any use of a null pointer.
template <typename T>
T* requireChild(QObject* form, const QString& name)
{
    T* child = form->findChild<T*>(name);
    if (!child)
        throw Exception(QStringLiteral("Can not find '") + name + QStringLiteral("' in '") + form->objectName() +
                        QLatin1Char('\''));
    return child;
}

// The program's main window once it is on the screen; none before.
QWidget* mainWindow()
{
    // The first visible QMainWindow wins. A main window that is not yet shown is skipped, so a
    // logon opened during start-up gets no parent.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(window) && window->isVisible())
            return window;
    }
    return nullptr;
}

} // namespace

TDBLogonForm::TDBLogonForm(QWidget* Parent) : QDialog(Parent) {}

TDBLogonForm::~TDBLogonForm() = default;

void TDBLogonForm::SetConnection(dac::Connection* Connection)
{
    this->Connection = Connection;
    InitForConnection();
}

void TDBLogonForm::BindControls()
{
    // Binding happens once, with btnConnect as the marker. Repeated SetMode calls neither look the
    // controls up again nor connect the click slots a second time, which would run DoConnect twice
    // per click.
    if (btnConnect)
        return;
    lblConnect = requireChild<QLabel>(this, QStringLiteral("lblConnect"));
    btnConnect = requireChild<QPushButton>(this, QStringLiteral("btnConnect"));
    btnHelp = requireChild<QPushButton>(this, QStringLiteral("btnHelp"));
    connect(btnConnect, &QPushButton::clicked, this, &TDBLogonForm::btnConnectClick);
    connect(btnHelp, &QPushButton::clicked, this, &TDBLogonForm::btnHelpClick);
}

void TDBLogonForm::SetMode(TLogonFormMode Mode)
{
    // Every branch below and the status line use the bound controls, so binding must come first.
    BindControls();
    this->Mode = Mode;
    switch (Mode) {
    case TLogonFormMode::Test: btnConnect->setMinimumWidth(btnConnect->sizeHint().width() + 16); break;
    case TLogonFormMode::Logon: setWindowTitle(QStringLiteral("Logon - Vantrel")); break;
    case TLogonFormMode::NoConnectControls:
        btnConnect->hide();
        btnHelp->hide();
        lblConnect->hide();
        break;
    case TLogonFormMode::Plain: break;
    }
    // Test mode starts with an empty status line; every other mode shows "Not Connected."
    SetStatus(Mode == TLogonFormMode::Test ? QString() : QStringLiteral("Not Connected."));
    btnConnect->setText(Mode == TLogonFormMode::Test ? QStringLiteral("Test Connection") : QStringLiteral("Connect"));
}

void TDBLogonForm::SetStatus(const QString& Text, const QString& Color)
{
    lblConnect->setText(Text);
    // An empty Color clears the style sheet and restores the label's default colour; "red" gives
    // "color: red;".
    lblConnect->setStyleSheet(Color.isEmpty() ? QString() : QStringLiteral("color: %1;").arg(Color));
    // Paints now rather than on the next event loop pass, so "Connecting ..." is on screen before
    // the blocking connect starts.
    lblConnect->repaint();
}

void TDBLogonForm::ShowLogon()
{
    // Over the main window, so that it is centred on it and stays above it.
    if (!parentWidget()) {
        // The current window flags are passed so that the form stays a top-level dialog; setParent
        // without flags would make it a child widget inside the main window.
        if (QWidget* owner = mainWindow())
            setParent(owner, windowFlags());
    }
    // A dialog already on screen is only raised, not run again, which avoids a nested modal loop.
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    prompts().exec(*this);
}

void TDBLogonForm::InitRecentLogons()
{
    // The first call finds the combo and connects it; later calls only refill the list.
    if (!cbbRecentDatabases) {
        cbbRecentDatabases = requireChild<QComboBox>(this, QStringLiteral("cbbRecentDatabases"));
        // The user's choice only: filling the list in code loads nothing.
        connect(cbbRecentDatabases, &QComboBox::activated, this, &TDBLogonForm::RecentLogonSelect);
    }
    // The prefix picks the list, so with two logons the source and the destination keep separate
    // recent lists.
    LogonOption->OpenRecentList(GetRecentListPrefix());
    QStringList names;
    LogonOption->ListRecent(names);
    cbbRecentDatabases->clear();
    cbbRecentDatabases->addItems(names);
    FitComboDropDownWidth(cbbRecentDatabases);
    // The first name is selected and loaded into the form; an empty list leaves the form as it is.
    if (!names.isEmpty()) {
        cbbRecentDatabases->setCurrentIndex(0);
        LogonOption->LoadRecent(names.first());
        OptionToForm();
    }
}

QString TDBLogonForm::GetRecentListPrefix() const
{
    if (!TDBGlobalStore::IsDualLogon())
        return {};
    const TDBObjectFactory* source = TDBGlobalStore::SourceDBFactory;
    // The form whose connection is the source factory's gets "Source"; any other form, and every
    // form when there is no source factory, gets "Dest".
    return source && source->GetConnection() == Connection ? QStringLiteral("Source") : QStringLiteral("Dest");
}

void TDBLogonForm::RecentLogonSelect()
{
    LogonOption->LoadRecent(cbbRecentDatabases->currentText());
    OptionToForm();
}

void TDBLogonForm::btnConnectClick()
{
    // DoConnect rethrows on failure, so accept is reached only after a successful connect, and
    // only in Logon mode; Test mode keeps the dialog open.
    DoConnect();
    if (Mode == TLogonFormMode::Logon && Connection->isConnected())
        accept();
}

void TDBLogonForm::DoConnect()
{
    // Validate shows its own message; returning here leaves the status line unchanged.
    if (!Validate())
        return;
    DoBeforeConnect();
    SetStatus(QStringLiteral("Connecting ..."));
    setCursor(Qt::WaitCursor);
    try {
        // DoConnecting runs inside the try, so its errors get the same status, hint and tunnel
        // handling as a failed open.
        DoConnecting();
        ConnectAndRemember();
    } catch (const std::exception& e) {
        unsetCursor();
        if (SSHConnection && !Connection->isConnected())
            SSHConnection->Close(); // no tunnel stays listening for a logon that failed
        SetStatus(QStringLiteral("Cannot Connect."), QStringLiteral("red"));
        const QString message = exceptionMessage(e) + GetConnectFailHint(e);
        // A DatabaseError is raised again as a DatabaseError with its code kept, so callers can
        // still check the code; any other error becomes a plain Exception carrying the same text.
        if (const auto* database = dynamic_cast<const dac::DatabaseError*>(&e))
            throw dac::DatabaseError(message, database->code());
        throw Exception(message);
    }
    unsetCursor();
    SetStatus(Mode == TLogonFormMode::Test ? QStringLiteral("Successful!") : QStringLiteral("Connected."),
              QStringLiteral("green"));
}

void TDBLogonForm::ConnectAndRemember()
{
    // The form's values go into the option first, so that what the user typed is applied to the
    // connection and the tunnel.
    FormToOption();
    LogonOption->ApplyToLogon(*Connection, *SSHConnection);
    ConnectCore();
    // When open returns without a connection, nothing is remembered or logged.
    if (!Connection->isConnected())
        return;
    // The logon worked; failing to remember it is no failed logon.
    try {
        LogonOption->AddToRecent(LogonOption->GetDescription(*Connection));
    } catch (const std::exception& e) {
        TLog::GetGlobalLogger()->Error(QStringLiteral("The logon could not be added to the recent logons: ") +
                                       exceptionMessage(e));
    }
    // The summary is logged whether or not adding to the recent list worked.
    TLog::GetGlobalLogger()->Debug(LogonOption->GetSummary());
}

void TDBLogonForm::ConnectCore()
{
    // The tunnel is opened before the connection, so it is already up when open runs.
    if (LogonOption->UseSSH)
        LogonOption->OpenSSHTunnel(*Connection, *SSHConnection);
    Connection->open();
}

QString TDBLogonForm::GetConnectFailHint(const std::exception&) const
{
    // The base adds no hint; a subclass can override this to add text for a failed connect.
    return {};
}

void TDBLogonForm::btnHelpClick()
{
    // The lowercased provider name picks the help page; with no connection a fixed name is used.
    // For example "SQL Server" becomes "sql server", is mapped to "mssql", and gives
    // "/database/mssql_logon.html".
    QString provider = Connection ? Connection->providerName().toLower() : QStringLiteral("oracle");
    if (provider == QLatin1String("sql server"))
        provider = QStringLiteral("mssql");
    OpenWebPage(product::makerUrl(QStringLiteral("/database/") + provider + QStringLiteral("_logon.html")));
}
