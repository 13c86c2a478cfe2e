// The one container of drafting elements: a layer of a view, the inner list of a
// composite, or a scratch buffer (layer number 1000, and the selection buffer). The
// buffer owns its elements and keeps their owner reference and index; deleting from a
// layer hands the element to the open undo step, or back to the caller.
#pragma once

#include "draft2d/base/DraftElemList.h"
#include "draft2d/model/Element.h"

#include <memory>
#include <string>
#include <vector>

inline constexpr uint16_t ScratchLayerNumber = 1000;

class TOblBufer : public IDraftElemList {
public:
  explicit TOblBufer(uint16_t ns);
  ~TOblBufer() override;
  TOblBufer(const TOblBufer&) = delete;
  TOblBufer& operator=(const TOblBufer&) = delete;

  std::string ImjS;
  uint16_t Nomsl = 0;
  bool NewSl = false;
  TColor Color = 0;
  uint8_t SostS = 2; // 1 current, 2 visible, 3 hidden
  bool Dostup = true;
  bool ActivSl = true;
  bool WidimSl = true;
  TElement* AdrStrEl = nullptr; // the composite that owns this inner buffer; not owned

  // IDraftElemList.
  int Count() const override { return static_cast<int>(FItems.size()); }
  TDraftElemView Element(int Index) const override;

  // The element at Index; raises the list error outside 0..Count-1.
  TElement* Items(int Index) const;
  int IndexOf(const TElement* E) const;
  bool IsScratch() const;
  size_t Capacity() const { return FItems.capacity(); }

  void CopyOut(const TOblBufer& OblO);

  TElement* Add(std::unique_ptr<TElement> P);
  TElement* Insert(int Index, std::unique_ptr<TElement> P);
  void Wrobl(const TElement& P);
  void WroblInsert(int Index, const TElement& P);
  void CopyObl(const TOblBufer& Obl);
  // Copy False moves the elements (last first, so they arrive in reverse order).
  void AddList(TOblBufer& AOblBufer, bool Copy);
  // Removes the element at Index. A scratch buffer frees it; a layer hands it to the
  // open step of the current document's undo list, else of its redo list; otherwise
  // (and while KeepOnDelete is set) the element comes back to the caller. The sheet
  // frame is never deleted. Raises the list error for an index outside the buffer.
  std::unique_ptr<TElement> Delete(int Index);
  // Takes the element at Index out without any of the rules of Delete.
  std::unique_ptr<TElement> Extract(int Index);
  void AllClear();
  void AllDelet();
  void DeleteMebelElems();

  void Draw();
  void Zaswet(int Index, bool log);
  void SetActiv(bool log);
  void SetWidim(bool log) { WidimSl = log; }
  void New_Color(TPColor Cl);
  void SoberiPnt(double m);
  void Sdwig(double dx, double dy);
  void MoveElements(const Pnt& P, bool WithMstb);
  void MoveElements(double OffsetX, double OffsetY, bool WithMstb);
  bool ReplaceText(TReplaceTextData& Data, bool Replace);

  bool NotWork() const { return FItems.empty() || SostS == 3; }
  bool PustoS() const;
  bool EsOblSelect() const;
  bool EsNotWidim() const;
  bool IsDrawing() const;
  bool IsModel() const;
  TCountElems CountElems() const;
  // Raises ERangeError for a code outside 1..40.
  void GetCountElems(TCountElems& Counts) const;
  void dai_lod(int Index, Primitiv& lod) const;

  void Gabarit(Pnt& p1, Pnt& p2) const;
  void GabaritM(Pnt& p1, Pnt& p2) const;
  void GabaritG(Pnt& p1, Pnt& p2) const;
  void MinMaxPnt(Pnt& px1, Pnt& px2, Pnt& py1, Pnt& py2) const;
  void GetPntXY(const Pnt& P, Pnt& pnew, bool pox) const;

private:
  void Link(TElement& E, int Index);
  void CheckIndex(int Index) const;
  bool GabaritBox(Pnt& p1, Pnt& p2) const;

  std::vector<std::unique_ptr<TElement>> FItems;
};

// A stored hit result, and the small list of them the commands collect.
struct Tprimitiv {
  Primitiv P;
};

class TOblPrimitiv {
public:
  explicit TOblPrimitiv(int k) : kto(k) {}
  int kto;

  int Count() const { return static_cast<int>(FItems.size()); }
  const Primitiv& Items(int Index) const;
  void Add(const Primitiv& Pr);
  void Insert(int ind, const Primitiv& Pr);
  int FindEl(const Primitiv& Pr) const;
  void Del(const Primitiv& Pr);
  void Es_Izmenenie();
  void AllClear() { FItems.clear(); }

private:
  std::vector<std::unique_ptr<Tprimitiv>> FItems;
};
