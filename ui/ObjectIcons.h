#pragma once

#include <QIcon>

// The pictures of the object tree's nodes, and the program's icon.
enum class TObjectIcon { Database, Tables, Views, Table, View };

QIcon ObjectIcon(TObjectIcon Kind);

// The program's own icon: a "V" on a rounded square, drawn at each size asked for.
QIcon ApplicationIcon();
