// The rules of the fastener library browser that need no window: which tabs a caller's
// filters leave, the type filter of each tab, the order of the tree, the names of new
// groups and the pictures of the nodes. Also the seam through which an editor opened
// from a browser asks that browser for a fastener.
#pragma once

#include "fastenerlib/FastenerCache.h"

#include <array>
#include <cstdint>
#include <string>

class TMaterialList;
class TParamFastDB;
class TParamFastGroup;
class TParamFastener;

// The tabs, in tab order.
enum TViewGroupType : uint8_t { vgtParams, vgtFiles, vgtFragments, vgtSchemes };
constexpr int ViewGroupTypeCount = 4;

// What the scheme editor calls back: a nested browser on the calling browser's own
// cache, with the arguments and the answer of TFrmFastenerSelector::ChooseFastener.
// Param is the library's object; a caller copies it before keeping it.
class IFrmFastenerSelector {
public:
  virtual ~IFrmFastenerSelector() = default;
  virtual bool SelectFastener(std::string& ActiveFile, std::string& Code, TParamFastener*& Param,
                              TFastFilter Filter, TParamFastFilter ParamFilter, TMaterialList* MtList) = 0;
};

// The tabs a browser opens with.
struct TSelectorTabs {
  TFastFilter Filter = 0; // the caller's, widened (see WidenFastFilter)
  std::array<bool, ViewGroupTypeCount> Visible{};
  TViewGroupType Active = vgtParams;
};

// Parallel faces and box stand for each other: either brings the other in.
TFastFilter WidenFastFilter(TFastFilter Filter);
// The visible tabs and the one to open on. A path with the extension ".fr3d" (any case)
// opens on the fragments, any other extension on the free-form files, a path without
// one on the Remembered tab; a hidden tab gives way to the last visible one.
TSelectorTabs SelectorTabs(TFastFilter Filter, TParamFastFilter ParamFilter, const std::string& ActiveFile,
                           TViewGroupType Remembered);
// The schemes tab lists joint groups only; every other tab everything else.
TParamFastFilter EffectiveParamFilter(TViewGroupType Tab, TParamFastFilter ParamFilter);
// The cache section a tab shows: 0 parametric (schemes too), 1 free-form, 2 fragments.
constexpr int SectionIndexOfTab(TViewGroupType Tab) { return Tab % 3; }
// Creating by scheme, renaming and deleting groups.
constexpr bool TabHasGroupActions(TViewGroupType Tab) { return Tab == vgtParams || Tab == vgtSchemes; }
constexpr bool TabHasLibraryFileActions(TViewGroupType Tab) { return Tab == vgtParams; }

// Digit runs compare as numbers, letter case is ignored ("Петля 2" before "петля 10").
int NaturalCompare(const std::string& A, const std::string& B);
// The tree's order: folders, groups and sections first, each kind by NaturalCompare.
bool CacheNodeLess(const TCacheFast* A, const TCacheFast* B);

// The untranslated default name of a new group of the kind.
const char* DefaultGroupNameOf(TParamFastType Type);
// The translated default name, followed by 1, 2, ... while a group of that name exists
// (any kind, any letter case).
std::string ProposeGroupName(const TParamFastDB& DB, TParamFastType Type);
// A name is taken when another group of the library has it in any letter case; a group
// may keep its own name (or change its case).
bool GroupNameTaken(const TParamFastDB& DB, const std::string& Name, const TParamFastGroup* Except = nullptr);

// The items of the "Создать" drop-down, in menu order; the kind is the item's tag.
struct TNewGroupItem {
  const char* Caption;
  TParamFastType Type;
};
const std::array<TNewGroupItem, 13>& NewGroupItems();

// Picture indexes of the tree: model files by datum mode, fasteners and groups by kind.
int FileImageIndex(TFastenerDatumMode Mode);
int ParamImageIndex(TParamFastType Type);
constexpr int FolderImageIndex = 1;

// What a selected node gives the caller.
struct TSelectorSelection {
  std::string ActiveFile;
  std::string Code;
  TParamFastener* Param = nullptr;
};
TSelectorSelection SelectionOf(const TCacheFast* Node);
