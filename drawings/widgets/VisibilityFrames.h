// The two visibility frames of the drawing-set settings: which fastener holes get
// dimensions in part drawings and which edge-band materials get marks. Both show a
// check-box tree of the model's names and a list of exclusion masks; saving records in
// the filter only what the user changed against the state the tree started from, so a
// name that a mask hides and the user checks again stays shown.
#pragma once

#include "widgets/Form.h"

#include <string>
#include <vector>

class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TButtList;
class TCreateDrawingsParamsObjFilter;
struct TFastHole;
class TFastHoles;
class TFastenerList;

// The "exclude by mask" group both frames share. Masks are compared without regard to
// case; Changed fires whenever the list gained or replaced a mask, so that the owner
// applies them (removing one never re-checks anything, so it fires nothing).
class TMaskEditor : public QWidget {
  Q_OBJECT

public:
  explicit TMaskEditor(QWidget* Parent = nullptr);

  void SetMasks(const std::vector<std::string>& Masks);
  std::vector<std::string> Masks() const;
  // Whether Name matches some mask (both in lower case, "*" and "?" wildcards).
  bool Matches(const std::string& Name) const;

  // The user's steps, as the buttons and keys do them.
  void AddClicked();
  void MaskClicked(int Row);
  void EnterPressed();
  void DeleteClicked();
  // The row whose mask is in the edit for replacing; -1 for none.
  int EditedItem() const { return FEditedItem; }

  QGroupBox* Group = nullptr;
  QListWidget* ListBoxMask = nullptr;
  QLineEdit* EditMask = nullptr;
  QPushButton* ButtonAdd = nullptr;
  QPushButton* ButtonDelete = nullptr;

signals:
  void Changed();

private:
  int FEditedItem = -1;
};

// The fastener holes that get dimensions: a fastener per root node, its hole sizes
// below it. The tree's items refer to the fastener list's entries, which must outlive
// the frame's use.
class TFrameFastHolesVisible : public TFrame {
  Q_OBJECT

public:
  explicit TFrameFastHolesVisible(QWidget* Parent = nullptr);

  void AddFasteners(const TFastenerList& Fasteners, const TCreateDrawingsParamsObjFilter& FastFilter);
  void SaveFasteners(const TFastenerList& Fasteners, TCreateDrawingsParamsObjFilter& FastFilter) const;
  // Unchecks every hole whose full name a mask matches.
  void ApplyMasks();

  QGroupBox* Group = nullptr;
  QTreeWidget* VTFastTree = nullptr;
  TMaskEditor* MaskEditor = nullptr;

  void GTTranslate() override;

private:
  struct TFastItem {
    QTreeWidgetItem* Node = nullptr;
    TFastHole* Hole = nullptr;
  };
  std::vector<std::string> FFastNames;
  std::vector<TFastItem> FItems; // the hole nodes
};

// The edge-band materials that get marks: one flat node per display name.
class TFrameButtsVisible : public TFrame {
  Q_OBJECT

public:
  explicit TFrameButtsVisible(QWidget* Parent = nullptr);

  // Both are kept for SaveButts.
  void AddButts(TButtList& AButts, TCreateDrawingsParamsObjFilter& AFastFilter);
  void SaveButts();
  void ApplyMasks();

  QGroupBox* Group = nullptr;
  QTreeWidget* VTFastTree = nullptr;
  TMaskEditor* MaskEditor = nullptr;

private:
  struct TButtItem {
    QTreeWidgetItem* Node = nullptr;
    std::string Name;
    bool Checked = true; // as the tree started
  };
  TButtList* FButts = nullptr;
  TCreateDrawingsParamsObjFilter* FFastFilter = nullptr;
  std::vector<TButtItem> FItems;
};

// The user's change of one name recorded in a filter: a name checked again leaves
// UserUnChecked for UserChecked, an unchecked one the other way round.
void RecordUserCheck(TCreateDrawingsParamsObjFilter& Filter, const std::string& Name, bool Checked);
