// The title block drawn for standard sheets: frame and grid lines, the designation box,
// the cell texts, the format line and the roughness sign, measured with texts whose
// width is known per character.
#include "draftcmds/titleblock/TitleBlockDraw.h"
#include "draft2d/tests/ServicesTestSupport.h"

#include "draft2d/elements/Annotation.h"
#include "draft2d/model/OblOkn.h"
#include "draftcmds/tests/TitleBlockTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

size_t Chars(const std::string& S)
{
  return Utf8ToUtf16(S).size();
}

class TitleBlockDraw : public TTitleBlockTest {
protected:
  TitleBlockDraw()
  {
    FContext.Drafting.LineColors[1] = MakePColor(0x111111, false);
    FContext.Drafting.LineColors[2] = MakePColor(0x222222, false);
    FParams.Text().Italic = false;
    FParams.Text().FontName = "GostMavor";
  }

  void Draw(TListStamp& L, int Nomf, int Orienf, bool Wsp, double H, double W, int Kratf = 1)
  {
    L.Nomf = uint8_t(Nomf);
    L.Orienf = uint8_t(Orienf);
    L.wsp_graf = Wsp;
    L.Kratf = uint8_t(Kratf);
    FWrite.AllClear();
    DrawShtamp(FContext, L, H, W);
  }

  std::vector<const TLin*> Lines() const
  {
    std::vector<const TLin*> r;
    for (int i = 0; i < FWrite.Count(); ++i)
      if (auto* l = dynamic_cast<const TLin*>(FWrite.Items(i)))
        r.push_back(l);
    return r;
  }
  std::vector<const TText*> Texts() const
  {
    std::vector<const TText*> r;
    for (int i = 0; i < FWrite.Count(); ++i)
      if (auto* t = dynamic_cast<const TText*>(FWrite.Items(i)))
        r.push_back(t);
    return r;
  }
  // A line with these ends, in either direction, of the line type.
  bool HasLine(double X1, double Y1, double X2, double Y2, int Type = 1) const
  {
    for (const TLin* l : Lines()) {
      const LIN& s = l->Tli;
      auto at = [](const Pnt& P, double X, double Y) { return std::abs(P.xp - X) < 1e-9 && std::abs(P.yp - Y) < 1e-9; };
      if (l->tipl == Type && ((at(s.pl1, X1, Y1) && at(s.pl2, X2, Y2)) || (at(s.pl1, X2, Y2) && at(s.pl2, X1, Y1))))
        return true;
    }
    return false;
  }
  // Each row: the ends and the line type; Present false asks for no such line.
  struct TLineCase {
    double X1, Y1, X2, Y2;
    int Type = 1;
    bool Present = true;
  };
  void ExpectLines(std::initializer_list<TLineCase> Cases) const
  {
    for (const TLineCase& c : Cases)
      EXPECT_EQ(c.Present, HasLine(c.X1, c.Y1, c.X2, c.Y2, c.Type))
          << c.X1 << "," << c.Y1 << " - " << c.X2 << "," << c.Y2 << " type " << c.Type;
  }
  const TText* FindText(const std::string& S) const
  {
    for (const TText* t : Texts())
      if (t->Tte.txt == S)
        return t;
    return nullptr;
  }

};

TEST_F(TitleBlockDraw, A4VerticalFirstSheetWithTheDesignationBox)
{
  TListStamp l(1);
  Draw(l, 4, 1, false, 297, 210);
  ExpectLines({
      // Sheet edge thin, inner frame thick.
      {0, 0, 210, 0, 2},
      {0, 297, 0, 0, 2},
      {20, 5, 205, 5},
      {205, 292, 20, 292},
      // The block stands at (20, 5).
      {27, 35, 27, 60},
      {160, 40, 160, 25, 2},
      {205, 60, 20, 60},
      // The line between the sheet cells stands at 154, the cells divide at 155.
      {174, 25, 174, 20},
      {175, 25, 175, 20, 1, false},
      // A4 at multiplicity 1: the designation box along the top at the left.
      {20, 278, 90, 278},
      {90, 278, 90, 292},
      // Left strip, without the second one.
      {8, 5, 8, 150},
      {8, 172, 8, 292, 1, false},
  });
  for (const TLin* line : Lines())
    EXPECT_EQ(FContext.Drafting.LineColors[line->tipl].Color, line->ColorEl.Color);
  const TText* utv = FindText("Утв.");
  ASSERT_NE(nullptr, utv);
  EXPECT_DOUBLE_EQ(21, utv->Tte.tp.xp);
  EXPECT_DOUBLE_EQ(6, utv->Tte.tp.yp);
  EXPECT_TRUE(utv->Tte.Italic);
  EXPECT_EQ("GostMavor", utv->Tte.FontName);
  EXPECT_EQ(0x222222u, utv->ColorEl.Color);
  EXPECT_TRUE(FParams.Text().Italic);
}

TEST_F(TitleBlockDraw, TheGivenEditorIsDrawnIntoWhicheverIsCurrent)
{
  TListStamp l(1);
  l.Nomf = 4;
  l.Orienf = 1;
  l.Kratf = 1;
  FWrite.AllClear();
  {
    // Another editor current, without a model: the block still goes to the given one.
    TEditorContext other{TestDraftServices()};
    TEditorScope scope(other);
    DrawShtamp(FContext, l, 297, 210);
    DrawRoughnessSign(FContext, 1, "6,3", 297, 210);
    EXPECT_EQ(CurrentEditor(), &other);
  }
  EXPECT_TRUE(HasLine(0, 0, 210, 0, 2));
  EXPECT_NE(nullptr, FindText("Утв."));
  for (const TLin* line : Lines())
    EXPECT_EQ(FContext.Drafting.LineColors[line->tipl].Color, line->ColorEl.Color);
  EXPECT_NE(nullptr, dynamic_cast<const TSpecznak*>(FWrite.Items(FWrite.Count() - 1)));
}

TEST_F(TitleBlockDraw, TextDocumentsDrawNoDesignationBox)
{
  for (int n : {3, 4}) {
    SCOPED_TRACE(n);
    TListStamp l(n);
    Draw(l, 4, 1, false, 297, 210);
    ExpectLines({{20, 278, 90, 278, 1, false}, {90, 278, 90, 292, 1, false}, {20, 5, 205, 5}});
  }
  TListStamp text(3);
  Draw(text, 4, 1, false, 297, 210);
  EXPECT_TRUE(HasLine(20, 45, 205, 45));     // the 40 mm block's top
  EXPECT_TRUE(HasLine(170, 30, 170, 20));    // 150 between 15 and 25
  TListStamp next(4);
  Draw(next, 4, 1, false, 297, 210);
  EXPECT_TRUE(HasLine(195, 20, 195, 5));
  EXPECT_TRUE(HasLine(195, 13, 205, 13));
}

TEST_F(TitleBlockDraw, HorizontalA3WithTheAuxiliaryColumns)
{
  TListStamp l(1);
  Draw(l, 3, 0, true, 297, 420);
  const double x0 = 230;
  ExpectLines({
      {x0 + 185, 70, x0 + 65, 70},
      {x0 + 65, 70, x0 + 65, 60},
      // The 137 mm box at the top left.
      {20, 278, 157, 278},
      {157, 278, 157, 292},
      {157, 285, 104, 285},
      {90, 278, 90, 292},
      // The second strip from 172 to 292.
      {8, 172, 8, 292},
      {13, 292, 13, 172},
      {8, 232, 20, 232},
  });
  EXPECT_NE(nullptr, FindText("Справ. №"));
  EXPECT_NE(nullptr, FindText("Перв. примен."));
  // A vertical A1 sheet puts the box down the right frame line.
  Draw(l, 1, 1, false, 841, 594);
  EXPECT_TRUE(HasLine(575, 836, 575, 766));
  EXPECT_TRUE(HasLine(575, 766, 589, 766));
}

TEST_F(TitleBlockDraw, EntryCellsDrawTheLinesTheirFillingSelects)
{
  TListStamp l(1);
  TMasStamp& name = *l.Cells[18]; // "Наименование детали", 65..135 x 15..40
  name.s = {"Тумба", "", "Дуб"};
  Draw(l, 4, 1, false, 297, 210);
  EXPECT_EQ(nullptr, FindText("Тумба"));
  EXPECT_EQ(nullptr, FindText("Дуб"));
  name.s = {"Тумба", "прикроватная", ""};
  Draw(l, 4, 1, false, 297, 210);
  const TText* first = FindText("Тумба");
  const TText* second = FindText("прикроватная");
  ASSERT_NE(nullptr, first);
  ASSERT_NE(nullptr, second);
  // Two lines at h2 = 5 in a 25 mm cell: margin 5, baselines 30 and 20 above the block.
  EXPECT_DOUBLE_EQ(5 + 30, first->Tte.tp.yp);
  EXPECT_DOUBLE_EQ(5 + 20, second->Tte.tp.yp);
  EXPECT_DOUBLE_EQ(20 + 65 + (70 - 12.5) / 2, first->Tte.tp.xp);
  // The split material cell: line 1 on the left, 2 over 3 with a fraction line.
  TMasStamp& material = *l.Cells[4];
  material.s = {"Сталь", "Круг 20", "ГОСТ 2590"};
  Draw(l, 4, 1, false, 297, 210);
  const TText* m1 = FindText("Сталь");
  const TText* m2 = FindText("Круг 20");
  const TText* m3 = FindText("ГОСТ 2590");
  ASSERT_TRUE(m1 && m2 && m3);
  EXPECT_DOUBLE_EQ(20 + 67, m1->Tte.tp.xp);
  EXPECT_DOUBLE_EQ(5 + 15 - 5 - 5, m1->Tte.tp.yp);
  // m = 5/3: line 2 at 15 - m - 5, line 3 one step lower.
  EXPECT_NEAR(5 + 15 - 5.0 / 3 - 5, m2->Tte.tp.yp, 1e-9);
  EXPECT_NEAR(m2->Tte.tp.yp - 5.0 / 3 - 5, m3->Tte.tp.yp, 1e-9);
  const double x2 = 87 + 12.5 + 2; // after line 1 (12.5 wide) and 2 mm
  EXPECT_NEAR(x2 + (20 + 135 - x2 - 22.5) / 2, m3->Tte.tp.xp, 1e-9);
  EXPECT_TRUE(HasLine(m3->Tte.tp.xp, m3->Tte.tp.yp + 5 + 5.0 / 6, m3->Tte.tp.xp + 22.5, m3->Tte.tp.yp + 5 + 5.0 / 6));
}

TEST_F(TitleBlockDraw, FormatLineWithTheMultiplicity)
{
  struct Case {
    int Kratf;
    std::string Text;
  };
  for (const Case& c : {Case{1, "Формат A4"}, Case{3, "Формат A4\u2A2F3"}, Case{10, "Формат A4\u2A2F10"}}) {
    TListStamp l(1);
    Draw(l, 4, 1, false, 297, 210, c.Kratf);
    const TText* t = FindText(c.Text);
    ASSERT_NE(nullptr, t) << c.Text;
    EXPECT_DOUBLE_EQ(1, t->Tte.tp.yp);
    EXPECT_NEAR(20 + 160, t->Tte.tp.xp + 1.75 * double(Chars(c.Text)) / 2 * 1, 1e-9);
    EXPECT_EQ(1, t->Tte.gde_tp);
  }
  TListStamp a0(1);
  Draw(a0, 5, 1, false, 1189, 841);
  EXPECT_NE(nullptr, FindText("Формат A0"));
}

TEST_F(TitleBlockDraw, DesignationRepeatedInTheBox)
{
  TListStamp l(1);
  TMasStamp& number = *l.Cells[54];
  number.s = {"АБВГ.301122.001", "", ""};
  Draw(l, 4, 1, false, 297, 210);
  std::vector<const TText*> both;
  for (const TText* t : Texts())
    if (t->Tte.txt == number.s[0])
      both.push_back(t);
  ASSERT_EQ(2u, both.size());
  const TText& box = *both[1];
  EXPECT_NEAR(std::numbers::pi, box.Tte.nakstr, 1e-12);
  const double w = 0.5 * 10 * 15; // 75 mm at h1 = 10: compressed to 65
  EXPECT_NEAR(65 / w, box.Tte.sug, 1e-12);
  EXPECT_DOUBLE_EQ(88, box.Tte.tp.xp);
  EXPECT_DOUBLE_EQ(297 - 8, box.Tte.tp.yp);
  // A short designation is moved into the middle of the box.
  number.s[0] = "АБ.1";
  Draw(l, 1, 1, false, 841, 594);
  const TText* turned = nullptr;
  for (const TText* t : Texts())
    if (t->Tte.txt == "АБ.1" && std::abs(t->Tte.nakstr - std::numbers::pi / 2) < 1e-12)
      turned = t;
  ASSERT_NE(nullptr, turned);
  EXPECT_DOUBLE_EQ(594 - 7, turned->Tte.tp.xp);
  EXPECT_DOUBLE_EQ(841 - 73 + (65 - 20.0) / 2, turned->Tte.tp.yp);
  EXPECT_DOUBLE_EQ(1, turned->Tte.sug);
}

TEST_F(TitleBlockDraw, RoughnessSignKinds)
{
  FContext.Drafting.MstbTek = 2;
  struct Case {
    int Kind;
    int Lines;
    int Circles;
  };
  for (const Case& c : {Case{1, 2, 0}, Case{3, 15, 0}, Case{4, 14, 1}, Case{5, 3, 0}, Case{6, 2, 1}}) {
    SCOPED_TRACE(c.Kind);
    FWrite.AllClear();
    DrawRoughnessSign(FContext, c.Kind, "6,3", 297, 210);
    ASSERT_EQ(1, FWrite.Count());
    auto& sign = At<TSpecznak>(FWrite, 0);
    EXPECT_EQ(RoughnessSignBase + c.Kind, sign.nomspc);
    ExpectNear({178 / 2.0, 267 / 2.0}, sign.Tp);
    int lines = 0, circles = 0;
    const TText* text = nullptr;
    for (int i = 0; i < sign.Structur->Count(); ++i) {
      lines += dynamic_cast<TLin*>(sign.Structur->Items(i)) ? 1 : 0;
      circles += dynamic_cast<TOkr*>(sign.Structur->Items(i)) ? 1 : 0;
      if (auto* t = dynamic_cast<TText*>(sign.Structur->Items(i)))
        text = t;
    }
    EXPECT_EQ(c.Lines, lines);
    EXPECT_EQ(c.Circles, circles);
    ASSERT_NE(nullptr, text);
    // "6,3" at height 7 is 10.5 wide, times the scale 21: more than twice 7.
    const double x = 178 + ((c.Kind >= 2 && c.Kind <= 4) ? 1 : 0);
    EXPECT_NEAR((x - 21) / 2, text->Tte.tp.xp, 1e-9);
    EXPECT_NEAR((267 + 12) / 2.0, text->Tte.tp.yp, 1e-9);
  }
}

} // namespace
