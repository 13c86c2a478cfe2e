// The base of every element of a 2D drawing, its type codes, the per-type counters
// and the base of the composite elements. Every element lives in exactly one buffer
// (TOblBufer), which owns it.
#pragma once

#include "draft2d/base/DraftElemList.h"
#include "draft2d/base/DraftRecords.h"
#include "persistence/MvrStream.h"

#include <bitset>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TOblBufer;

// Type codes (DraftElemList.h holds those of lines, circles, arcs, splines, blocks).
inline constexpr uint8_t ElemPoint = 4;
inline constexpr uint8_t ElemText = 5;
inline constexpr uint8_t ElemHatch = 6;
inline constexpr uint8_t ElemSign = 7;
inline constexpr uint8_t ElemStamp = 8;
inline constexpr uint8_t ElemDimension = 9;
inline constexpr uint8_t ElemFramedText = 12;
inline constexpr uint8_t ElemRaster = 17;
inline constexpr uint8_t ElemTextBlock = 19;
inline constexpr uint8_t ElemPanel = 20;
inline constexpr uint8_t ElemFurnitureItem = 22;
inline constexpr uint8_t ElemEstimate = 23;
inline constexpr uint8_t ElemAssembly = 30;
inline constexpr uint8_t ElemLight = 31;
inline constexpr uint8_t ElemFurnitureGroup = 35;

// Line type of invisible auxiliary elements, and of lines with their own thickness.
inline constexpr uint16_t LineTypeHidden = 10;
inline constexpr uint16_t LineTypeThick = 8;

// A set of type codes (and option members) 0..127.
using TElemTypes = std::bitset<128>;
TElemTypes MakeElemTypes(std::initializer_list<int> Codes);

// Which ends of a line or arc a point-editing command drags; EditPnt reads it. The
// element's type code stays what it is.
enum class TDragEnds : uint8_t { None = 0, LineSecond = 10, ArcSecond = 30, ArcBoth = 31 };

// A fastener attached to an element; the furniture in drawings implements it.
class TKrepegBase {
public:
  virtual ~TKrepegBase() = default;
  virtual std::unique_ptr<TKrepegBase> CopyBase() const = 0;
};

class TElement {
public:
  TElement(uint8_t n, TPColor cl, uint16_t t1, uint16_t t2, uint16_t t3, double r);
  virtual ~TElement();
  TElement(const TElement&) = delete;
  TElement& operator=(const TElement&) = delete;

  uint8_t nom = 0;
  TPColor ColorEl;
  bool widim = true;
  bool jrk = false;
  uint16_t tipl = 0;
  uint16_t tipns = 0;
  uint16_t tipks = 0;
  double Sizestr = 0;
  double tolst = -1.0;
  std::vector<std::unique_ptr<TKrepegBase>> MasKromka;
  bool Paz = false;
  void* TMPAdres = nullptr;
  TOblBufer* AdresObl = nullptr; // not owned
  int32_t adresEl = 0;
  bool TmpNotWidim = false;
  bool EditEl = true;
  int32_t inkont = 0;
  int32_t Gdepnt = 0;
  bool KromVid = false;
  bool KromRis = false;
  TDragEnds DragEnds = TDragEnds::None;

  // The element at adresEl of AdresObl: for a copy, the element it was made from.
  // Null when the owner does not hold that index.
  TElement* OriginalElem() const;

  virtual bool NewTL_Color(int tl, TPColor Cl);
  virtual void AllClear() {}
  // A new element of the same class with the same data; null for classes that cannot
  // be copied.
  virtual std::unique_ptr<TElement> Copy() const { return nullptr; }
  virtual void Draw() {}
  virtual void Zaswet(bool es) { jrk = es; }
  // Erases the element's image; the element stays.
  virtual void Delete() {}
  virtual void Find(const TElemTypes& Types, const Pnt& P, double& Dist, Pnt& Pn, int& Index);
  virtual void Summet(bool gde, const LIN& l, bool ris);
  virtual void Affin(bool gde, double fi, double dx, double dy, double ms, const Pnt& tpov, bool ris);
  virtual void Sdwig(double dx, double dy);
  virtual void RadRN(const Pnt& pc, double dr);
  virtual void LinRN(bool gde, double dx, double dy);
  virtual void PntRN(bool gde, double dx, double dy);
  virtual void EditPnt(bool gde, const Pnt& p1, const Pnt& p2);
  virtual void UglRN(const Pnt& pc, double fi, bool vs_lin);
  virtual void SaveToFile(TMvrStreamWrapper& Stream, int AVersion);
  // How many records of the enclosing list SaveToFile writes (0 for elements that
  // write none): a structure's count field must match what its inner list wrote.
  virtual int32_t SavedRecordCount() const { return 0; }
  virtual void SaveToDXF() {}
  virtual void Inokno(const Pnt& p1, const Pnt& p2, uint8_t peres, bool& us);
  virtual void Gabarit(Pnt& p1, Pnt& p2);
  virtual void DaiPnt(double m);
  virtual bool ReplaceText(TReplaceTextData& Data, bool Replace);

  // The inner buffer of a composite; null for simple elements.
  virtual TOblBufer* Inner() const { return nullptr; }
  // The caption of a block; empty for other elements.
  virtual std::string Caption() const { return {}; }
  // Number parameter I (from 1) of the extra parameter list of a furniture element.
  virtual std::optional<double> ExtraParam(int I) const;
  // The text line of a text element; null for other elements.
  virtual const StrTxtNew* TextLine() const { return nullptr; }
  // How the list operations see the element: its code, geometry and inner list.
  virtual TDraftElemView View() const;

protected:
  // The base part of a copy: fasteners, the temporary link, the edit mark and the
  // owner reference with the index.
  void CopyBaseTo(TElement& p1) const;
};

// The base of composite elements: the inner buffer is owned, numbered with the current
// layer at creation, and knows its composite.
class TStructurs : public TElement {
public:
  TStructurs(uint8_t n, TPColor Col);
  ~TStructurs() override;

  std::unique_ptr<TOblBufer> Structur;

  // The best inner element; writes only when it beats the incoming distance.
  void Find(const TElemTypes& Types, const Pnt& P, double& Dist, Pnt& Pn, int& Index) override;
  void Inokno(const Pnt& p1, const Pnt& p2, uint8_t peres, bool& us) override;
  std::unique_ptr<TElement> Copy() const override;
  void Draw() override;
  void Zaswet(bool es) override;
  void Delete() override;
  void Sdwig(double dx, double dy) override;
  void Gabarit(Pnt& p1, Pnt& p2) override;
  void DaiPnt(double m) override;
  bool ReplaceText(TReplaceTextData& Data, bool Replace) override;
  // The changing operations never edit a structure in place: they build a changed
  // copy whose inner elements recreate themselves in it through OblWrite
  // (elements/Structures.cpp).
  void Affin(bool gde, double fi, double dx, double dy, double ms, const Pnt& tpov, bool ris) override;
  void Summet(bool gde, const LIN& l, bool ris) override;
  void LinRN(bool gde, double dx, double dy) override;
  void PntRN(bool gde, double dx, double dy) override;
  void UglRN(const Pnt& pc, double fi, bool vs_lin) override;
  void RadRN(const Pnt& pc, double dr) override;
  // The inner records; an inner list that writes no record writes the empty record.
  // The structure class writes its own record before.
  void SaveToFile(TMvrStreamWrapper& Stream, int AVersion) override;
  // The count field of the structure's own record: the records SaveToFile writes.
  int32_t InnerRecordCount() const;
  int32_t SavedRecordCount() const override { return 1; }
  TOblBufer* Inner() const override { return Structur.get(); }
  TDraftElemView View() const override;

protected:
  // Copies the inner elements into p1's buffer and the base part.
  void CopyStructTo(TStructurs& p1) const;
};

int SumCountElems(const TCountElems& Counts, const TElemTypes& Types);
bool IsRamkaBlock(const TElement* E);
bool IsSborkaBlock(const TElement* E);

// The record header of the current format: Word type, Integer count.
void WriteElHeader(TMvrStreamWrapper& S, uint16_t Type, int32_t Count);
