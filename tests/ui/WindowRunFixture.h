#pragma once

#include "tests/support/SqliteFixtures.h"
#include "tests/support/FakePrompts.h"
#include "tests/support/UserFolder.h"
#include "ui/ChildWindows.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class TMainForm;
class TOracleLogonForm;
class TSkelmar;

// A stand-in SQL window: records what the main window asks of it, and whether the connection
// was still open when it went.
class RecordingSqlWindow : public TSqlWindow {
public:
    explicit RecordingSqlWindow(QWidget* parent);
    ~RecordingSqlWindow() override;
    void SetSQLText(const QString& Text) override { sql = Text; }
    void actRunSqlExecute() override { ++runs; }

    QString sql;
    int runs = 0;
    // Filled by every stand-in window when it is destroyed.
    static QList<bool> connectedAtDestruction;
};

// A stand-in task window: records its set-up calls.
class RecordingTaskWindow : public TTaskWindow {
public:
    RecordingTaskWindow(const QString& kind, QWidget* parent) : TTaskWindow(parent) { calls << kind; }
    void InitLists() override { calls << QStringLiteral("InitLists"); }
    void SelectTable(const QString& Schema, const QString& Table) override
    {
        calls << QStringLiteral("SelectTable(%1,%2)").arg(Schema, Table);
    }
    void LoadTask(const QString& FileName) override { calls << QStringLiteral("LoadTask(%1)").arg(FileName); }

    static QStringList calls;
};

// A window run on the embedded engine: a temporary per-user folder and database (tables DOCS,
// "A[1]", "A&B", "<b>x</b>", view DOC_NAMES), the real logon dialog, an application object,
// stand-in SQL and task windows, and prompts that the test answers.
class WindowRunTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The main window (made on first use).
    TMainForm& mainForm();
    // Logs on through the main window's "Log On", answering the logon dialog.
    void logOn();
    void runSql(const QString& sql);

    TemporaryUserFolder user;
    QTemporaryDir dir;
    QString database;
    std::unique_ptr<EmbeddedEngineVariable> engine;
    FakePrompts prompts;
    TSkelmar* app = nullptr;
    std::unique_ptr<TMainForm> form;
};
