// The default command's element edit: the edit points of the element double-clicked
// and the edit command a click on one of them starts.
#include "draftcmds/engine/Engine.h"

#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/editor/Editor2D.h"
#include "draft2d/editor/Selection.h"
#include "draft2d/editor/SnapPoints.h"
#include "draft2d/editor/View2D.h"
#include "draft2d/elements/Annotation.h"
#include "draft2d/elements/DerivedShapes.h"
#include "draft2d/elements/FontRenderer.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblOkn.h"
#include "draft2d/model/ShapeList.h"
#include "draftcmds/engine/AutoCommand.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// Elements are taken within this many pixels of the cursor.
constexpr double GripPickPixels = 20;

TElement* ElementAt(const Primitiv& Prm)
{
  auto* list = dynamic_cast<TOblBufer*>(Prm.OblAdres);
  return list && Prm.adres >= 0 && Prm.adres < list->Count() ? list->Items(Prm.adres) : nullptr;
}

const TLin* AsLine(const TElement* E)
{
  return dynamic_cast<const TLin*>(E);
}

const TText* AsText(const TElement* E)
{
  return dynamic_cast<const TText*>(E);
}

// The edit points of a sign by its kind; the texts met go to the text places
// of the sign edit.
std::vector<Pnt> SignGrips(TEditorContext& C, const TSpecznak& S, Primitiv& Tek, int& TextGrip, std::optional<Pnt>& Item3)
{
  TextGrip = 0;
  Item3.reset();
  std::vector<Pnt> g;
  const TOblBufer* inner = S.Structur.get();
  const int n = inner ? inner->Count() : 0;
  auto item = [&](int i) -> const TElement* { return i < n ? inner->Items(i) : nullptr; };
  std::array<Primitiv*, 4> places{&C.Dim.PrimitivExt1, &C.Dim.PrimitivExt2, &C.Dim.PrimitivText1,
                                 &C.Dim.PrimitivText2};
  int texts = 0;
  auto copyText = [&](const TText& T) {
    if (texts == 0)
      Tek.tt = T.Tte;
    else if (texts <= int(places.size()))
      places[size_t(texts - 1)]->tt = T.Tte;
    ++texts;
  };
  auto lineEnd = [&](int i) {
    if (const TLin* l = AsLine(item(i)))
      g.push_back(l->Tli.pl2);
  };
  auto textPos = [&](int i) {
    if (const TText* t = AsText(item(i))) {
      g.push_back(t->Tte.tp);
      copyText(*t);
    }
  };
  const int k = S.nomspc;
  if (k >= 1 && k <= 18) {
    g.push_back(S.Tp);
    lineEnd(0);
    lineEnd(1);
    textPos(2);
  } else if (k == 19 || k == 39) {
    g.push_back(S.Tp);
    lineEnd(0);
    textPos(1);
  } else if (k == 22 && n >= 5) {
    g.push_back(S.Tp);
    for (int i = 0; i < n - 4; ++i) {
      if (const TLin* l = AsLine(item(i))) {
        if (i == 0)
          g.push_back(l->Tli.pl1);
        g.push_back(l->Tli.pl2);
      } else {
        textPos(i);
      }
    }
  } else if (k >= 23 && k <= 30) {
    const TText* first = nullptr;
    for (int i = 0; i < n && !first; ++i) {
      if (const TLin* l = AsLine(item(i))) {
        if (i == 0)
          g.push_back(l->Tli.pl1);
        g.push_back(l->Tli.pl2);
      } else if ((first = AsText(item(i)))) {
        if (!g.empty())
          g.pop_back();
        g.push_back(first->Tte.tp);
        copyText(*first);
      }
    }
    if (first) {
      const Pnt tp = first->Tte.tp;
      std::vector<const TLin*> lines;
      for (int i = 0; i < n; ++i)
        if (const TLin* l = AsLine(item(i)))
          lines.push_back(l);
      const TLin* last = lines.empty() ? nullptr : lines.back();
      if (last && (PntEqual(last->Tli.pl1, tp) || PntEqual(last->Tli.pl2, tp)))
        last = lines.size() > 1 ? lines[lines.size() - 2] : nullptr;
      if (last) {
        const bool differs = k <= 26 ? !ValuesEqual(last->Tli.pl1.xp, tp.xp) : !ValuesEqual(last->Tli.pl1.yp, tp.yp);
        g.push_back(differs ? last->Tli.pl1 : last->Tli.pl2);
      }
    }
  } else if (k >= 35 && k <= 38) {
    for (int i = 0; i < n; ++i)
      if (const TLin* l = AsLine(item(i)); l && l->tipns != 0) {
        g.push_back(l->Tli.pl1);
        g.push_back(l->Tli.pl2);
        break;
      }
    bool placed = false;
    for (int i = 0; i < n; ++i)
      if (const TText* t = AsText(item(i))) {
        if (!placed)
          g.push_back(t->Tte.tp);
        placed = true;
        copyText(*t);
      }
  } else if (k >= 41 && k <= 46) {
    g.push_back(S.Tp);
    if (const TLin* l = AsLine(item(0)))
      g.push_back(l->Tli.pl2);
    for (int i = 0; i < n; ++i)
      if (const TLin* l = AsLine(item(i)); l && PntEqual(l->Tli.pl1, S.Tp) && g.size() > 1) {
        g[1] = l->Tli.pl2;
        break;
      }
    bool placed = false;
    for (int i = 0; i < n; ++i)
      if (const TText* t = AsText(item(i))) {
        if (!placed) {
          g.push_back(t->Tte.tp);
          Tek.MIN = t->Tte.nakstr;
        }
        placed = true;
        copyText(*t);
      }
  } else if (k == 40) {
    g.push_back(S.Tp);
    int arrow = -1;
    for (int i = 0; i < n && arrow < 0; ++i)
      if (const TLin* l = AsLine(item(i)); l && l->tipns != 0)
        arrow = i;
    std::vector<const TLin*> walk;
    for (int i = 1; i < n; ++i)
      if (const TLin* l = AsLine(item(i)); l && l->tipns == 0 && i != arrow - 1)
        walk.push_back(l);
    Pnt grip = S.Tp, joint = S.Tp;
    for (size_t j = 0; j + 1 < walk.size(); ++j) {
      const LIN& a = walk[j]->Tli;
      const LIN& b = walk[j + 1]->Tli;
      std::optional<Pnt> shared;
      for (const Pnt& p : {a.pl2, a.pl1})
        if (PntEqual(p, b.pl1) || PntEqual(p, b.pl2)) {
          shared = p;
          break;
        }
      if (!shared)
        continue;
      grip = grip + (*shared - joint);
      joint = *shared;
      g.push_back(grip);
    }
    if (const TLin* l = arrow >= 0 ? AsLine(item(arrow)) : nullptr) {
      g.push_back(l->Tli.pl1);
      Item3 = l->Tli.pl2;
    }
    for (int i = 0; i < n; ++i)
      textPos(i);
  } else if (k == 47) {
    for (int i = 0; i < n; ++i)
      if (const TLin* l = AsLine(item(i)); l && l->tipns == 0 && l->tipks == 0) {
        g.push_back(l->Tli.pl1);
        g.push_back(l->Tli.pl2);
        break;
      }
    auto known = [&](const Pnt& P) {
      return std::any_of(g.begin(), g.end(), [&](const Pnt& Q) { return PntEqual(P, Q); });
    };
    for (int i = 0; i < n; ++i)
      if (const TLin* l = AsLine(item(i)); l && (l->tipns != 0 || l->tipks != 0)) {
        const Pnt tip = l->tipns != 0 ? l->Tli.pl1 : l->Tli.pl2;
        if (!known(tip))
          g.push_back(tip);
      }
    for (int i = 0; i < n; ++i)
      if (const TText* t = AsText(item(i))) {
        g.push_back(t->Tte.tp);
        TextGrip = int(g.size());
        Tek.MIN = t->Tte.nakstr;
        copyText(*t);
        break;
      }
  } else if (k == 31) {
    g.push_back(S.Tp);
    for (int i = 0; i < n; ++i) {
      const TElement* e = item(i);
      if (const TLin* l = AsLine(e))
        g.push_back(l->Tli.pl2);
      else if (const auto* o = dynamic_cast<const TOkr*>(e))
        g.push_back({o->TOk.pl1.xp + o->TOk.RO, o->TOk.pl1.yp});
      else
        textPos(i);
    }
  } else if (k == 32 || k == 33) {
    g.push_back(S.Tp);
    if (const TLin* l = AsLine(item(2)))
      g.push_back(l->Tli.pl1);
    for (int i = 4; i < n; ++i) {
      if (const TLin* l = AsLine(item(i)))
        g.push_back(l->Tli.pl2);
      else
        textPos(i);
    }
  } else if (k == 52) {
    g.push_back(S.Tp);
    for (int i = 0; i < n; ++i)
      textPos(i);
  } else if (k == 50 || k == 51 || k > 52) {
    g.push_back(S.Tp);
    lineEnd(n - 1);
  }
  return g;
}

} // namespace

void TCommandEngine::CollectElementGrips()
{
  I2DView* w = Window();
  if (!w)
    return;
  TEventScope scope(*this);
  TcmCommand* cmd = GetCurrentCommand();
  TDraftModel& m = FEditor.Model;
  TEditorContext& c = FEditor.Context;
  if (!cmd || cmd->ClassName() != CmdClass::Default || AutoCommandActive() || !m.WidTek)
    return;
  Primitiv& tek = c.PrmMas[1];
  tek = Primitiv{};
  m.WidTek->FindPrm(MakeElemTypes({1, 2, 3, 5, 7, 9, 13, 16, 17, 19, 20, 39}), c.CursorPnt, tek, false);
  if (tek.npr == 0 || tek.MIN > PixelsToWorld(GripPickPixels)) {
    m.ShapeList2D->Cleer();
    return;
  }
  if (tek.Paz)
    return;
  if (m.OblSelect.Count() > 0)
    m.ShapeList2D->Cleer();
  tek.jrk_swet = false;
  UnZaswetView(FEditor);
  ClearSelect();
  RepaintChild2D(FEditor);
  ZaswetPrimitiv(tek, true, true);
  TElement* e = ElementAt(tek);
  std::vector<Pnt> g;
  if (tek.ins == 0) {
    switch (tek.npr) {
    case ElemLine:
    case ElemCircle:
    case ElemArc:
      g = CurveEditPoints(tek);
      break;
    case ElemText: {
      const StrTxtNew& t = tek.tt;
      Pnt box[4] = {t.tp, t.tp, t.tp, t.tp};
      GetTextGabarit(t.FontName, t.Italic, t.txt, t.nakstr, t.hsim, t.sug > 0 ? t.sug : 1, t.tp.xp, t.tp.yp, 0, box);
      g = {box[0], box[1], MiddlePnt(box[0], box[1])};
      break;
    }
    case ElemRaster:
      if (const auto* r = dynamic_cast<const TRastr*>(e))
        g = {r->Tp, r->Tp1, r->tk, r->Tp2};
      break;
    default:
      break;
    }
    for (size_t i = 0; i < g.size(); ++i)
      c.KomPnt[i + 1] = g[i];
    m.ShapeList2D->InitMas(int(g.size()));
  } else {
    switch (tek.ins) {
    case ElemDimension:
      if (tek.OblAdres == m.OblSloi[c.SloyTek]) {
        StartCommand("TcmRazmEdit");
        CurSizeAssigned = true;
        c.StepClick = true;
        if (FCurrent)
          FCurrent->RefreshAtCursor();
      }
      return;
    case ElemSpline:
      m.ShapeList2D->Init();
      if (const auto* s = dynamic_cast<const TSplain*>(e))
        for (int i = 0; i < std::min(s->countspl, 50); ++i)
          m.ShapeList2D->Add({s->masx[size_t(i)], s->masy[size_t(i)]});
      break;
    case ElemTextBlock:
      m.ShapeList2D->Init();
      if (e)
        if (const TText* t = e->Inner() && e->Inner()->Count() > 0 ? AsText(e->Inner()->Items(0)) : nullptr)
          m.ShapeList2D->Add(t->Tte.tp);
      break;
    case ElemSign:
      if (const auto* s = dynamic_cast<const TSpecznak*>(e)) {
        if (s->nomspc == 34 || s->nomspc == 48 || s->nomspc == 49)
          return;
        cmd->SetSubCommand(static_cast<uint8_t>(s->nomspc));
        tek.tt.hsim = c.Dim.TextHeight;
        tek.tt.Italic = c.Dim.TextItalic;
        for (Primitiv* p : {&c.Dim.PrimitivExt1, &c.Dim.PrimitivExt2, &c.Dim.PrimitivText1, &c.Dim.PrimitivText2})
          p->tt.txt.clear();
        int textGrip = 0;
        std::optional<Pnt> item3;
        g = SignGrips(c, *s, tek, textGrip, item3);
        for (size_t i = 0; i < g.size() && i < 10; ++i)
          c.KomPnt[i + 1] = g[i];
        m.ShapeList2D->InitMas(int(std::min<size_t>(g.size(), 10)));
        // The sign's edit reads the end of its arrow line there.
        if (item3)
          c.KomPnt[3] = *item3;
        if (textGrip > 0 && textGrip <= m.ShapeList2D->Count())
          m.ShapeList2D->Shapes(textGrip).tptxt = true;
      }
      break;
    default:
      break;
    }
  }
  if (m.ShapeList2D->Count() > 0)
    SetCommandStep(0);
}

void TCommandEngine::EditSelected()
{
  I2DView* w = Window();
  if (!w)
    return;
  TEventScope scope(*this);
  FEditor.Select2D.Close();
  TDraftModel& m = FEditor.Model;
  TEditorContext& c = FEditor.Context;
  if (m.ShapeList2D->Count() == 0)
    return;
  SetCommandStep(1);
  c.StepClick = false;
  const Primitiv& tek = c.PrmMas[1];
  std::string cls;
  if (tek.ins == 0) {
    switch (tek.npr) {
    case ElemLine:
      cls = "TcmEditLine";
      break;
    case ElemCircle:
      cls = "TcmEditCircle";
      break;
    case ElemArc:
      cls = "TcmEditDug";
      break;
    case ElemText:
      cls = "TcmOformTextEdit";
      break;
    case ElemRaster:
      cls = "TcmEditBitMap";
      break;
    default:
      break;
    }
  } else {
    switch (tek.ins) {
    case ElemSign:
      cls = "TcmEditSpecznak";
      break;
    case ElemSpline:
      cls = "TcmEditSpline";
      break;
    case ElemTextBlock:
      cls = "TcmOformTextEdit";
      break;
    default:
      break;
    }
  }
  if (cls.empty())
    return;
  SwitchCommand(cls);
  SetCommandStep(1);
  if (FCurrent)
    FCurrent->CmdFirstRun = true;
  RunCommandStep(true);
}
