// A view with the real dimension edit command: dimensions built as the drawing
// generator builds them, the text dialog answered by the test, and the scripted clicks
// of a drag.
#pragma once

#include "draftcmds/tests/EngineTestSupport.h"

#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/editor/Editor2D.h"
#include "draft2d/elements/Annotation.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"
#include "draft2d/model/Otkat.h"
#include "draft2d/model/ShapeList.h"
#include "draftcmds/dimensions/DimensionEdit.h"
#include "draftcmds/dimensions/DimensionLayout.h"
#include "draftcmds/dimensions/DimensionLines.h"
#include "draftcmds/dimensions/DimensionServices.h"
#include "draftcmds/dimensions/DimensionText.h"
#include "draftcmds/engine/EditCommands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace DimensionEditSupport {

// Lets the factor stand first, as in R * Pnt{...}, by handing over to Pnt's own operator with the
// factor on the right.
inline Pnt operator*(double K, const Pnt& P)
{
  return P * K;
}

inline double Rad(double Degrees)
{
  return Degrees * std::numbers::pi / 180;
}

// Expected point first. The tolerance applies to each coordinate separately, not to the distance.
inline void ExpectNear(const Pnt& E, const Pnt& A, double Tol = 1e-6)
{
  EXPECT_NEAR(E.xp, A.xp, Tol);
  EXPECT_NEAR(E.yp, A.yp, Tol);
}

// The Add helpers write a finished dimension into the layer, Edit starts the command on it, and
// Drag or EditTextPressed change it. The tests then fetch the result again through Dim() and
// compare its parts.
class DimensionEditTest : public TEngineTest {
protected:
  void SetUp() override
  {
    TEngineTest::SetUp();
    // Start() begins the edit by its name, so the edit commands are registered before any test
    // runs.
    RegisterEditCommands(*Cmd);
    TEditorContext& c = Editor->Context;
    // The expected coordinates and arrow styles in the tests rest on these values.
    c.ParRaz80.strraz = 1;
    c.ParRaz80.strrazmm = 5;
    c.ParRaz80.htxtrn = 5;
    c.Drafting.ParRaz = Tparraz{};
    // Replaces the text dialog. Calls are counted, and without a DialogAnswer the dialog counts as
    // cancelled.
    Cmd->DimensionTextDialog = [this](TRazmer& D, bool Editing) {
      ++Dialogs;
      EXPECT_TRUE(Editing);
      return DialogAnswer ? DialogAnswer(D) : false;
    };
  }

  // Points are numbered from 1: the last of three grips is Point(3).
  TShapeList& Grips() const { return *Editor->Model.ShapeList2D; }
  // The cast to a reference throws if another command is current, so a test fails here and not on
  // a wrong object.
  TcmRazmEdit& Command() { return dynamic_cast<TcmRazmEdit&>(Current()); }
  int UndoCount() const { return Editor->Model.OknTek->OblOtkat->Count(); }

  // The builder state a new dimension starts from.
  void Fresh(uint8_t Kind, uint8_t Subtype)
  {
    TDimBuilderState& b = Editor->Context.Dim;
    // Wipes the whole builder state, so Fresh must come before a helper sets points, sides or
    // radii in it.
    b = TDimBuilderState{};
    b.DimKind = Kind;
    b.DimSubtype = Subtype;
    Editor->Context.ColorTek = {};
  }

  // Called last, once the lines and texts are written. The subtype comes from the state that Fresh
  // set. Place is where the text stands: 1 on the line, 2 on a shelf, 3 along the line or arc.
  TRazmer& Finish(TNewStructure<TRazmer>& Made, uint8_t Kind, double Value, int16_t Place)
  {
    TRazmer& r = Made.Made();
    SetParamRazmer(r, TRazmerParams{.Kind = Kind, .Value = Value, .Mark = -1});
    r.gde_nadp = Place;
    r.podtip = Editor->Context.Dim.DimSubtype;
    Window->RepaintAll();
    return r;
  }

  std::string ValueText(uint8_t Kind, double Value)
  {
    // The bare value, with no tolerance code, zero deviations and -1 for no star, so tests can
    // compare it with the text in the drawing.
    return ComposeDimensionText(Kind, "", 0, Value, 0, 0, -1, false, "", "", "");
  }

  // A linear dimension of P1 and P2 whose second extension line meets the line at D.
  TRazmer& AddLinear(const Pnt& P1, const Pnt& P2, const Pnt& D)
  {
    TEditorContext& c = Editor->Context;
    TNotDrawGuard quiet;
    Fresh(1, 0);
    auto made = NewRazmer(Layer());
    // The line writer takes its points from these slots, so they are filled before the call.
    c.KomPnt[1] = P1;
    c.KomPnt[2] = P2;
    c.KomPnt[3] = D;
    WriteLinearDimensionLines(::Editor(), true, 0, 0, 0);
    bool zone = false;
    OrderDimensionLine(::Editor(), c.Dim.PrimitivTek.L, zone);
    // Measured by the calls above, not passed in: Fresh had cleared it.
    const double v = c.Dim.PrimitivTek.MIN;
    SetDimensionTexts(::Editor(), ValueText(1, v), "");
    PlaceDimensionTextOnLine(::Editor(), c.Dim.PrimitivTek.L);
    return Finish(made, 1, v, 1);
  }

  void ClearLayer()
  {
    TNotDrawGuard quiet;
    while (Layer().Count() > 0)
      Layer().Extract(0);
  }

  // The only dimension of the layer.
  TRazmer& Dim() const
  {
    for (int i = 0; i < Layer().Count(); ++i)
      if (auto* r = dynamic_cast<TRazmer*>(Layer().Items(i)))
        return *r;
    // Throwing ends the test with a message where a null result would have to be checked by every
    // caller.
    throw std::runtime_error("no dimension");
  }

  void Start()
  {
    Cmd->StartCommand("TcmRazmEdit");
    Idle();
  }
  // The edit started by a click on the dimension at P.
  void Edit(const Pnt& P)
  {
    Start();
    Click(P);
  }
  void Drag(const Pnt& Grip, const Pnt& To)
  {
    // A drag is two clicks with moves between them, not a held button. The halfway move makes the
    // preview change more than once before the drop.
    Click(Grip);
    Move(MiddlePnt(Grip, To));
    Move(To);
    Click(To);
  }
  void EditTextPressed()
  {
    Move({301, 301});
    // The handler is called directly, so the button's pressed state has to be set by hand first.
    Command().EditNadpis->SetDown(true);
    Command().NadpisClick();
    Idle();
  }
  // For use inside a DialogAnswer: leaves the new text in the builder state, as an accepted dialog
  // would.
  void SetTexts(const std::string& Text)
  {
    SetDimensionTexts(::Editor(), Text, "");
  }

  // Looks at the dimension's direct parts in drawing order; other kinds of element that carry a
  // text line are passed over.
  static std::vector<std::string> Texts(const TRazmer& D)
  {
    std::vector<std::string> t;
    for (int i = 0; i < D.Structur->Count(); ++i)
      if (const StrTxtNew* s = D.Structur->Items(i)->TextLine(); s && D.Structur->Items(i)->nom == ElemText)
        t.push_back(s->txt);
    return t;
  }
  // N counts texts from 0. With fewer texts the result is a default point, not a failure.
  static Pnt TextAt(const TRazmer& D, int N)
  {
    int k = 0;
    for (int i = 0; i < D.Structur->Count(); ++i)
      if (const StrTxtNew* s = D.Structur->Items(i)->TextLine(); s && D.Structur->Items(i)->nom == ElemText)
        if (k++ == N)
          return s->tp;
    return {};
  }
  static void ExpectLine(const TRazmer& D, int I, const Pnt& A, const Pnt& B)
  {
    // Guards the access below. A fatal assertion leaves only this helper, so the calling test runs
    // on.
    ASSERT_LT(I, D.Structur->Count());
    const LIN l = D.Structur->Items(I)->View().L;
    ExpectNear(A, l.pl1);
    ExpectNear(B, l.pl2);
  }
  // Every element of a list and its geometry, to compare states.
  static std::string Describe(const TOblBufer& List)
  {
    std::ostringstream s;
    // Nine significant digits: smaller differences do not make two states unequal.
    s.precision(9);
    for (int i = 0; i < List.Count(); ++i) {
      const TElement& e = *List.Items(i);
      const TDraftElemView v = e.View();
      s << int(e.nom) << ' ' << v.L.pl1.xp << ' ' << v.L.pl1.yp << ' ' << v.L.pl2.xp << ' ' << v.L.pl2.yp << ' '
        << v.D.pl1.xp << ' ' << v.D.pl1.yp << ' ' << v.D.pl2.xp << ' ' << v.D.pl2.yp << ' ' << v.O.RO << ' '
        << e.tipns << ' ' << e.tipks;
      if (const StrTxtNew* t = e.TextLine())
        s << " '" << t->txt << "' " << t->tp.xp << ' ' << t->tp.yp;
      if (const auto* r = dynamic_cast<const TRazmer*>(&e))
        s << " [" << r->Zna << ' ' << r->gde_nadp << ' ' << Describe(*r->Structur) << ']';
      s << '\n';
    }
    return s.str();
  }

  static std::string Describe(const TElement& E)
  {
    // A copy goes into a temporary list, so the element stays where it is and is described in the
    // same format as a whole list.
    TOblBufer one(ScratchLayerNumber);
    one.Add(E.Copy());
    return Describe(one);
  }

  int Dialogs = 0;
  // Returns true to accept and false to cancel, and may change the dimension or the context first.
  std::function<bool(TRazmer&)> DialogAnswer;
};

} // namespace DimensionEditSupport
