// The columns of the parametric fastener group editor for each fastener kind, and the
// access to a definition's sizes by the name a column gives (through its property
// table, letter case ignored: the minifix's "X2" finds its "x2").
#pragma once

#include "furniture/FurnitureModel.h"
#include "platform/Exception.h"

#include <string>
#include <vector>

class TParamFastener;
class TPersistentObject;
struct TPropertyInfo;

// A size the editor asks for that the definition does not have.
KD_DECLARE_EXCEPTION(EFastenerEditorError, Exception);

struct TFastParamColumn {
  std::string Caption;
  // The Double property shown; empty for the columns a kind fills itself.
  std::string Field;
  bool Negative = false; // a minus sign may be typed
  int Tag = 0;
  std::string Hint; // translated
};

// Hint kind 1: "При %s = 0 соответствующие отверстия не формируются"; kind 2:
// "При %s < 0 формируется сквозное отверстие" and Negative; 0: no hint.
TFastParamColumn MakeFastParamColumn(const std::string& Caption, const std::string& Field, int HintKind);

// What distinguishes the editor of one kind.
struct TFastKindEditorInfo {
  TParamFastType Type = pftNone;
  std::string Picture; // resource name; empty: no picture
  bool HideNameColumn = false;
  bool NameColumnCanBeEmpty = false;
  bool TopPanelHidden = false;
  int DefaultColWidth = 0; // 0: the grid's own
  std::vector<TFastParamColumn> Columns; // the kind's columns, in order
};

// The editor of a library group's kind; nullptr for kinds edited elsewhere (schemes)
// or not at all.
const TFastKindEditorInfo* FastKindEditorInfo(TParamFastType Type);
// The editor of an L-corner's hole groups.
const TFastKindEditorInfo& LCornerHolesEditorInfo();

// The Double property of that name in any letter case; nullptr when there is none.
const TPropertyInfo* FindFloatProperty(const TPersistentObject& Obj, const std::string& Name);
// Raise EFastenerEditorError when the object has no such property.
double GetFloatProperty(const TPersistentObject& Obj, const std::string& Name);
void SetFloatProperty(TPersistentObject& Obj, const std::string& Name, double Value);
