// Edge bands as drawing generation sees them: the bands of a whole model with the
// user's visibility filter by material name, and the bands of one drawing, each with a
// copy of the contour element it covers, numbered for the marks and tables. The marks
// set here (Checked, Tag) live only as long as a drawing set is made; the bands of a
// drawing are copies, so numbering them never touches the model.
#pragma once

#include "drawings/drawers/DrawingCalc.h"
#include "settings/SettingsValues.h"

#include <memory>
#include <string>
#include <vector>

class TCreateDrawingsParamsObjFilter;
class TFurnButt;
class TFurnButtList;
class TFurnPanel;
class TFurnPanelCrop;
class TModel3D;
class TObject3D;
class T2DElement;

// The bands of the model being drawn.
class TButtList {
public:
  // An owning list frees its bands when they leave it (the drawing-set maker's lists
  // only refer to the panels' own bands).
  explicit TButtList(bool AOwnsObjects = false);
  ~TButtList();
  TButtList(const TButtList&) = delete;
  TButtList& operator=(const TButtList&) = delete;

  int Count() const { return static_cast<int>(FItems.size()); }
  TFurnButt* Items(int Index) const { return FItems.at(static_cast<size_t>(Index)); }
  int IndexOf(const TFurnButt* Butt) const;

  // Appended and marked shown.
  void AddButt(TFurnButt& Butt);
  // Every band of every panel of the model, then the whole list sorted by material
  // (byte order). What the list held stays.
  void AddButts(const TModel3D& Model);
  // The bands of a panel; other objects are passed over.
  void AddObj(TObject3D& AObj);
  // As AddObj, each added band then marked by the filter.
  void AddObjAndUnCheck(TObject3D& AObj);
  void RemoveObj(TObject3D& AObj);
  void CheckAll();
  void UnCheckAllButts();
  // Whether bands of this display name are hidden by the filter; never without one.
  bool UnChecked(const std::string& AButtName) const;

  // The display names of all bands, sorted, each once; made anew on every call.
  const TStringList& ButtNames();

  const TCreateDrawingsParamsObjFilter* ButtFilter() const { return FButtFilter; }
  void SetButtFilter(const TCreateDrawingsParamsObjFilter* Filter) { FButtFilter = Filter; }

private:
  void Release(TFurnButt* Butt);

  bool FOwnsObjects;
  std::vector<TFurnButt*> FItems;
  TStringList FButtNames;
  const TCreateDrawingsParamsObjFilter* FButtFilter = nullptr;
};

// One band of a drawing with the element it covers, in drawing coordinates.
class TDrButt {
public:
  TDrButt();
  ~TDrButt();
  TDrButt(const TDrButt&) = delete;
  TDrButt& operator=(const TDrButt&) = delete;

  TFurnButt& Butt() const { return *FButt; }
  // Null when the band covers no element known to the drawing.
  T2DElement* Elem() const { return FElem.get(); }
  void SetElem(const T2DElement* Source);

  void Assign(const TDrButt& Src);
  // A mirrored element runs the other way, so that it turns as the contour does.
  void Transform(const T2DMatrix& Mt, TSortAxis MirrorAxis);

private:
  std::unique_ptr<TFurnButt> FButt;
  std::unique_ptr<T2DElement> FElem;
};

class TDrButtList {
public:
  TDrButtList() = default;
  TDrButtList(const TDrButtList&) = delete;
  TDrButtList& operator=(const TDrButtList&) = delete;

  int Count() const { return static_cast<int>(FItems.size()); }
  TDrButt& Items(int Index) const { return *FItems.at(static_cast<size_t>(Index)); }
  void Clear() { FItems.clear(); }

  // A copy of the band and of the element (which may be null).
  TDrButt& AddNew(const TFurnButt& Butt, const T2DElement* AElem);
  // The list becomes a copy of Source.
  void AddList(const TDrButtList& Source);
  void Transform(const T2DMatrix& Mt, TSortAxis MirrorAxis);
  // Copies of the items covering ElemIndex (the shown ones only, unless WithInvisible),
  // in the order of their numbers.
  void GetElemButts(TDrButtList& OutButts, int ElemIndex, bool WithInvisible) const;
  // Numbers the shown bands (all with WithInvisible) from 0 in list order; the pieces
  // of one shared band (one CutIndex) carry one number. The others keep -1.
  void SetButtsTags(bool WithInvisible);
  // By number, the order of equal numbers kept.
  void SortByTag();

private:
  std::vector<std::unique_ptr<TDrButt>> FItems;
};

// The bands of a panel with the prepared element each covers, or the stored contour
// element where the panel has none prepared.
void AddPanelButts(const TFurnPanel& Panel, TDrButtList& List);
// The bands of a cropped panel; a band whose element the crop removed is left out.
void AddCropButts(const TFurnPanelCrop& Crop, TDrButtList& List);
// Butts is emptied and receives copies of the panel's bands covering ElemIndex (the
// shown ones only, unless WithInvisible).
void GetPanelElemButts(const TFurnPanel& Panel, TFurnButtList& Butts, int ElemIndex, bool WithInvisible);
