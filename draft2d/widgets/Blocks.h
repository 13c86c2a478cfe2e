// The tool window that lists the blocks or assemblies of the current view to select
// them or mark them for breaking up.
#pragma once

#include "draft2d/base/EditorContext.h"
#include "draft2d/editor/BlockEdits.h"
#include "widgets/Form.h"

#include <vector>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class T2DEditor;
class TElement;
class TOblBufer;

// Shows the blocks window in mode Kind, made on first use.
void ShowFormBlock(T2DEditor& Editor, int Kind, QWidget* MainForm);
class TFormBlock;
// The editor's blocks window; null before it was first shown.
TFormBlock* FormBlockOf(T2DEditor& Editor);

class TFormBlock : public TForm, public TEditorSlot {
  Q_OBJECT

public:
  TFormBlock(T2DEditor& Editor, int Kind, QWidget* Owner);
  ~TFormBlock() override;

  // Node images: -1 a layer, 0 plain, 1 selected, 2 marked for breaking up.
  static int Image(const QTreeWidgetItem* Node);
  static TElement* ElementOf(const QTreeWidgetItem* Node);

  void Init(int Kind);
  void FillTree();
  // Selects the node of the element the last pick found.
  void FindEl();
  // The double click (and Enter) on the current node.
  void TreeElDblClick();
  void TreeElChange();

  QTreeWidget* TreeEl = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  int Comand = 0;
  int kto = 15;
  bool Dbl = false;
  int IndexJrk = -1;

protected:
  void closeEvent(QCloseEvent* Event) override;
  void changeEvent(QEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void FormClose(bool Ok);
  void Highlight(QTreeWidgetItem* Node, bool On);
  QTreeWidgetItem* NodeAt(int Absolute) const;
  std::vector<QTreeWidgetItem*> AllNodes() const;

  T2DEditor& FEditor;
  bool FClosedOk = false;
};
