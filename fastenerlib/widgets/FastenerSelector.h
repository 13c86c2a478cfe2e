// Library browser: modal dialog for choosing a fastener, fitting, fragment or
// installation scheme, and for managing parametric library groups (create, rename,
// delete, edit, import, export). The fastener library cache is shown on four tabs
// restricted to what the caller can take, with a 3D preview of the selected item if
// wanted. The rest of the program uses it through its class functions.
#pragma once

#include "fastenerlib/FastenerCache.h"
#include "fastenerlib/FastenerSelectorRules.h"
#include "fastenerlib/widgets/ParamFastEditor.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QMenu;
class QPushButton;
class QSplitter;
class QTabBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TControl3D;
class TGLControlGroup;
class TMaterialList;
class TParamFastener;
class TParamFastGroup;

// What the browsers of one program run share: the cache, the preview's switch, the
// path and the tab chosen last. The program keeps one; tests make their own.
class TFastenerSelectorContext {
public:
  TFastenerSelectorContext();
  ~TFastenerSelectorContext();
  TFastenerSelectorContext(const TFastenerSelectorContext&) = delete;
  TFastenerSelectorContext& operator=(const TFastenerSelectorContext&) = delete;

  // The shared cache at the fastener and fragment folders of the settings (none when
  // there is no settings object), reloaded when stale.
  TFastenerCache& SharedCache();
  // The controls' group of the previews; nullptr: the browsers and editors show none.
  TGLControlGroup* GLGroup = nullptr;
  // Opens the model hole editor on a fastener file; true when it saved the file. By
  // default the hole editor, which needs GLGroup; without either it does nothing.
  std::function<bool(const std::string& FileName)> EditFastenerFile;
  // Edits a list of component parts for the group editor; true on OK. By default the
  // component list dialog.
  std::function<bool(std::vector<std::string>& List)> EditFurnList;

  // Told after a group of the parametric library took a new name, once for each path
  // its fasteners were found by before: whoever keeps copies of them (the drawer types
  // of an open library) lets their paths follow. Nothing listens by default.
  std::function<void(const std::string& OldPath, const std::string& NewPath)> GroupRenamed;

  // The group editors' preview camera, kept between editors.
  TFastEditorPreviewState EditorPreview;

  bool PreviewOn = false;
  std::string LastPath;
  TViewGroupType LastTab = vgtParams;

private:
  TSharedFastenerCache FCache;
};

class TFrmFastenerSelector : public QDialog, public IFrmFastenerSelector {
  Q_OBJECT

public:
  TFrmFastenerSelector(TFastenerSelectorContext& Context, TFastenerCache& CacheFastDir, TFastFilter Filter,
                       TParamFastFilter ParamFilter, const std::string& ActiveFile, QWidget* Parent = nullptr);
  ~TFrmFastenerSelector() override;

  // On OK: true, ActiveFile, Code and Param (nullptr for a file; the library's object)
  // of the selection, remembered for the next browser. On cancel: false, ActiveFile empty.
  static bool ChooseFastener(TFastenerSelectorContext& Context, std::string& ActiveFile, std::string& Code,
                             TParamFastener*& Param, TFastFilter Filter, TParamFastFilter ParamFilter,
                             TMaterialList* MtList);
  static bool ChooseFastener(TFastenerSelectorContext& Context, std::string& ActiveFile, TParamFastener*& Param,
                             TFastFilter Filter, TParamFastFilter ParamFilter, TMaterialList* MtList);
  static bool ChooseFastenerFile(TFastenerSelectorContext& Context, std::string& ActiveFile, std::string& Code,
                                 TFastFilter Filter, TMaterialList* MtList);
  // The chosen parametric fastener (the library's), nullptr on cancel.
  static TParamFastener* ChooseParamFastener(TFastenerSelectorContext& Context, std::string& ActiveFastener,
                                             TParamFastFilter Filter);
  static TParamFastener* ChooseParamFastener(TFastenerSelectorContext& Context, TParamFastFilter Filter);
  static TParamFastener* FindFastener(TFastenerSelectorContext& Context, const std::string& FastPath);

  // A nested browser on this browser's cache.
  bool SelectFastener(std::string& ActiveFile, std::string& Code, TParamFastener*& Param, TFastFilter Filter,
                      TParamFastFilter ParamFilter, TMaterialList* MtList) override;

  TFastenerCache& Cache() const { return *FCacheFastDir; }
  TViewGroupType ActiveGroupType() const { return FActiveGroupType; }
  bool TabVisible(TViewGroupType Tab) const { return FTabVisible[Tab]; }
  const std::string& ActiveFile() const { return FActiveFile; }
  const std::string& Code() const { return FCode; }
  TParamFastener* ParamFastener() const { return FParamFastener; }
  TFastFilter Filter() const { return FFilter; }
  QTreeWidget* Tree() const { return FTree; }
  QPushButton* OkButton() const { return FOk; }
  // The node of a tree item.
  static TCacheFast* NodeOf(const QTreeWidgetItem* Item);
  // The first item whose node has the path (any depth, expanding on the way); null
  // when there is none.
  QTreeWidgetItem* FindItem(const std::string& Path);
  // The "Создать" items shown now, by kind.
  std::vector<TParamFastType> VisibleNewGroupKinds() const;
  QAction* ParamsAction() const { return FParamsAction; }
  QAction* RenameAction() const { return FRenameAction; }
  QAction* DeleteAction() const { return FDeleteAction; }
  QAction* ImportAction() const { return FImportAction; }
  QAction* ExportAction() const { return FExportAction; }
  QAction* CreateAction() const { return FCreateAction; }

  bool PreviewVisible() const { return FPreview != nullptr; }
  void SetPreviewVisible(bool Value);
  TControl3D* Preview() const { return FPreview; }
  void SetMtList(TMaterialList* List);

  // Makes a tab current (nothing for a hidden one) and refreshes.
  void ActivateTab(TViewGroupType Tab);
  // Focuses the item and takes its selection.
  void SelectItem(QTreeWidgetItem* Item);
  void EditParams();
  void NewGroup(TParamFastType Type);
  void RenameGroup();
  void DeleteGroup();
  void ExportLibrary();
  void ImportLibrary();

private:
  void CreateLayout();
  void Refresh();
  void RebuildTree(void* Sender);
  void AddChildren(QTreeWidgetItem* Parent, TCacheFastDir* Dir);
  void FillItem(QTreeWidgetItem* Item);
  bool LocateIn(QTreeWidgetItem* Parent, const std::string& Path);
  void SelectionUpdate();
  void UpdatePreview();
  TParamFastFilter CurrentParamFilter() const { return EffectiveParamFilter(FActiveGroupType, FParamFilter); }
  TCacheFastGroup* FocusedGroup() const;
  void LibraryChanged();
  void ShowTreeMenu(const QPoint& Pos);

  TFastenerSelectorContext* FContext;
  TControl3D* FPreview = nullptr;
  TFastenerCache* FCacheFastDir;
  TFastFilter FFilter;
  TParamFastFilter FParamFilter;
  std::string FActiveFile;
  TViewGroupType FActiveGroupType = vgtParams;
  TParamFastener* FParamFastener = nullptr;
  std::string FCode;
  TMaterialList* FMtList = nullptr;
  TCacheFastDir* FActiveGroup = nullptr;
  std::array<bool, ViewGroupTypeCount> FTabVisible{};
  bool FUpdating = false;

  QTabBar* FTabs = nullptr;
  QTreeWidget* FTree = nullptr;
  QSplitter* FSplitter = nullptr;
  QWidget* FPreviewPanel = nullptr;
  QCheckBox* FPreviewCheck = nullptr;
  QPushButton* FOk = nullptr;
  QMenu* FCreateMenu = nullptr;
  QAction* FParamsAction = nullptr;
  QAction* FCreateAction = nullptr;
  QAction* FRenameAction = nullptr;
  QAction* FDeleteAction = nullptr;
  QAction* FImportAction = nullptr;
  QAction* FExportAction = nullptr;
  std::vector<QAction*> FCreateItems;
};
