// Drawing documents: an ordered list of views (view 0 the sheet, view 1 the first
// model view), each an ordered list of layers, with the title-block cells and the
// undo and redo lists of the document; and the current-document state they keep in
// step with the editor.
#pragma once

#include "draft2d/base/EditorContext.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/Otkat.h"
#include "persistence/MvrStream.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TOblOkn;

// One title-block cell; its stream form is the 181-byte cell record.
struct TMasStamp {
  int16_t GLeft = 0;
  int16_t GTop = 0;
  int16_t GRight = 0;
  int16_t GBottom = 0;
  bool fics = false;
  bool centr = false;
  bool lin = false;
  uint16_t kol_str = 1;
  double h1 = 0;
  double h2 = 0;
  double h3 = 0;
  std::string fics_txt;
  std::array<std::string, 3> s;

  static constexpr int RecordSize = 181;
  void LoadFrom(TMvrStreamWrapper& S);
  void SaveTo(TMvrStreamWrapper& S) const;
  bool operator==(const TMasStamp&) const = default;
};

// The title-block cells of a document, with the sheet format they are drawn for.
// Stamps 1..4 are the standard forms; their cells come from the standard layouts.
class TListStamp {
public:
  // Takes the orientation from the current editor's default (0 without one) and
  // builds stamp N.
  explicit TListStamp(int N);

  bool es_stamp1 = false;
  uint8_t Nomf = 1;
  uint8_t Kratf = 1;
  uint8_t Orienf = 0;
  int32_t NomerStamp = 0;
  bool wsp_graf = false;
  bool es_zona = false;
  double TopStamp = 0;
  std::string ims;
  std::vector<std::unique_ptr<TMasStamp>> Cells;

  // The translated name of standard stamp N (1..4); empty for any other N.
  static std::string StampName(int N);
  // Replaces the cells with the layout of standard stamp N and names it; another N
  // leaves the list empty and the name as it was.
  void InitSt(int N);
  // Names the list and numbers it after the standard stamp of that name (0: none);
  // the cells stay as they are.
  void SetNom(const std::string& Name);
  void Clear() { Cells.clear(); }
};

// The standard cell layouts, appended to List in their order.
void BuildDrawingFirstSheet(TListStamp& List);
void BuildTextFirstSheet(TListStamp& List);
void BuildNextSheet(TListStamp& List);

void CopyListStamp(const TListStamp& Source, TListStamp& Target);

class TOblWid {
public:
  TOblWid(TOblOkn* Owner, const std::string& imj, double ms);
  ~TOblWid();
  TOblWid(const TOblWid&) = delete;
  TOblWid& operator=(const TOblWid&) = delete;

  std::string ImjW;
  uint8_t SostW = 2;
  double MstbW = 1.0;
  double XskW = 0;
  double YskW = 0;
  bool NewWid = false;
  bool WidimV = true;

  TOblOkn* Owner() const { return FOwner; }
  int Count() const { return static_cast<int>(FLayers.size()); }
  // Layer Index; raises the list error outside the view.
  TOblBufer* Items(int Index) const;

  void CopyOut(const TOblWid& OldW);
  void SetParamWid(double M, double X, double Y, const std::string& k, uint8_t sw);
  // A 257th layer raises ERangeError.
  TOblBufer* AddS(int ns, const std::string& s, bool AActive);
  TOblBufer* AddActiveLayer(int ns, const std::string& s);
  TOblBufer* AddNS(int ns, const std::string& s);
  void DelS(int Index);
  void AllClear();
  void ClrOblW();
  bool PustoW() const;
  bool EsNotWidim() const;
  void GetCountElems(TCountElems& Counts) const;
  void MoveElements(const Pnt& P);
  bool ReplaceText(TReplaceTextData& Data, bool Replace);
  int FindLayer(const std::string& LayerName) const;
  TOblBufer* FindLayerObj(const std::string& ALayerName) const;
  // Enters every layer into the editor's layer table.
  void FillOblSloi() const;
  // The nearest element of the kinds Types selects within this view, in its own
  // units: Layer0 also searches layer 0 when nothing was found, Capture keeps only
  // hits within the capture distance (view/ViewFinds.cpp).
  void FindPrmAllW(const TElemTypes& Types, const Pnt& p, Primitiv& Prm, bool Layer0, bool Capture) const;
  void FindPrm(const TElemTypes& Types, const Pnt& p, Primitiv& Prm, bool Capture) const;

private:
  TOblBufer* AppendLayer(std::unique_ptr<TOblBufer> Layer);
  // Frees a layer: the undo steps that name it go first, then the references to it.
  void FreeLayer(std::unique_ptr<TOblBufer> Layer);

  TOblOkn* FOwner;
  std::vector<std::unique_ptr<TOblBufer>> FLayers;
};

class TOblOkn {
public:
  TOblOkn(const std::string& Name, double Mstb);
  ~TOblOkn();
  TOblOkn(const TOblOkn&) = delete;
  TOblOkn& operator=(const TOblOkn&) = delete;

  std::string SaveNameIzdelie;
  std::string SaveNameZakaz;
  std::string SaveKodIsdelie;
  int32_t CountPaket = 0;
  double GabX = 0, GabY = 0, GabZ = 0, GabS = 0;
  int32_t NomPa = 0;
  bool EditP = false, GnutP = false, NakatP = false, PazP = false, PazKP = false, OtTorecP = false, PoTr = false;
  bool EsRamka = false;
  bool ModelPlan = false;
  std::unique_ptr<TListStamp> ListStampOkn;
  double Oldkf = 0, oldxo = 0, oldyo = 0;
  std::unique_ptr<TOtkat> OblOtkat;
  std::unique_ptr<TOtkat> OblVozwrat;
  uint16_t Vtekwid = 1;
  void* ParentForm = nullptr;            // not owned
  TParCanvas* AdrParamCanvas = nullptr;  // not owned
  void* AdresMain = nullptr;

  int Count() const { return static_cast<int>(FViews.size()); }
  // View Index; raises the list error outside the document.
  TOblWid* Items(int Index) const;

  void Assign(const TOblOkn& Source);
  std::unique_ptr<TOblOkn> CreateCopy() const;
  void AllClear();
  TOblWid* AddWid(double mm);
  TOblWid* TekView() const { return Items(Vtekwid); }
  TOblBufer* TekBufer() const;
  TOblBufer* GetBufer(int n) const;
  void SetTekwid(int w);
  void Draw(int n);
  void DrawAll(bool ShowLsk);
  void Draw_NotVsp(bool esv);
  void Activate();
  void SetNewMstb(double Value);
  void SetNewLsk();
  void SaveParamOkn();
  void LoadParamOkn() {}
  void SetEditOkn(bool es);
  bool GetEditOkn() const;
  void Gabarit(bool& es, Pnt& p1, Pnt& p2) const;
  void MoveElements(const Pnt& P, bool WithMstb);
  void MoveAllToNilPoint();
  void DeleteMebelElems();
  TCountElems CountElems() const;
  void GetCountElems(TCountElems& Counts) const;
  bool IsDrawing() const;
  bool IsModel() const;
  bool EsNotWidim() const;
  bool EsOblSelect() const;
  bool Pusto() const;
  bool ReplaceText(TReplaceTextData& Data, bool Replace);
  void SoberiPnt();
  int FindView(const std::string& ViewName) const;

  // The searches across the views (view/ViewFinds.cpp): p is in the current view's
  // units, and so is what they report. AllLayers also searches layers without access.
  void FindPrm(const TElemTypes& Types, const Pnt& p, Primitiv& Prm) const;
  void FindPrmAll(const TElemTypes& Types, const Pnt& p, bool AllLayers, Primitiv& Prm) const;
  // Every top-level element measured by its own find operation, structures as one.
  void FindStrPrm(const TElemTypes& Types, const Pnt& p, Primitiv& Prm) const;
  // The nearest characteristic point; the local origin divided by the scale without one.
  void FindPnt(const Pnt& p, Pnt& pn, bool konec, bool centr, bool& log) const;

  // Drops the undo and redo steps that name the buffers (a layer and the inner
  // buffers of its elements) about to be freed.
  void DropStepsNaming(const TOblBufer& Layer);

private:
  void FreeViews();

  std::vector<std::unique_ptr<TOblWid>> FViews;
};

// Highlights (On) or unhighlights the element of a hit record and redraws it; Whole
// takes the structure a hit lies in.
void ZaswetPrimitiv(const Primitiv& Prm, bool Whole, bool On);

// Current-document helpers.
std::unique_ptr<TOblOkn> CreateOblOkn();
TOtkat* TekOtkat();
TOtkat* TekVozwrat();
bool PustoSloy(int n);
bool TekModelPlan();

// Scale and zoom of the current editor.
void SetViewMstb(bool restart, double x);
void ZoomStack(int a);
void ShowAllOkn(TOblOkn* Okn);
void ShowAllOknDraw(TOblOkn* Okn);
