// Assemblies (type 30: a structure grouping the panels and other elements of one
// assembled unit, with its name, code, sizes and extra parameters) and furniture items
// (type 22: a piece of hardware joining two panels, no drawing).
#pragma once

#include "draft2d/elements/Annotation.h"
#include "draft2d/model/Element.h"
#include "draft2d/model/LegacyTables.h"

#include <string>
#include <vector>

class TOblBufer;

class TSborkaM : public TStructurs {
public:
  explicit TSborkaM(TPColor Col);

  int32_t vers = 0;
  std::string imj;
  std::string kod;
  double s = 0;
  double dl = 0;
  int32_t kolS = 1;
  Pnt3 t3;
  Pnt t2;
  double fix = 0;
  double fiy = 0;
  double fiz = 0;
  int32_t NomerPozicij = 0;
  // 0 a number, 1 a text, 2 the position text, 3 the visible count, 4 the window
  // selection mode, 5 to 7 numbers.
  LegacyPrice::TSPM DopParamSborka;
  int32_t CountVidim = -1;

  std::string GetPozicij() const;
  // "0" counts as empty; an empty text leaves a visible count of 1.
  void SetPozicij(const std::string& S);
  void SbrosPozicij();
  int GetCountVidim() const;
  void SetCountVidim(int N);

  std::unique_ptr<TElement> Copy() const override;
  void Draw() override;
  // Passed to the inner panel blocks only.
  bool NewTL_Color(int tl, TPColor Cl) override;
  // The preview of a stretch draws nothing for an assembly.
  void LinRN(bool gde, double dx, double dy) override;
  // Nothing when an inner panel is turned; otherwise a mirrored copy into the owner
  // buffer (gde) or OblWrite. OblWrite is what it was before, in both cases.
  void Summet(bool gde, const LIN& l, bool ris) override;
  // By parameter 4: 0 whole assemblies only, 1 the caller's mode, other values leave
  // the answer as it was. Line type 10 is never inside.
  void Inokno(const Pnt& p1, const Pnt& p2, uint8_t peres, bool& us) override;
  // Nothing for an empty inner list; else the record, the inner records, the extra
  // parameters.
  void SaveToFile(TMvrStreamWrapper& Stream, int AVersion) override;
  int32_t SavedRecordCount() const override;
  std::optional<double> ExtraParam(int I) const override;
};

// A new assembly in Buf's layer colour (by layer), added to Buf; OblWrite is its inner
// list while the answer lives. kol is not taken: a new assembly counts 1.
TNewStructure<TSborkaM> NewSborkaM(TOblBufer& Buf, const std::string& imj, const std::string& kod, int32_t kol,
                                   double dl, double s);

class TMvrFurniture : public TElement {
public:
  TMvrFurniture(int32_t NP1, int32_t NP2, uint16_t Tip);

  uint16_t tipfur = 0;
  std::string imjf;
  std::string kodf;
  double kolf = 0;
  // At least two: the numbers of the two panels joined, read back by truncation.
  std::vector<double> MasParam;

  int32_t Panel1() const { return static_cast<int32_t>(MasParam[0]); }
  int32_t Panel2() const { return static_cast<int32_t>(MasParam[1]); }

  std::unique_ptr<TElement> Copy() const override;
  // The real transformations add a new item with the same panels, kind, name, code and
  // count (further parameters are not carried).
  void Affin(bool gde, double fi, double dx, double dy, double ms, const Pnt& tpov, bool ris) override;
  void LinRN(bool gde, double dx, double dy) override;
  void Inokno(const Pnt& p1, const Pnt& p2, uint8_t peres, bool& us) override;
  // The record of type 22 in the current layout.
  void SaveToFile(TMvrStreamWrapper& Stream, int AVersion) override;
  int32_t SavedRecordCount() const override { return 1; }
};

TMvrFurniture& AddMvrFurniture(int32_t NP1, int32_t NP2, TOblBufer& Buf, double kolf, const std::string& kodf,
                               const std::string& imjf, uint16_t tipfur);

// Every furniture item of the selection buffer (inside blocks and assemblies too)
// that joins panel Old joins panel New instead.
void RenumberFurniturePanels(int32_t Old, int32_t New);
