/*
 * Gives drawing elements their shared state and do-nothing defaults, and gives composites versions
 * that pass the work on to an inner buffer. A composite creates that buffer in its constructor and
 * points it back at itself; drawing, moving and copying then run through the buffer or loop over
 * its elements. Copying has two layers: CopyStructTo carries the line attributes and inner
 * elements, then CopyBaseTo adds the part that simple elements share.
 */
#include "draft2d/model/Element.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/model/OblBufer.h"

TElemTypes MakeElemTypes(std::initializer_list<int> Codes)
{
  // Codes outside 0..127 are dropped, because bitset::set throws out_of_range for them: {5, 200}
  // sets just bit 5.
  TElemTypes t;
  for (int c : Codes)
    if (c >= 0 && c < 128)
      t.set(size_t(c));
  return t;
}

TElement::TElement(uint8_t n, TPColor cl, uint16_t t1, uint16_t t2, uint16_t t3, double r)
    : nom(n), ColorEl(cl), tipl(t1), tipns(t2), tipks(t3)
{
  // r counts just for the thick type: t1 = 8 with r = 2.5 gives tolst 2.5, while t1 = 1 gives -1.0
  // whatever r is.
  if (t1 == LineTypeThick) {
    // A line of given thickness has no end decorations.
    tolst = r;
    tipns = 0;
    tipks = 0;
  } else {
    tolst = -1.0;
  }
}

TElement::~TElement() = default;

TElement* TElement::OriginalElem() const
{
  if (!AdresObl || adresEl < 0 || adresEl >= AdresObl->Count())
    return nullptr;
  return AdresObl->Items(adresEl);
}

bool TElement::NewTL_Color(int tl, TPColor Cl)
{
  if (tl == tipl && Cl == ColorEl)
    return false;
  // A tl of zero or less keeps the present line type and a colour of -1 keeps the present colour,
  // so a caller can change one without the other.
  if (tl > 0) {
    tipl = static_cast<uint16_t>(tl);
    if (tl == LineTypeThick) {
      const TEditorContext* e = CurrentEditor();
      tolst = e ? e->DrawSettings.WidthCustom : TDrawSettings{}.WidthCustom;
    } else {
      tolst = -1.0;
    }
  }
  if (Cl.Color != -1)
    ColorEl = Cl;
  return tl > 0 || Cl.Color != -1;
}

// Dist stays untouched here, so a nearest-element search is not disturbed by an element that does
// not take part.
void TElement::Find(const TElemTypes&, const Pnt&, double&, Pnt&, int&) {}
void TElement::Summet(bool, const LIN&, bool) {}
void TElement::Affin(bool, double, double, double, double, const Pnt&, bool) {}
void TElement::Sdwig(double, double) {}
void TElement::RadRN(const Pnt&, double) {}
void TElement::LinRN(bool, double, double) {}
void TElement::PntRN(bool, double, double) {}
void TElement::EditPnt(bool, const Pnt&, const Pnt&) {}
void TElement::UglRN(const Pnt&, double, bool) {}
void TElement::SaveToFile(TMvrStreamWrapper&, int) {}

void TElement::Inokno(const Pnt&, const Pnt&, uint8_t, bool& us)
{
  us = false;
}

void TElement::Gabarit(Pnt& p1, Pnt& p2)
{
  p1 = {};
  p2 = {};
}

void TElement::DaiPnt(double) {}

bool TElement::ReplaceText(TReplaceTextData&, bool)
{
  return false;
}

std::optional<double> TElement::ExtraParam(int) const
{
  return std::nullopt;
}

TDraftElemView TElement::View() const
{
  TDraftElemView v;
  v.Type = nom;
  return v;
}

void TElement::CopyBaseTo(TElement& p1) const
{
  for (const auto& k : MasKromka)
    if (k)
      p1.MasKromka.push_back(k->CopyBase());
  // The source's buffer and index go along unchanged, which is what leads OriginalElem from the
  // copy back to its source.
  p1.TMPAdres = TMPAdres;
  p1.EditEl = EditEl;
  p1.AdresObl = AdresObl;
  p1.adresEl = adresEl;
}

TStructurs::TStructurs(uint8_t n, TPColor Col) : TElement(n, Col, 1, 0, 0, 0)
{
  const TEditorContext* e = CurrentEditor();
  Structur = std::make_unique<TOblBufer>(e ? e->SloyTek : 0);
  Structur->AdrStrEl = this;
}

TStructurs::~TStructurs() = default;

void TStructurs::CopyStructTo(TStructurs& p1) const
{
  // nom and ColorEl are absent because the constructor of p1 takes them; it also sets line type 1,
  // so the type and thickness must be carried over here.
  p1.widim = widim;
  p1.tipl = tipl;
  p1.tipns = tipns;
  p1.tipks = tipks;
  p1.tolst = tolst;
  p1.Structur->CopyObl(*Structur);
  CopyBaseTo(p1);
}

std::unique_ptr<TElement> TStructurs::Copy() const
{
  auto p = std::make_unique<TStructurs>(nom, ColorEl);
  CopyStructTo(*p);
  return p;
}

void TStructurs::Draw()
{
  if (TmpNotWidim)
    return;
  // The inner elements look as active or inactive as their structure.
  for (int i = 0; i < Structur->Count(); ++i)
    Structur->Items(i)->widim = widim;
  Structur->Draw();
}

void TStructurs::Zaswet(bool es)
{
  jrk = es;
  for (int i = 0; i < Structur->Count(); ++i)
    Structur->Items(i)->Zaswet(es);
}

void TStructurs::Delete()
{
  for (int i = 0; i < Structur->Count(); ++i)
    Structur->Items(i)->Delete();
}

void TStructurs::Sdwig(double dx, double dy)
{
  Structur->Sdwig(dx, dy);
}

void TStructurs::DaiPnt(double m)
{
  for (int i = 0; i < Structur->Count(); ++i) {
    TElement* e = Structur->Items(i);
    if (!e->TmpNotWidim)
      e->DaiPnt(m);
  }
}

bool TStructurs::ReplaceText(TReplaceTextData& Data, bool Replace)
{
  return Structur->ReplaceText(Data, Replace);
}

TDraftElemView TStructurs::View() const
{
  TDraftElemView v;
  v.Type = nom;
  v.Content = Structur.get();
  return v;
}

int SumCountElems(const TCountElems& Counts, const TElemTypes& Types)
{
  int sum = 0;
  // Code k is counted at index k - 1: types {1, 5} add Counts[0] and Counts[4]. Code 0 has no
  // counter.
  for (size_t k = 1; k <= Counts.size(); ++k)
    if (Types.test(k))
      sum += Counts[k - 1];
  return sum;
}

bool IsRamkaBlock(const TElement* E)
{
  return E && E->nom == ElemBlock && E->Caption() == "$$$Ramka";
}

bool IsSborkaBlock(const TElement* E)
{
  if (!E || E->nom != ElemAssembly)
    return false;
  const std::optional<double> p = E->ExtraParam(4);
  return p && *p == 1;
}

void WriteElHeader(TMvrStreamWrapper& S, uint16_t Type, int32_t Count)
{
  S.WriteWord(Type);
  S.WriteInteger(Count);
}
