// Tree views of a price base: groups and records alone, or with accompanying items. A
// view fills the tree it is given; node data point at the base's objects (NodeData) and
// node pictures index the caller's image list (NodePicture): root -1, group 0, record 2,
// accompanying material 3, accompanying operation 5, both ends of a loop 9.
#pragma once

#include <QIcon>
#include <QList>
#include <QString>

class QTreeWidget;
class QTreeWidgetItem;
class TBaza;
class TElGruppa;

TElGruppa* NodeData(const QTreeWidgetItem* Node);
int NodePicture(const QTreeWidgetItem* Node);
// The node's text after the texts of its ancestors, each followed by "/".
QString DaiPutUzla(const QTreeWidgetItem* Node);

// The plain view: groups, and with NadoAll their records; sorted by text.
void DrawTree(TBaza& Baza, QTreeWidget& Tree, bool NadoAll, const QList<QIcon>& Images = {});
// The accompanying items by name, without loop finding: an item already on its branch
// is marked and not descended into. Answers True.
bool DrawTreeBM50(TBaza& Baza, QTreeWidget& Tree, const QList<QIcon>& Images = {});
// The accompanying items by their links, stopping at the first loop: False then, the
// tree fully expanded and the repeated node selected.
bool DrawTreeBM(TBaza& Baza, QTreeWidget& Tree, const QList<QIcon>& Images = {});
// As DrawTreeBM without the groups' own lists, marking every loop and going on: False
// when it marked one, True otherwise (also for groups without elements).
bool DrawTreeBM1(TBaza& Baza, QTreeWidget& Tree, const QList<QIcon>& Images = {});
