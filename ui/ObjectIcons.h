#pragma once

#include <QIcon>

// The pictures of the object tree's nodes.
enum class TObjectIcon { Database, Tables, Views, Table, View };

QIcon ObjectIcon(TObjectIcon Kind);
