// Looking into drawn buffers from tests: texts, also inside blocks, and the dimensions
// and elements at the top level.
#pragma once

#include "draft2d/elements/Annotation.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/model/OblBufer.h"

#include <string>
#include <vector>

namespace buffer_probe {

inline bool HasText(TOblBufer& B, const std::string& S)
{
  for (int i = 0; i < B.Count(); ++i) {
    if (auto* t = dynamic_cast<TText*>(B.Items(i)); t && t->Tte.txt == S)
      return true;
    if (TOblBufer* inner = B.Items(i)->Inner(); inner && HasText(*inner, S))
      return true;
  }
  return false;
}

inline std::vector<double> DimensionValues(const TOblBufer& B)
{
  std::vector<double> v;
  for (int i = 0; i < B.Count(); ++i)
    if (auto* r = dynamic_cast<TRazmer*>(B.Items(i)))
      v.push_back(r->Zna);
  return v;
}

// The top-level elements of one type, in order.
template <class T>
std::vector<T*> Of(const TOblBufer& B)
{
  std::vector<T*> out;
  for (int i = 0; i < B.Count(); ++i)
    if (auto* e = dynamic_cast<T*>(B.Items(i)))
      out.push_back(e);
  return out;
}

// A text with its box: left, bottom, right, top.
struct TTextBox {
  std::string Text;
  double Left, Bottom, Right, Top;
  bool Overlaps(const TTextBox& O) const
  {
    return Left < O.Right && O.Left < Right && Bottom < O.Top && O.Bottom < Top;
  }
};

// The texts of every callout sign in B (blocks entered), as position numbers stand.
inline void CalloutTexts(const TOblBufer& B, bool InSign, std::vector<TTextBox>& Out)
{
  for (int i = 0; i < B.Count(); ++i) {
    TElement* e = B.Items(i);
    if (auto* t = dynamic_cast<TText*>(e); t && InSign && !t->Tte.txt.empty()) {
      Pnt lo, hi;
      t->Gabarit(lo, hi);
      Out.push_back({t->Tte.txt, lo.xp, lo.yp, hi.xp, hi.yp});
    } else if (const TOblBufer* inner = e->Inner()) {
      CalloutTexts(*inner, InSign || dynamic_cast<TSpecznak*>(e) != nullptr, Out);
    }
  }
}

// The first block at the top level; null when there is none.
inline TBlock* FirstBlock(const TOblBufer& B)
{
  const std::vector<TBlock*> blocks = Of<TBlock>(B);
  return blocks.empty() ? nullptr : blocks.front();
}

} // namespace buffer_probe
