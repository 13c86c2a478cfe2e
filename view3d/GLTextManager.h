// Text in the OpenGL scene as extruded polygon glyphs, built from the outlines of a
// system font (through Qt) one display list per character code of the single-byte code
// page, on first use, and replayed until the font or the context changes.
#pragma once

#include "geometry/Vector3D.h"
#include "platform/Exception.h"
#include "view3d/GLEntryPoints.h"

#include <array>
#include <string>

KD_DECLARE_EXCEPTION(EText3DError, Exception);

// Metrics of one glyph in units of the font's em.
struct TGlyphMetrics {
  float BlackBoxX = 0, BlackBoxY = 0;
  float OriginX = 0, OriginY = 0;
  float CellIncX = 0, CellIncY = 0;
};

struct TGlyphEntry {
  GLuint List = 0;
  TGlyphMetrics Metrics;
};

class TGLTextManager {
public:
  TGLTextManager() = default;
  ~TGLTextManager();
  TGLTextManager(const TGLTextManager&) = delete;
  TGLTextManager& operator=(const TGLTextManager&) = delete;

  // Binds the manager to the context that is current; GL must stay valid while bound.
  void CreateRC(const TGLEntryPoints* GL);
  // Deletes the built glyphs while their context is still current.
  void DeleteRC();
  bool Bound() const { return FGL != nullptr; }

  const std::string& FontName() const { return FFontName; }
  // Any length; while bound the built glyphs are dropped.
  void SetFontName(const std::string& Value);
  double FontSize() const { return FFontSize; }
  void SetFontSize(double Value) { FFontSize = Value; }
  double FontExtrusion() const { return FFontExtrusion; }
  void SetFontExtrusion(double Value) { FFontExtrusion = Value; }

  TGlyphEntry GetGlyph(int Code);
  void TextOut(const std::string& Text);
  // Placed, scaled and turned (degrees) in the plane, for a projection with y downwards.
  void TextOut(const std::string& Text, double X, double Y, double Size, double Angle);
  TVector2f TextSize(const std::string& Text);
  // How many glyph lists were built since the manager was made.
  int GlyphsBuilt() const { return FGlyphsBuilt; }

private:
  void BuildGlyph(int Code, TGlyphEntry& Entry);

  const TGLEntryPoints* FGL = nullptr;
  std::array<TGlyphEntry, 256> FSymbols{};
  double FFontSize = 1.0;
  double FFontExtrusion = 0.1;
  std::string FFontName = "Arial";
  int FGlyphsBuilt = 0;
};
