// A tree view with bold items, a sort that also sorts every subtree, and the whole tree
// read from and written to an indented text list (one line per item, depth first, the
// level as leading spaces or tabs).
#pragma once

#include "platform/Exception.h"

#include <QTreeWidget>

#include <functional>
#include <string>
#include <vector>

// "Неверный уровень TreeNode", and files that cannot be read or written.
KD_DECLARE_EXCEPTION(ETreeViewError, Exception);

enum class TSortType { stNone, stData, stText, stBoth };

class THETreeView : public QTreeWidget {
  Q_OBJECT
public:
  // Negative, zero or positive, as the first item sorts before, with or after the second.
  using TCompareProc = std::function<int(QTreeWidgetItem* A, QTreeWidgetItem* B, int Data)>;
  using TCompareEvent = std::function<int(QTreeWidgetItem* A, QTreeWidgetItem* B)>;

  explicit THETreeView(QWidget* parent = nullptr);

  void SetItemBold(QTreeWidgetItem* Node, bool Value);
  bool IsItemBold(QTreeWidgetItem* Node) const;

  TSortType SortType() const { return FSortType; }
  void SetSortType(TSortType Value);
  TCompareEvent OnCompare;

  // Sorts by the items' texts, locale-aware.
  bool AlphaSort();
  // Sorts the top level and then the children of every item; a null Proc compares texts.
  bool CustomSort(const TCompareProc& Proc, int Data);

  void SetItemList(const std::vector<std::string>& List);
  std::vector<std::string> GetItemList() const;
  void LoadFromFile(const std::string& FileName);
  void SaveToFile(const std::string& FileName) const;

  // The level of an item: 0 for a root item.
  static int Level(const QTreeWidgetItem* Node);

private:
  TSortType FSortType = TSortType::stNone;
};
