/*
 * Decides, without touching a window, what a fastener browser shows and returns. SelectorTabs
 * turns the caller's two filters and current file into the visible tabs and the one to open on;
 * EffectiveParamFilter narrows the parametric kinds for a given tab. CacheNodeLess orders the tree
 * through NaturalCompare, and SelectionOf turns a chosen node back into a file, code and fastener.
 * The naming functions look only at the library passed in. Nothing is kept between calls apart
 * from the collator and the constant item table.
 */
#include "fastenerlib/FastenerSelectorRules.h"

#include "furniture/ParamFastGroup.h"
#include "furniture/ParamFastener.h"
#include "furniture/ParamFastenerLibrary.h"
#include "services/Localization.h"
#include "services/TextCase.h"
#include "settings/MaterialName.h"

#include <QCollator>
#include <QLocale>
#include <QString>

TFastFilter WidenFastFilter(TFastFilter Filter)
{
  // A filter with neither bit comes back unchanged, so an empty filter stays 0, which SelectorTabs
  // tests for.
  const TFastFilter pair = FastFilterOf(fdmParallelFaces) | FastFilterOf(fdmBox);
  return (Filter & pair) ? Filter | pair : Filter;
}

namespace {

std::string ExtensionOf(const std::string& Path)
{
  const size_t dot = Path.rfind('.');
  if (dot == std::string::npos)
    return {};
  // A dot before the last separator belongs to a folder: "C:\lib.v2\plate" has no extension, while
  // "a.b.fr3d" gives ".fr3d".
  const size_t delim = Path.find_last_of("\\/:");
  if (delim != std::string::npos && delim > dot)
    return {};
  return Path.substr(dot);
}

} // namespace

TSelectorTabs SelectorTabs(TFastFilter Filter, TParamFastFilter ParamFilter, const std::string& ActiveFile,
                           TViewGroupType Remembered)
{
  TSelectorTabs tabs;
  tabs.Filter = WidenFastFilter(Filter);
  tabs.Visible.fill(true);
  tabs.Active = Remembered;
  if (!ActiveFile.empty()) {
    const std::string ext = LowerCaseUtf8(ExtensionOf(ActiveFile));
    if (ext == ".fr3d")
      tabs.Active = vgtFragments;
    else if (!ext.empty())
      tabs.Active = vgtFiles;
  }
  // From here on the filters overrule both the path and the remembered tab.
  if (tabs.Filter == 0) {
    tabs.Active = vgtParams;
    tabs.Visible[vgtFiles] = tabs.Visible[vgtFragments] = false;
  }
  // No parametric kind but joints is wanted. If the file filter also allows nothing but joints,
  // only the schemes tab can remain, and the search below moves Active to it.
  if ((ParamFilter & ~ParamFastFilterOf(pftJoint)) == 0) {
    tabs.Active = vgtFiles;
    tabs.Visible[vgtParams] = false;
    if ((tabs.Filter & ~FastFilterOf(fdmJoint)) == 0)
      tabs.Visible[vgtFiles] = tabs.Visible[vgtFragments] = false;
  }
  tabs.Visible[vgtSchemes] = (ParamFilter & ParamFastFilterOf(pftJoint)) != 0;
  // With both filters 0 no tab is visible; the search then finds nothing and Active stays on the
  // hidden vgtFiles.
  if (!tabs.Visible[tabs.Active]) {
    for (int i = ViewGroupTypeCount - 1; i >= 0; --i)
      if (tabs.Visible[static_cast<size_t>(i)]) {
        tabs.Active = static_cast<TViewGroupType>(i);
        break;
      }
  }
  return tabs;
}

TParamFastFilter EffectiveParamFilter(TViewGroupType Tab, TParamFastFilter ParamFilter)
{
  // The schemes tab ignores ParamFilter altogether; SelectorTabs hides that tab when joints are
  // not asked for.
  const TParamFastFilter joint = ParamFastFilterOf(pftJoint);
  return Tab == vgtSchemes ? joint : ParamFilter & ~joint;
}

int NaturalCompare(const std::string& A, const std::string& B)
{
  // One collator per thread: making one costs more than a comparison, and the tree
  // sorts on the main thread only.
  thread_local QCollator collator = [] {
    QCollator c{QLocale(QLocale::Russian, QLocale::Russia)};
    c.setNumericMode(true);
    c.setCaseSensitivity(Qt::CaseInsensitive);
    return c;
  }();
  return collator.compare(QString::fromStdString(A), QString::fromStdString(B));
}

bool CacheNodeLess(const TCacheFast* A, const TCacheFast* B)
{
  const bool dirA = dynamic_cast<const TCacheFastDir*>(A) != nullptr;
  const bool dirB = dynamic_cast<const TCacheFastDir*>(B) != nullptr;
  if (dirA != dirB)
    return dirA;
  // Names that compare equal give false both ways, which a sort predicate must do.
  return NaturalCompare(A->Name, B->Name) < 0;
}

const char* DefaultGroupNameOf(TParamFastType Type)
{
  switch (Type) {
  case pftScrew: return "Евровинты";
  case pftMiniFix: return "Стяжки";
  case pftPin: return "Шканты";
  case pftHinge: return "Петли";
  case pftHole: return "Сквозные отверстия";
  case pftBlindHole: return "Глухие отверстия";
  case pftLCorner: return "Уголки";
  case pftShelfPin: return "Полкодержатели";
  case pftDblMiniFix: return "Двойные стяжки";
  case pftKnobHandle: return "Ручки-кнопки";
  case pftCabHandle: return "Ручки-скобы";
  case pftJoint: return "Схемы";
  case pftBox: return "Секции";
  // Kinds without a case of their own, pftHinge180 among them, share this general name.
  default: return "Крепеж";
  }
}

std::string ProposeGroupName(const TParamFastDB& DB, TParamFastType Type)
{
  const std::string base = TranslateText(DefaultGroupNameOf(Type));
  std::string name = base;
  // The plain name is tried first. With "Петли" and "Петли1" taken the result is "Петли2".
  for (int i = 1; DB.FindGroup(name); ++i)
    name = base + std::to_string(i);
  return name;
}

bool GroupNameTaken(const TParamFastDB& DB, const std::string& Name, const TParamFastGroup* Except)
{
  for (int i = 0; i < DB.Count(); ++i) {
    const TParamFastGroup* group = DB[i];
    // Except is matched by address, so it must be the library's own group object, not a copy.
    if (group != Except && SameTextUtf8(group->Name(), Name))
      return true;
  }
  return false;
}

const std::array<TNewGroupItem, 13>& NewGroupItems()
{
  static const std::array<TNewGroupItem, 13> items{{
    {"Шканты", pftPin},
    {"Уголки", pftLCorner},
    {"Евровинты", pftScrew},
    {"Полкодержатели", pftShelfPin},
    {"Петли", pftHinge},
    {"Петли 180 градусов", pftHinge180},
    {"Сквозные отверстия", pftHole},
    {"Глухие отверстия", pftBlindHole},
    {"Стяжки", pftMiniFix},
    {"Двойные стяжки", pftDblMiniFix},
    {"Ручки-кнопки", pftKnobHandle},
    {"Ручки-скобы", pftCabHandle},
    {"Группу схем", pftJoint},
  }};
  return items;
}

int FileImageIndex(TFastenerDatumMode Mode)
{
  switch (Mode) {
  case fdmFace: return 13;
  case fdmFaceFace: return 4;
  case fdmFaceButt: return 5;
  case fdmFaceEdge: return 12;
  case fdmJoint: return 15;
  default: return 0;
  }
}

int ParamImageIndex(TParamFastType Type)
{
  switch (Type) {
  case pftScrew: return 5;
  case pftMiniFix: return 8;
  case pftPin: return 7;
  case pftHinge:
  case pftHinge180: return 10;
  case pftHole:
  case pftBlindHole: return 9;
  case pftLCorner: return 4;
  case pftShelfPin: return 6;
  case pftDblMiniFix: return 12;
  case pftKnobHandle: return 14;
  case pftCabHandle: return 13;
  case pftJoint: return 15;
  default: return 0;
  }
}

TSelectorSelection SelectionOf(const TCacheFast* Node)
{
  TSelectorSelection sel;
  // A null node or a folder matches neither cast and gives an empty selection. Param is passed on
  // as a bare pointer, not copied.
  if (auto* file = dynamic_cast<const TCacheFastFile*>(Node)) {
    sel.ActiveFile = file->Path;
    sel.Code = file->Code;
  } else if (auto* param = dynamic_cast<const TCacheFastParam*>(Node)) {
    sel.ActiveFile = param->Path;
    sel.Param = param->Param;
    if (param->Param)
      sel.Code = ExtractMaterialArticle(param->Param->Name());
  }
  return sel;
}
