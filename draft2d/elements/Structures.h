// Structures rebuild themselves through the target buffer OblWrite of the model:
// an operation that changes a structure appends a copy, points OblWrite at the
// copy's emptied inner list and lets every inner element recreate its changed
// version there. The guard below puts OblWrite back on every way out.
//
// TBlock is the named block; the sheet frame block "$$$Ramka" is never copied,
// saved, moved, mirrored, stretched or highlighted.
#pragma once

#include "draft2d/model/Element.h"

#include <string>

class TDraftModel;

// Points OblWrite of the current model at Target for the guard's lifetime and puts the
// buffer it held back afterwards, also when an exception leaves the scope.
class [[nodiscard]] TOblWriteGuard {
public:
  explicit TOblWriteGuard(TOblBufer* Target);
  TOblWriteGuard(TOblWriteGuard&& Other) noexcept;
  ~TOblWriteGuard();
  TOblWriteGuard(const TOblWriteGuard&) = delete;
  TOblWriteGuard& operator=(const TOblWriteGuard&) = delete;
  TOblWriteGuard& operator=(TOblWriteGuard&&) = delete;

  // The buffer OblWrite points at while the guard lives.
  TOblBufer& Target() const { return *FTarget; }
  // The buffer that comes back.
  TOblBufer* Saved() const { return FSaved; }

private:
  TDraftModel* FModel;
  TOblBufer* FSaved;
  TOblBufer* FTarget;
};

// The buffer that holds E; raises EDraft2DError when it belongs to none.
TOblBufer& OwnBuffer(const TElement& E);
// Where a committed change of E goes: its own buffer with gde, else OblWrite.
TOblBufer& CommitTarget(const TElement& E, bool gde);

// The element of class T an operation appended to Dest, which held CountBefore
// elements before; null when it added none (or another class).
template <class T>
T* AddedTo(TOblBufer& Dest, int CountBefore);

inline constexpr const char* RamkaCaption = "$$$Ramka";

class TBlock : public TStructurs {
public:
  TBlock(TPColor Col, std::string Caption, bool Fix);

  std::string zagolowok;
  bool fix = false;

  bool IsRamka() const { return zagolowok == RamkaCaption; }
  // Captions beginning with "$$$" mark system blocks.
  bool IsSystem() const { return zagolowok.rfind("$$$", 0) == 0; }

  std::string Caption() const override { return zagolowok; }
  // The sheet frame is never found; system blocks leave a window test's answer as the
  // caller set it.
  void Find(const TElemTypes& Types, const Pnt& P, double& Dist, Pnt& Pn, int& Index) override;
  void Inokno(const Pnt& p1, const Pnt& p2, uint8_t peres, bool& us) override;
  bool NewTL_Color(int tl, TPColor Cl) override;
  std::unique_ptr<TElement> Copy() const override;
  void Draw() override;
  void Zaswet(bool es) override;
  void Gabarit(Pnt& p1, Pnt& p2) override;
  void Sdwig(double dx, double dy) override;
  void Affin(bool gde, double fi, double dx, double dy, double ms, const Pnt& tpov, bool ris) override;
  void Summet(bool gde, const LIN& l, bool ris) override;
  void LinRN(bool gde, double dx, double dy) override;
  void PntRN(bool gde, double dx, double dy) override;
  void UglRN(const Pnt& pc, double fi, bool vs_lin) override;
  void RadRN(const Pnt& pc, double dr) override;
  void SaveToFile(TMvrStreamWrapper& Stream, int AVersion) override;
  int32_t SavedRecordCount() const override { return IsRamka() ? 0 : 1; }
};

// Appends a block (the buffer's layer colour, by layer) to Obl without drawing it and
// returns the guard that keeps OblWrite on its inner list: the caller adds the inner
// elements through the creation routines with WriteTarget() as destination, and
// OblWrite comes back when the guard ends.
TOblWriteGuard NewBlock(TOblBufer& Obl, const std::string& Caption, bool Fix);

#include "draft2d/model/OblBufer.h"

template <class T>
T* AddedTo(TOblBufer& Dest, int CountBefore)
{
  return Dest.Count() > CountBefore ? dynamic_cast<T*>(Dest.Items(Dest.Count() - 1)) : nullptr;
}
