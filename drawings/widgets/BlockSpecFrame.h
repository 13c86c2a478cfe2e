// The frame of the drawing-set settings that picks the layers and blocks of the model
// whose parts lists are written separately. The tree mirrors the nesting of furniture
// blocks, layers and (by the maker's switch) draft blocks; what the user leaves
// unchecked is folded into the nearest checked block above it, or into the whole
// model, when the list of blocks is handed over.
#pragma once

#include "kernel3d/List3D.h"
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
class TCrDrawingParSpecif;
class TObject3D;

// One block of the block-wise parts lists: the model objects it gathers (not owned),
// its place in the nesting and its overall size.
class TBlockSpecModel {
public:
  TBlockSpecModel(std::string Name, TBlockSpecModel* Parent) : Name(std::move(Name)), Parent(Parent) {}

  TList3D Model;
  std::string Name;
  bool Visible = true; // chosen
  TBlockSpecModel* Parent = nullptr;
  std::string Separator = "_";

  const std::string& BlockSize() const { return FBlockSize; }
  void SetBlockSize(double X, double Y, double Z);
  void Add(TObject3D* Obj) { Model.Add(Obj); }
  // Every object of Block.
  void Add(const TBlockSpecModel& Block);
  // The names from the outermost block down to this one, joined by SeparatorBlocks.
  std::string Caption(const std::string& SeparatorBlocks);

private:
  std::string FBlockSize;
};

using TBlockSpecModelList = std::vector<std::unique_ptr<TBlockSpecModel>>;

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
  void Load();
  void Save();
  void SelectAll(bool Checked);
  // Hands every block over to ModelList (which is cleared first), the root first, the
  // objects of unchecked blocks moved up and repeated captions numbered; then Save.
  void FillModelList(TBlockSpecModelList& ModelList);

  // The blocks as the tree holds them, the root first; for the tests.
  const TBlockSpecModelList& Blocks() const { return FModelList; }
  QTreeWidgetItem* NodeOf(const TBlockSpecModel* Block) const;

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
    TBlockSpecModel* Block = nullptr;
  };
  void EnableControls();
  void Walk(const T3DObjectList& List, TBlockSpecModel& Block, QTreeWidgetItem* ParentItem, bool DraftBlockIsBlock);
  TBlockSpecModel& NewBlock(const TObject3D& Obj, TBlockSpecModel* Parent, QTreeWidgetItem* ParentItem);
  void NodeChanged(QTreeWidgetItem* Item);
  std::string SeparatorText() const;

  TCrDrawingParSpecif* FSpecif = nullptr;
  TBlockSpecModelList FModelList;
  std::vector<TNode> FNodes; // parents before their children
};
