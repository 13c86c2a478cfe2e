// A renderer that draws nothing and records what it was asked to do, with the render
// state at each call, for the tests of the drawing code.
#pragma once

#include "geometry/FastList.h"
#include "kernel3d/Renderer.h"

#include <string>
#include <vector>

// Entries land in Calls in the order the calls were made. The text matrix calls add none; their
// effect shows in the Matrix of later line and point draws.
class TRecordingRenderer : public TNullRenderer {
public:
  struct TCall {
    std::string Name;
    TRenderObjectState State = rosNormal;
    TColor Color = 0;
    // The size, width or transparency passed in, depending on Name.
    double Value = 0;
    int Points = 0;
    // Filled only by the line and point draws; other entries, "Mesh" included, keep the identity.
    TMatrix4 Matrix = IdentityMatrix;
    std::vector<TVector3d> Vertices;
  };

  void StartFrame(bool Value) { SetRendering(Value); }

  void DrawLines(TVectorList* Lines) override
  {
    // Must come first, since the following lines fill in the entry it appends through
    // Calls.back().
    Record("Lines3", 0, 0, Lines->Count());
    Calls.back().Matrix = TextMatrix;
    Keep(Lines);
  }
  void DrawPoints(TVectorList* Points) override
  {
    Record("Points", 0, 0, Points->Count());
    Calls.back().Matrix = TextMatrix;
    Keep(Points);
  }
  void SetPointSize(double Value) override
  {
    TNullRenderer::SetPointSize(Value);
    Record("PointSize", 0, Value);
  }
  void SetLighting(bool Enabled) override { Record(Enabled ? "LightOn" : "LightOff"); }
  void DrawLines(TVector2fList* Lines) override
  {
    // Keeps the count alone; 2D points are not copied to Vertices.
    Record("Lines2", 0, 0, Lines->Count());
    Calls.back().Matrix = TextMatrix;
  }
  void DrawMesh(TTriMesh*) override { Record("Mesh"); }
  void SetColor(TColor Color, double Transparency) override { Record("Color", Color, Transparency); }
  void SetLineWidth(double Value) override
  {
    TNullRenderer::SetLineWidth(Value);
    Record("LineWidth", 0, Value);
  }
  void PushTextMatrix(const TMatrix4& M) override
  {
    // Saves and multiplies in one step, unlike glPushMatrix, which only saves.
    Saved.push_back(TextMatrix);
    TextMatrix = MultiplyBefore(M);
  }
  void MultTextMatrix(const TMatrix4& M) override { TextMatrix = MultiplyBefore(M); }
  void PopTextMatrix() override
  {
    // Needs a matching push before it, as back() on an empty vector is undefined.
    TextMatrix = Saved.back();
    Saved.pop_back();
  }
  void SetPolygonFill(bool Fill) override { Record(Fill ? "Fill" : "Line"); }
  void SetDepthTest(bool Enabled) override { Record(Enabled ? "DepthOn" : "DepthOff"); }

  std::vector<TCall> Calls;
  TMatrix4 TextMatrix = IdentityMatrix;
  std::vector<TMatrix4> Saved;

private:
  void Keep(const TVectorList* List)
  {
    for (int i = 0; i < List->Count(); ++i) {
      // Copies the vertices, so the record outlives later changes to the caller's list.
      Calls.back().Vertices.push_back(List->GetItem(i));
    }
  }
  // Like glMultMatrix: M acts on a point before the current matrix.
  TMatrix4 MultiplyBefore(const TMatrix4& M) const;
  void Record(const std::string& Name, TColor Color = 0, double Value = 0, int Points = 0)
  {
    // The values follow the field order of TCall and must change together with it.
    Calls.push_back({Name, State(), Color, Value, Points, IdentityMatrix, {}});
  }
};

#include "geometry/Matrix3D.h"

// After pushing A and then B, a point goes through B first and then A.
inline TMatrix4 TRecordingRenderer::MultiplyBefore(const TMatrix4& M) const { return MultiplyMatrices(TextMatrix, M); }
