// The frame of the drawing-set settings that picks the layers and blocks of the model
// whose parts lists are written separately. The tree mirrors the nesting of furniture
// blocks, layers and (by the maker's switch) draft blocks; what the user leaves
// unchecked is folded into the nearest checked block above it, or into the whole
// model, when the list of blocks is handed over.
#pragma once

#include "widgets/Form.h"

#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class T3DObjectList;
class TBlockModel;
class TBlockModelList;
class TCrDrawingParSpecif;
class TDrawingMaker;
class TObject3D;

class TFrameBlockSpecific : public TFrame {
  Q_OBJECT

public:
  explicit TFrameBlockSpecific(QWidget* Parent = nullptr);
  ~TFrameBlockSpecific() override;

  // The specification options Load and Save work on; must outlive the frame's use.
  void SetSpecif(TCrDrawingParSpecif* Specif) { FSpecif = Specif; }
  // RootName names the whole model: the article's name, or the project's order name
  // without an article. DraftBlockIsBlock is the maker's switch for draft blocks.
  void AddModel(const T3DObjectList& Model, const std::string& RootName, bool DraftBlockIsBlock);
  // The maker's model under its article's name (the project's order name without an
  // article), draft blocks as the maker's switch says.
  void AddModel(TDrawingMaker& Maker);
  void Load();
  void Save();
  void SelectAll(bool Checked);
  // Hands every block over to ModelList (which is cleared first), the root first, the
  // objects of unchecked blocks moved up and repeated captions numbered; then Save.
  void FillModelList(TBlockModelList& ModelList);

  // The blocks as the tree holds them, the root first; for the tests.
  const std::vector<std::unique_ptr<TBlockModel>>& Blocks() const { return FModelList; }
  QTreeWidgetItem* NodeOf(const TBlockModel* Block) const;

  QCheckBox* CheckBoxModelBlock = nullptr;
  QCheckBox* CheckBoxHierarchyBlock = nullptr;
  QLabel* LabelSeparator = nullptr;
  QLineEdit* eSeparator = nullptr;
  QPushButton* ButtonSelectAll = nullptr;
  QPushButton* ButtonClearAll = nullptr;
  QTreeWidget* VTBlockModel = nullptr;

private:
  struct TNode {
    QTreeWidgetItem* Item = nullptr;
    TBlockModel* Block = nullptr;
  };
  void EnableControls();
  // The tree emptied and the list holding only the root.
  TBlockModel& Start(const std::string& RootName);
  void Walk(const T3DObjectList& List, TBlockModel& Block, QTreeWidgetItem* ParentItem, bool DraftBlockIsBlock);
  TBlockModel& NewBlock(const TObject3D& Obj, TBlockModel* Parent, QTreeWidgetItem* ParentItem);
  void NodeChanged(QTreeWidgetItem* Item);

  TCrDrawingParSpecif* FSpecif = nullptr;
  std::vector<std::unique_ptr<TBlockModel>> FModelList;
  std::vector<TNode> FNodes; // parents before their children
};
