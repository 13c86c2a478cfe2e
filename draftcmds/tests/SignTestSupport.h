// A drawing context for the special-sign and rescale tests: a text renderer whose
// widths follow the sheet (half the height per character, divided by the view
// scale), the drawing parameters at a 5 mm text height, the builders' services
// installed, and a compact text form of an inner element list for golden lists.
#pragma once

#include "draft2d/tests/ElementsTestSupport.h"
#include "draft2d/tests/ServicesTestSupport.h"

#include <optional>
#include <string>

class TSheetTexts : public ITextRenderer {
public:
  double TextWidth(const TTextPlacement& T) const override;
  void TextBox(const TTextPlacement& T, double Margin, Pnt& P1, Pnt& P2) const override;
  void DrawText(const TTextPlacement&, TColor, int, TOblBufer*) override {}
};

class TSignTest : public TElementsTest {
protected:
  TSignTest();

  void SetScale(double M) { FContext.Drafting.MstbTek = M; }
  // The width of S in the test renderer at the drawing parameters' height.
  double W(const std::string& S, double Height = 5) const;
  // One line per element: "L2 1/0 (x y)-(x y)" for a line of type 2 with its end
  // styles, "C2 (x y) r", "A2 (x y)-(x y) c(x y) ccw", "T 'text' (x y) a=deg h=H".
  static std::string Dump(const TOblBufer& B);
  TElement& Item(int I) { return *FWrite.Items(I); }
  LIN Line(int I) { return Item(I).View().L; }
  const StrTxtNew& Text(int I) { return *Item(I).TextLine(); }

  TSheetTexts FSheet;
  std::optional<TDraftServicesScope> FServices;
};

inline double Length(const LIN& L)
{
  return std::hypot(L.pl2.xp - L.pl1.xp, L.pl2.yp - L.pl1.yp);
}
