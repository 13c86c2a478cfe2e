// The panel block: the drafting element (type code 20) that stands for one panel of
// a cabinet in a 2D drawing. It keeps the panel's own data (number, type, name, 3D
// position, angles, sizes, materials, extra parameters), its outline in the three
// projections, its fasteners, edge-band marks, grooves and plastics, and its current
// drawing, the inner list of the structure.
#pragma once

#include "draft2d/furniture2d/Fasteners.h"
#include "draft2d/model/LegacyTables.h"

#include <memory>
#include <string>
#include <vector>

// Panel types: 1 vertical, 2 horizontal, 3 frontal; 4 to 6 doors (only in files);
// 7 to 9 bent panels.
std::string DefaultPanelName(int Tip);
// 1 for types 1 and 9 (side view), 2 for 2 and 8 (top view), 0 otherwise (front view).
int PanelProjKind(int Tip);
// A 3D point (xp depth, yp height, zp width) in the drawing plane of the kind.
Pnt ProjectPnt3(int Kind, const Pnt3& P);
// Writes Q back into the two coordinates of P that the kind shows.
void UnprojectPnt3(int Kind, const Pnt& Q, Pnt3& P);

class TBlockM : public TStructurs {
public:
  TBlockM(int32_t ATip, TPColor Colour);
  ~TBlockM() override;

  int32_t Tip = 0;
  int32_t NomerPanel = 0;
  std::string imjpaneli;
  int32_t NomerPozicij = 0;
  bool FiksPozic = false;
  Pnt3 p;
  double X = 0;
  double Y = 0;
  double Z = 0;
  double fix = 0;
  double fiy = 0;
  double fiz = 0;
  bool edtP = false;
  double Rkr1 = 0;
  double Par4 = 0;
  LegacyPrice::TTabMaterial ParamM;
  bool dwer = false;
  Pnt tn;
  Pnt tv;
  std::string strpozicij;
  int32_t CountVidim = -1;
  int32_t tzaxwat = 0;
  bool tsperedi = false;
  int32_t jrkPlast = 0;
  Pnt POtvKr;
  int32_t NomPlastika = -1;
  bool InPlan = false;
  std::unique_ptr<TOblBufer> WorkObl0; // frontal outline
  std::unique_ptr<TOblBufer> WorkObl1; // side outline
  std::unique_ptr<TOblBufer> WorkObl2; // top outline
  std::unique_ptr<TOblBufer> KonturPanel;
  std::unique_ptr<TOblBufer> WorkOblU; // outline trimming result
  TOblKrep OblKrepPanel;
  TOblKrep OblRasklad;
  TOblPlastik OblPlastik;
  TOblPaz OblPaz;
  LegacyPrice::TSPM DopParamPanel;
  int32_t Nompaket = 0;
  // Fasteners of old files by category, turned into OblKrepPanel after loading.
  TOblKrep OblUgol1;
  TOblKrep OblVint1;
  TOblKrep OblSkant1;
  TOblKrep OblPetli1;
  TOblKrep OblPolkoder1;
  void* Ukaz3DPan = nullptr; // not owned

  int GetTipB() const;
  bool GetG() const { return Tip > 6; }
  int ProjKind() const { return PanelProjKind(Tip); }
  // The outline buffer of the type; Obl is left as it was for types without one.
  void Dai_KonturPaneli(TOblBufer*& Obl) const;
  void Dai_KonturPaneliWR(TOblBufer& Obl) const;
  // The elements of the drawing before its first block (not copies).
  std::vector<TElement*> Dai_KonturPaneliTek() const;
  bool EsKrepeg() const { return OblKrepPanel.Count() > 0; }
  bool EsPoworot() const;
  bool NotPoworot3D() const;
  void Dai_OblKr(int w, TOblBufer& Obl);
  void Dai_OblPz(int w, TOblBufer& Obl) const;
  std::string GetOrient() const;
  void SetOrient(const std::string& S);
  int GetTipPanelShkaf() const;
  void SetTipPanelShkaf(int I);
  std::string GetPozicij() const;
  void SetPozicij(const std::string& S);
  void SbrosPozicij();
  int GetCountVidim() const;
  void SetCountVidim(int N);

  // The 3D point (block axes) of the drawing point tp2 on the panel; coordinates
  // beyond 1e20 or not numbers come back 0.
  Pnt3 GetTp3(const Pnt& tp2);
  // As GetTp3 at depth dx from the panel's front face.
  Pnt3 GetTp31(const Pnt& tp2, double dx);
  void GetNewTp3() {}
  // PL's 3D position at depth dl along the panel's normal.
  void GetTp3Plastik(TPlastik& PL, double dl);
  // The body block of hole H (none for a diameter or depth of 0).
  void MakeKrepegBlock(LegacyPrice::TpntOtw& H);
  void AddMBKr(TKrepeg& NU, const Pnt& p2k, double dk, double gk, double uk, double dxk, bool skk, bool tork,
               bool perk, const std::string& imjk, int32_t indk, int32_t tipk);
  // Places PL on its face after the plastics already there and gives it its panel.
  void AddNewPL(std::unique_ptr<TPlastik> PL);
  void AddPlastik(bool gde, const LegacyPrice::TMaterial& MM);
  // Every plastic placed again, on the other face when izmenigde.
  void NewPlastik(bool izmenigde);
  // The section profile of groove G from the editor's groove settings.
  void LoadPazFrg(TPazPanel& G);

  // Edge bands: binds every mark of OblRasklad to the outline edge within 1.0 of its
  // anchor (line type 8, thickness the bands' sum); OldKromka turns the bound bands
  // back into marks.
  void NewKromka();
  void OldKromka();
  // Sizes of the outline, bent panels unrolled.
  void Dai_HW(double& h, double& w);
  void Dai_Gabarit(double& g1z, double& g2z, double& g1d, double& g2d);
  void Dai_GabPaneli(double& g1, double& g2, double& g11, double& g21, double& g12, double& g22);
  // The main report: sizes, area, edge lengths, and the band parts into MR.
  void Dai_ParamPaneli(double& g1, double& g2, double& s, double& dl, double& d1, double& d2, double& d3,
                       LegacyPrice::TMasDl& MR);
  void Dai_MaterialP(std::vector<std::string>& SM);
  void Dai_MaterialK(std::vector<std::string>& SK) const;
  // Counts the fasteners by name into Mas (TmpCnt of the first with each name).
  void Dai_Krepeg(std::vector<std::pair<std::string, TKrepeg*>>& Mas) const;
  void Dai_MasPaz(std::vector<std::string>& Mas) const;
  void Dai_PL(std::vector<std::string>& Mas) const;
  void Dai_ParamOtw(int& Otw, int& OtwGl, int& OtwTor) const;

  // Moves, turns and scales the panel as furniture: the transformed copy goes to the
  // owner buffer (gde) or OblWrite, with its 3D position, angles, type, orientation
  // and parts changed to match.
  void Affin(bool gde, double fi, double dx, double dy, double ms, const Pnt& tpov, bool ris) override;
  // Stretch inside the window of command points 1 and 2, along the larger of dx, dy.
  void LinRN(bool gde, double dx, double dy) override;
  // Moves the panel so that its 3D position becomes (px, py, pz).
  void NewPnt(double px, double py, double pz);
  // A flat copy for a kit drawing, its outline cut to size at (0, 0).
  std::unique_ptr<TBlockM> AffinKolj();
  // A copy mirrored about the vertical through the middle of the outline.
  std::unique_ptr<TBlockM> SummetForIzo();

  void OblAllClear();
  // Removes this panel's fasteners from the other panels of the view, unless the
  // editor is rebuilding, then clears its own.
  void DelKrep();
  void ZaswetPlast(bool es, int gde);

  bool NewTL_Color(int tl, TPColor Cl) override;
  void AllClear() override;
  std::unique_ptr<TElement> Copy() const override;
  void Zaswet(bool es) override;
  void Delete() override;
  void Inokno(const Pnt& p1, const Pnt& p2, uint8_t peres, bool& us) override;
  void Gabarit(Pnt& p1, Pnt& p2) override;
  // No record of its own: the records of its drawing, in the enclosing list.
  void SaveToFile(TMvrStreamWrapper& Stream, int AVersion) override;
  int32_t SavedRecordCount() const override;

private:
  TOblBufer* OutlineBuffer() const;
  // Every other panel block (another number) in the layers of the current view from
  // index 1, inside blocks and assemblies too.
  template <class F>
  void ForEachOtherPanel(F&& Fn);
  // Removes from Other the first fastener numbered like each of ours; true when any.
  bool RemoveSharedFrom(TBlockM& Other);
};

struct TDraftServices;
// Numbers the fasteners of the panels of L densely from 1.
void RenumberFastenersInList(TOblBufer& L);
// Puts the furniture's entries into the services table.
void InstallFurnitureServices(TDraftServices& S);
