// The shape and cutting tools driven through the editor: the cursor is put on exact
// plane points (a pixel alone would round them), the panel's fields are found by
// caption, and the contour can be replaced by the elements a case needs.
#pragma once

#include "editors3d/tests/ContourEditorTestSupport.h"

#include <initializer_list>
#include <string>

class ShapeToolFixture : public ContourEditorFixture {
protected:
  // A move onto P with the cursor exactly there.
  void AimAt(const T2DPoint& P)
  {
    MoveTo(P);
    const TPoint p = Pixel(P);
    TBaseAction* leaf = Leaf();
    leaf->SetPos3(Editor->ContourToGlobal(P));
    leaf->DoMove(p.X, p.Y);
  }
  // A click with the cursor exactly on P.
  void ClickExact(const T2DPoint& P)
  {
    AimAt(P);
    Now += 1000;
    Leaf()->SetPos3(Editor->ContourToGlobal(P));
    Leaf()->DoClick();
  }
  TBaseAction* Leaf() const
  {
    TBaseAction* a = Editor;
    while (a->ChildAction())
      a = a->ChildAction();
    return a;
  }
  TFakeFloat* Field(const std::string& Caption) const
  {
    for (auto it = Panel->Floats.rbegin(); it != Panel->Floats.rend(); ++it)
      if ((*it)->Caption == Caption || (*it)->GetHint() == Caption)
        return it->get();
    return nullptr;
  }
  TEditedContour& Contour() const { return *Editor->EditContour(); }
  int Count() const { return Contour().Count(); }
  int Steps() const { return Contour().HistoryCount(); }
  // The working copy emptied (the body's rectangle goes) and recorded.
  void ClearContour()
  {
    Contour().Clear();
    Editor->ContourChanged();
  }
  T2DLine* AddLine(const T2DPoint& A, const T2DPoint& B) { return Contour().AddLine(A, B); }
};
