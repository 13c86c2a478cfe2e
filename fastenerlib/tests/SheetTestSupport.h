// Sheet documents built in memory from the furniture records of 2D drawings, and the
// 3D designer they are converted into.
#pragma once

#include "draft2d/base/EditorContext.h"
#include "draft2d/tests/ServicesTestSupport.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/furniture2d/PanelBlock.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblOkn.h"
#include "fastenerlib/SheetImport.h"
#include "fastenerlib/SheetImportPanels.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

class SheetTest : public ::testing::Test {
protected:
  SheetTest() { RegisterFurnitureClasses(); }

  TOblBufer& Layer(int View = 1, int Index = 1) { return *Doc.Items(View)->Items(Index); }

  // A panel of type Tip at 3D position P whose outline is the rectangle W x H drawn at
  // its projected place on the sheet.
  static std::unique_ptr<TBlockM> Panel(int Tip, double W, double H, double Z, const Pnt3& P = {})
  {
    auto b = std::make_unique<TBlockM>(Tip, TPColor{});
    b->p = P;
    b->X = W;
    b->Y = H;
    b->Z = Z;
    if (TOblBufer* o = PanelOutline(*b)) {
      const Pnt at = SheetOrigin(*b);
      AddRectangle(*o, TPColor{}, 1, at, Pnt{at.xp + W, at.yp + H});
    }
    return b;
  }
  // The sheet point that the contour origin of the panel comes from.
  static Pnt SheetOrigin(const TBlockM& B)
  {
    switch (B.Tip) {
    case 2:
    case 5:
    case 8:
      return {B.p.zp, -B.p.xp};
    case 1:
    case 6:
    case 9:
      return {B.p.xp, B.p.yp};
    default:
      return {B.p.zp, B.p.yp};
    }
  }
  TBlockM& AddPanel(std::unique_ptr<TBlockM> B, TOblBufer* Into = nullptr)
  {
    return static_cast<TBlockM&>(*(Into ? Into : &Layer())->Add(std::move(B)));
  }

  // A fastener record of B shared with the panels Others (in that order after B).
  static TKrepeg& AddRecord(TBlockM& B, int Fnom, int Tipkr, int TipIz, const std::string& Txt,
                            std::vector<TBlockM*> Others = {})
  {
    TKrepeg& k = B.OblKrepPanel.Add(std::make_unique<TKrepeg>(Fnom, TipIz));
    k.Tipkr = Tipkr;
    k.txt = Txt;
    k.MasP.push_back(&B);
    for (TBlockM* o : Others)
      k.MasP.push_back(o);
    return k;
  }

  // The objects of class T anywhere in the model.
  template <class T>
  std::vector<T*> All() const
  {
    std::vector<T*> r;
    DS.Model()->DoAction([&](TObject3D* O) { r.push_back(static_cast<T*>(O)); }, &T::ClassInfo);
    std::reverse(r.begin(), r.end());
    return r;
  }

  bool Convert()
  {
    return Importer.Convert(Doc, *DS.Model());
  }

  TEditorContext Context{TestDraftServices()};
  TEditorScope Scope{Context};
  TDraftModel Model{Context};
  TOblOkn Doc{"", 1.0};
  TDesigner3D DS{nullptr};
  TLDWImporter Importer;
};
