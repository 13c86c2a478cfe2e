/*
 * Loading and saving both go through the line list: LoadFromFile splits a file for SetItemList,
 * and SaveToFile writes what GetItemList collects. Sorting goes through CustomSort, which detaches
 * siblings, orders them and puts them back, one level after another. SetItemList sets the sort
 * type aside while it builds and reapplies it at the end. A bad level or a failed file operation
 * is reported as ETreeViewError.
 */
#include "app/HETreeView.h"

#include "persistence/ReplaceFile.h"
#include "services/Localization.h"

#include <QFile>

#include <algorithm>
#include <cstring>

namespace {

// Ends the list only when it is a line's sole character; within a longer line it is ordinary text.
constexpr char EndOfList = 26;

[[noreturn]] void BadLevel()
{
  throw ETreeViewError(TranslateText("Неверный уровень TreeNode"));
}

QString ToQ(const std::string& Text)
{
  return QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
}

void SortChildren(QList<QTreeWidgetItem*>& Items, const THETreeView::TCompareProc& Proc, int Data)
{
  // Stable, so items that compare equal keep their previous order.
  std::stable_sort(Items.begin(), Items.end(), [&](QTreeWidgetItem* a, QTreeWidgetItem* b) {
    if (Proc)
      return Proc(a, b, Data) < 0;
    return QString::localeAwareCompare(a->text(0), b->text(0)) < 0;
  });
}

void AppendList(const QTreeWidgetItem* Node, int Level, std::vector<std::string>& List)
{
  List.push_back(std::string(static_cast<size_t>(Level), ' ') + Node->text(0).toStdString());
  for (int i = 0; i < Node->childCount(); ++i)
    AppendList(Node->child(i), Level + 1, List);
}

void SortBelow(QTreeWidgetItem* Node, const THETreeView::TCompareProc& Proc, int Data)
{
  if (Node->childCount() > 0) {
    // The items are out of the tree while they are compared, so Proc cannot use their parent() to
    // tell where they belong.
    QList<QTreeWidgetItem*> children = Node->takeChildren();
    SortChildren(children, Proc, Data);
    Node->addChildren(children);
  }
  for (int i = 0; i < Node->childCount(); ++i)
    SortBelow(Node->child(i), Proc, Data);
}

} // namespace

THETreeView::THETreeView(QWidget* parent) : QTreeWidget(parent)
{
  setHeaderHidden(true);
  setColumnCount(1);
}

void THETreeView::SetItemBold(QTreeWidgetItem* Node, bool Value)
{
  if (!Node)
    return;
  QFont font = Node->font(0);
  font.setBold(Value);
  Node->setFont(0, font);
}

bool THETreeView::IsItemBold(QTreeWidgetItem* Node) const
{
  return Node && Node->font(0).bold();
}

void THETreeView::SetSortType(TSortType Value)
{
  if (Value == FSortType)
    return;
  FSortType = Value;
  const bool byText = Value == TSortType::stText || Value == TSortType::stBoth;
  const bool byData = (Value == TSortType::stData || Value == TSortType::stBoth) && OnCompare;
  if (byText || byData)
    AlphaSort();
}

bool THETreeView::AlphaSort()
{
  return CustomSort(nullptr, 0);
}

bool THETreeView::CustomSort(const TCompareProc& Proc, int Data)
{
  QList<QTreeWidgetItem*> roots;
  // Taking index 0 each time keeps the current order, which the stable sort relies on for ties.
  while (topLevelItemCount() > 0)
    roots.append(takeTopLevelItem(0));
  SortChildren(roots, Proc, Data);
  addTopLevelItems(roots);
  for (QTreeWidgetItem* root : roots)
    SortBelow(root, Proc, Data);
  return true;
}

int THETreeView::Level(const QTreeWidgetItem* Node)
{
  int level = 0;
  for (const QTreeWidgetItem* p = Node ? Node->parent() : nullptr; p; p = p->parent())
    ++level;
  return level;
}

void THETreeView::SetItemList(const std::vector<std::string>& List)
{
  // Deletes the old items, so pointers to them held elsewhere become invalid.
  clear();
  const TSortType kept = FSortType;
  FSortType = TSortType::stNone;
  // Runs on a throw from BadLevel too. With FSortType at stNone, SetSortType sees a change and
  // sorts again, unless the kept type is stNone itself.
  struct TRestore {
    THETreeView* View;
    TSortType Kept;
    ~TRestore() { View->SetSortType(Kept); }
  } restore{this, kept};

  // Parent is the previous item; climbing from it finds the parent of a shallower one.
  QTreeWidgetItem* parent = nullptr;
  int previousLevel = 0;
  for (const std::string& line : List) {
    if (line.size() == 1 && line[0] == EndOfList)
      break;
    const size_t indent = line.find_first_not_of(" \t");
    // A tab counts as one level, like a space. A line of blanks only becomes an item with empty
    // text at the level of its length.
    const int level = static_cast<int>(indent == std::string::npos ? line.size() : indent);
    const std::string text = indent == std::string::npos ? std::string() : line.substr(indent);
    if (level > previousLevel || !parent) {
      // A line may go only one level deeper than the one before: level 2 straight after level 0
      // throws.
      if (level - previousLevel > 1)
        BadLevel();
    } else {
      // From level 2 to level 1 takes two steps: to the previous item's parent, then to its
      // grandparent, which receives the new item. A sibling takes one step, and a return to level
      // 0 ends at null, making a root item.
      for (int steps = previousLevel - level + 1; steps > 0; --steps) {
        if (!parent)
          BadLevel();
        parent = parent->parent();
      }
    }
    auto* item = new QTreeWidgetItem(QStringList{ToQ(text)});
    if (parent)
      parent->addChild(item);
    else
      addTopLevelItem(item);
    parent = item;
    previousLevel = level;
  }
}

std::vector<std::string> THETreeView::GetItemList() const
{
  std::vector<std::string> list;
  for (int i = 0; i < topLevelItemCount(); ++i)
    AppendList(topLevelItem(i), 0, list);
  return list;
}

void THETreeView::LoadFromFile(const std::string& FileName)
{
  QFile file(ToQ(FileName));
  if (!file.open(QIODevice::ReadOnly))
    throw ETreeViewError(TranslateFmt("Не удалось открыть файл %s", FileName));
  const QByteArray bytes = file.readAll();
  std::vector<std::string> lines;
  std::string all(bytes.constData(), static_cast<size_t>(bytes.size()));
  size_t start = 0;
  // A newline at the end of the file adds no empty last line, while an empty line in the middle is
  // kept.
  while (start < all.size()) {
    size_t end = all.find('\n', start);
    if (end == std::string::npos)
      end = all.size();
    std::string line = all.substr(start, end - start);
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  setUpdatesEnabled(false);
  // Turns repainting back on even when SetItemList throws.
  struct TEnable {
    QWidget* W;
    ~TEnable() { W->setUpdatesEnabled(true); }
  } enable{this};
  SetItemList(lines);
}

void THETreeView::SaveToFile(const std::string& FileName) const
{
  std::string text;
  // Levels are written as spaces, so a file indented with tabs comes back with spaces.
  for (const std::string& line : GetItemList())
    text += line + "\n";
  const int error = WriteFileReplacing(FileName, [&](std::FILE* File) {
    return std::fwrite(text.data(), 1, text.size(), File) == text.size();
  });
  if (error != 0)
    throw ETreeViewError(TranslateFmt("Не удалось записать файл %s: %s", {FileName, std::string(std::strerror(error))}));
}
