// Column formats of generated tables: which columns a table shows, in which order,
// under which header and at which width. Each kind of table builds its own default
// columns; a stored format is merged into them, so that columns a kind gained later
// still appear with an older file and stored columns it no longer has drop out.
#pragma once

#include "drawings/settings/DrawingMode.h"

#include <pugixml.hpp>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

enum TOutInfoColumnType {
  ctNumber,
  ctDescription,
  ctUserProperty1,
  ctUserProperty2,
  ctUserProperty3,
  actPosition,
  actName,
  actDetail,
  actArticul,
  actCount,
  actCountInProduc,
  octPosition,
  octName,
  octDetail,
  octMaterial,
  octArticul,
  octThickness,
  octCount,
  octCountInProduc,
  octZagotovka,
  octDetalBezOblic,
  octGotovayaDetal,
  octPaz,
  octOblicovkeL1Art,
  octOblicovkaL1,
  octOblicovkeL2Art,
  octOblicovkaL2,
  octOblicovkeW1Art,
  octOblicovkaW1,
  octOblicovkeW2Art,
  octOblicovkaW2,
  octOblicovkaLLWW,
  octPlasticTop,
  octPlasticTopArt,
  octPlasticBottom,
  octPlasticBottomArt,
  octOrient,
  gctObozn,
  gctNil,
  bctPosition,
  bctMaterial,
  bctArticul,
  bctSign,
  bctThickness,
  bctLength,
  bctWidth,
  bctOverhung,
  bctButtType,
  bctClipPanel,
  bctCutIndex,
  bctCount,
  pctPosition,
  pctMaterial,
  pctArticul,
  pctThickness,
};
constexpr int OutInfoColumnTypeCount = pctThickness + 1;

// The stored name of a column type, and the type of a stored name (false for none).
const char* ColumnTypeName(TOutInfoColumnType Column);
bool ColumnTypeByName(const std::string& Name, TOutInfoColumnType& Column);

enum TOutInfoFormatItemColumnFormat { cfNone, cfInt, cfFloat, cfString };

class TOutInfoFormatItem {
public:
  std::string CaptionOrig; // the full header, translated
  TOutInfoColumnType Column = ctNumber;
  TOutInfoFormatItemColumnFormat ColFormat = cfNone;
  std::string ShortCaption; // the user's header
  bool Visible = true;
  bool isHideEmpty = false;
  bool isEmpty = false; // found empty by the table filler; not stored
  int Index = 0;        // default position
  int RowCount = 1;
  int ColCount = 1;

  const std::string& Caption() const { return ShortCaption.empty() ? CaptionOrig : ShortCaption; }
  double Width() const { return FWidth; }
  void SetWidth(double Value) { FWidth = Value < 0 ? 0 : Value; }
  // The width of one sub-column.
  double WidthCol() const { return FWidth / ColCount; }

private:
  double FWidth = 0; // millimetres; 0 is automatic
};

// One default column of a kind.
struct TOutInfoColumnDef {
  const char* Caption; // before translation
  const char* Suffix;  // appended untranslated ("[L1]"), or ""
  TOutInfoColumnType Column;
  bool Visible;
  TOutInfoFormatItemColumnFormat Format;
  int Rows, Cols;
  double Width;
};

class TOutInfoFormat {
public:
  virtual ~TOutInfoFormat() = default;
  // A copy holds copies of the columns.
  TOutInfoFormat(const TOutInfoFormat& Other) : FDefaults(Other.FDefaults) { Assign(Other); }
  TOutInfoFormat& operator=(const TOutInfoFormat& Other)
  {
    if (this != &Other)
      Assign(Other);
    return *this;
  }

  // The kind's default columns, the list cleared first.
  virtual void Init();
  // The contour editor's tables take automatic widths.
  virtual void SetPreviewParams(TDrawingMode Mode);

  int Count() const { return int(FItems.size()); }
  TOutInfoFormatItem* Item(int Index) const;
  TOutInfoFormatItem& AddNew();
  TOutInfoFormatItem& InsertNew(int Index);
  void AddNumberColumn(bool Visible);
  void DeleteNumberColumn();
  void Delete(int Index);
  void Clear() { FItems.clear(); }
  void Assign(const TOutInfoFormat& Source);

  TOutInfoFormatItem* ItemByCaption(const std::string& Caption) const;
  TOutInfoFormatItem* ItemByColumn(TOutInfoColumnType Column) const;
  int VisibleCount() const;
  TOutInfoFormatItem* VisibleItem(int Index) const;
  int VisibleColCount() const;
  // The visible item that holds sub-column Index, each item counting ColCount times.
  TOutInfoFormatItem* VisibleColItem(int Index) const;
  int MaxRowCount() const;
  // Value when the active set's title block fits drawings into a format, else 0.
  static double GetAutoWidth(double Value);
  void DoAction(const std::function<void(TOutInfoFormatItem& Item, int VisibleIndex)>& Action) const;

  // Starts from the defaults; an unknown column name raises EDrawingError.
  void LoadFrom(const pugi::xml_node& Node);
  void SaveTo(pugi::xml_node Node) const;

protected:
  explicit TOutInfoFormat(std::span<const TOutInfoColumnDef> Defaults) : FDefaults(Defaults) {}

private:
  std::span<const TOutInfoColumnDef> FDefaults;
  std::vector<std::unique_ptr<TOutInfoFormatItem>> FItems;
};

#define KD_OUT_INFO_FORMAT(Name)                                                                                      \
  class Name : public TOutInfoFormat {                                                                                \
  public:                                                                                                             \
    Name();                                                                                                           \
  }

KD_OUT_INFO_FORMAT(TOutInfoFormatPanel);
KD_OUT_INFO_FORMAT(TOutInfoFormatAssembly);
KD_OUT_INFO_FORMAT(TOutInfoFormatGOST);
KD_OUT_INFO_FORMAT(TOutInfoFormatButts);
KD_OUT_INFO_FORMAT(TOutInfoFormatSpecifButts);
KD_OUT_INFO_FORMAT(TOutInfoFormatPlastics);
KD_OUT_INFO_FORMAT(TOutInfoFormatPanelDeliveryList);
KD_OUT_INFO_FORMAT(TOutInfoFormatAssemblyDeliveryList);
KD_OUT_INFO_FORMAT(TOutInfoFormatHierarchyBlock);
KD_OUT_INFO_FORMAT(TOutInfoFormatAssemblyOnBlock);

#undef KD_OUT_INFO_FORMAT
