// The new-table flow and the table-structure view.
#include "ui/NewTableCreator.h"

#include "app/Prompts.h"
#include "db/DBDictionary.h"
#include "db/DBObjectFactory.h"
#include "db/TableCreator.h"
#include "db/TableInfo.h"
#include "ui/CreateTableDlg.h"
#include "ui/DBObjectView.h"

// The command owns its designer dialog from the start. SetDictionary, SetHelper and SetCreator
// must run before Execute, because Execute reads through all three pointers.
TCreateTableCommand::TCreateTableCommand() : Dialog(std::make_unique<TCreateTableDlg>()) {}

TCreateTableCommand::~TCreateTableCommand() = default;

// The creator is remembered here and handed on to the dialog. Neither of them owns it.
void TCreateTableCommand::SetCreator(TTableCreator* Creator)
{
    this->Creator = Creator;
    Dialog->SetCreator(Creator);
}

QString TCreateTableCommand::GetTableName() const
{
    return Dialog->GetTableName();
}

// The dialog is filled from the dictionary's schemas, the helper's initial name and FieldList,
// then shown modally. The result is the dialog's Created flag once it has closed.
bool TCreateTableCommand::Execute()
{
    Dialog->LoadSchemas(*Dictionary);
    Dialog->SetTableName(TableHelper->TableName);
    Dialog->SetFieldList(&FieldList);
    Dialog->LoadFieldList();
    prompts().exec(*Dialog);
    return Dialog->Created;
}

QString TableCreatorMissingText(const QString& DBType)
{
    return QStringLiteral("Create Table is not supported for ") + DBType + QLatin1Char('.');
}

// When the factory makes no creator for the database type, only the message is shown. Otherwise
// the factory's SQL executor is wired into the creator before the designer sees it.
bool TNewTableCreator::Execute()
{
    std::unique_ptr<TTableCreator> creator = TDBObjectFactory::CreateTableCreator(DBObjectFactory->GetDBType());
    if (!creator) {
        prompts().information(TableCreatorMissingText(DBObjectFactory->GetDBType()));
        return false;
    }
    auto command = std::make_unique<TCreateTableCommand>();
    auto tableHelper = std::make_unique<TTableCreateHelper>();
    command->SetDictionary(DBObjectFactory->GetDictionary());
    command->SetHelper(tableHelper.get());
    SqlExecutor = DBObjectFactory->GetSqlExecutor();
    creator->SetSqlExecutor(SqlExecutor);
    command->SetCreator(creator.get());
    // The designer starts with an empty table name.
    tableHelper->TableName.clear();
    const bool result = command->Execute();
    // This is read while the command, and so its dialog, still exists.
    TableName = command->GetTableName();
    // The designer still refers to the creator: it goes first only once the designer is closed.
    command.reset();
    tableHelper.reset();
    creator.reset();
    return result;
}

// The table info is fetched before the creator check, so the dictionary is queried even when no
// designer can be shown.
void ShowTableStructure(TDBObjectFactory& Factory, const QString& Schema, const QString& Table)
{
    TDBDictionary* dictionary = Factory.GetDictionary();
    const std::unique_ptr<TTableInfo> info = dictionary->GetTableInfo(Schema, Table);
    const std::unique_ptr<TTableCreator> creator = TDBObjectFactory::CreateTableCreator(Factory.GetDBType());
    if (!creator) {
        prompts().information(TableCreatorMissingText(Factory.GetDBType()));
        return;
    }
    TCreateTableDlg dialog;
    dialog.SetReadOnly();
    dialog.SetCreator(creator.get());
    dialog.LoadSchemas(*dictionary);
    dialog.LoadTableInfo(*info);
    prompts().exec(dialog);
    dialog.ResetView();
}

// Each call of the new-table command builds a fresh flow on the factory it is given, and the
// flow's result is dropped. The structure command is ShowTableStructure itself.
void InstallTableDesigner()
{
    TDBObjectView::SetTableDesigner(
        [](TDBObjectFactory& Factory) {
            TNewTableCreator flow;
            flow.DBObjectFactory = &Factory;
            flow.Execute();
        },
        ShowTableStructure);
}

// Null for both takes the two commands away again.
void RemoveTableDesigner()
{
    TDBObjectView::SetTableDesigner(nullptr, nullptr);
}
