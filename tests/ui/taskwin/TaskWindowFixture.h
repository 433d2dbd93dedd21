// A test fixture for the export, import and merge windows on the embedded engine.
#pragma once

#include "tests/support/FakePrompts.h"
#include "tests/support/SqliteFixtures.h"
#include "tests/support/UserFolder.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class TSkelmar;
class QComboBox;

// The export, import and merge windows on the embedded engine: a temporary per-user folder and
// database, an application object logged on (schema MAIN), the real save window, and prompts that
// the test answers.
//
// Tables: PHOTOS (ID, NAME, EXT, PIC BLOB) with five rows, FILES (ID, NAME, EXT, FOLDER, CONTENT
// BLOB) empty, NOTES (ID, BODY CLOB). The SQL function slow_key(x) gives x back and moves the test clock by 400 ms, so
// that a run reading rows through it lets window messages through after a few rows.
class TaskWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void runSql(const QString& sql) { runSqliteScript(database, sql); }
    QString scalar(const QString& sql);
    QString path(const QString& name) const { return dir.filePath(name); }
    // The relative names of the files below folder, sorted.
    static QStringList filesBelow(const QString& folder);
    // Answers the next save window with file and its OK button.
    void answerSaveWindow(const QString& file);
    // The text of the items of a list.
    static QStringList items(const QComboBox* list);

    TemporaryUserFolder user;
    QTemporaryDir dir;
    QString database;
    std::unique_ptr<EmbeddedEngineVariable> engine;
    FakePrompts prompts;
    TSkelmar* app = nullptr;
};
