/*
 * Walks a drafting buffer and appends a plane-geometry counterpart of each supported element to
 * the target list. Compound elements recurse into their inner buffer and become nested lists,
 * which keeps their parts together as one item. Text is decoded from UTF-8, mapped to the stroke
 * font's codes and laid out glyph by glyph as line segments. New elements are released into the
 * target list, which takes them over.
 */
#include "editors3d/panel/OblConvert.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/elements/ElemContours.h"
#include "draft2d/elements/FontRenderer.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/model/OblBufer.h"
#include "geometry/ElemList2D.h"
#include "kernel3d/Font3D.h"

#include <cstdint>

namespace {

// The next code point of UTF-8 text from I on; a broken byte counts as itself.
char32_t NextCodePoint(const std::string& S, size_t& I)
{
  const auto b = static_cast<unsigned char>(S[I++]);
  if (b < 0x80)
    return b;
  int more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  char32_t c = more == 3 ? b & 0x07 : more == 2 ? b & 0x0F : b & 0x1F;
  if (more == 0)
    return b;
  for (; more > 0 && I < S.size(); --more) {
    const auto n = static_cast<unsigned char>(S[I]);
    // A byte that does not continue the sequence is left unread, so it starts the next character.
    if ((n & 0xC0) != 0x80)
      break;
    c = (c << 6) | (n & 0x3F);
    ++I;
  }
  return c;
}

// The stroke font's 8-bit code of a character: its Windows-1251 code.
uint8_t FontCode(char32_t C)
{
  if (C < 0x80)
    return static_cast<uint8_t>(C);
  // These 64 letters are contiguous in both encodings: 0x416 becomes 0xC0 + 6 = 0xC6, and 0x44F
  // becomes 0xFF. The two letters tested below lie outside the run in both.
  if (C >= 0x410 && C <= 0x44F)
    return static_cast<uint8_t>(0xC0 + (C - 0x410));
  if (C == 0x401)
    return 0xA8;
  if (C == 0x451)
    return 0xB8;
  return '?';
}

void AppendGlyph(const TFont3DSymbol& Glyph, double Advance, const T2DMatrix& M, T2DElemList& Run)
{
  const TVector2fList& lines = Glyph.Lines();
  // Points are taken in pairs, each pair being a separate stroke; an unpaired last point is
  // ignored.
  for (int k = 0; k + 1 < lines.Count(); k += 2) {
    // The advance is added before the transform, so it is in glyph units and gets scaled and
    // turned with the text.
    const T2DPoint a{lines[k].x + Advance, lines[k].y};
    const T2DPoint b{lines[k + 1].x + Advance, lines[k + 1].y};
    Run.AddLine(TransformPoint2D(a, M), TransformPoint2D(b, M));
  }
}

void ConvertText(const TText& Text, T2DElemList& Elems, double Scale, TFont3D& Font)
{
  const StrTxtNew& t = Text.Tte;
  const double height = t.hsim * Scale;
  // A width factor of zero or less counts as 1. A height of 5 with Scale 2 and factor 0.5 scales
  // glyphs by 10 vertically and 5 horizontally.
  const double widthFactor = t.sug > 0 ? t.sug : 1;
  // Scaled to the text's height and width, turned by its angle, placed at its start.
  const T2DMatrix M = MultiplyMatrix2D(
      MakeTranslateMatrix2D(t.tp.xp, t.tp.yp),
      MultiplyMatrix2D(MakeRotateMatrix2D(t.nakstr), MakeScaleMatrix2D(height * widthFactor, height)));
  T2DElemList* text = Elems.AddNewList();
  T2DElemList* run = text->AddNewList();
  double advance = 0;
  for (size_t i = 0; i < t.txt.size();) {
    const char32_t c = NextCodePoint(t.txt, i);
    const TFont3DSymbol* glyph = nullptr;
    if (TFontRenderer::IsSpecialSymbol(c)) {
      const int code = TFontRenderer::GetSpecialSymbolCode(c);
      if (code >= 1 && code <= TFont3D::SpcSymbolCount)
        glyph = Font.GetSpcSymbol(code);
    }
    // A special symbol whose code is out of range also ends up here, and FontCode answers '?' for
    // characters it does not know.
    if (!glyph)
      glyph = Font.GetSymbol(FontCode(c));
    AppendGlyph(*glyph, advance, M, *run);
    advance += glyph->IncX();
  }
}

void ConvertLine(TLin& Line, T2DElemList& Elems)
{
  Elems.Add(LinToT2DLine(Line).release());
  // Arrows and ticks at the ends are drawn by the drafting engine, which needs its editor.
  if ((Line.tipns != 0 || Line.tipks != 0) && CurrentEditor()) {
    // The scratch buffer receives the decorated drawing of the line, whose elements are then
    // copied over beside the plain line added above.
    TOblBufer ends(ScratchLayerNumber);
    Line.DrawToObl(ends);
    OblToElemList(ends, Elems, false, false);
  }
}

}  // namespace

void ConvertOblBufer(const TOblBufer& List, T2DElemList& Elems, double Scale, TFont3D& Font)
{
  for (int i = 0; i < List.Count(); ++i) {
    TElement* e = List.Items(i);
    switch (e->nom) {
    case ElemSign:
    case ElemDimension:
    case ElemSpline:
    case ElemBlock:
      // An element without an inner buffer adds nothing, not even an empty list.
      if (const TOblBufer* inner = e->Inner()) {
        T2DElemList* nested = Elems.AddNewList();
        ConvertOblBufer(*inner, *nested, Scale, Font);
      }
      break;
    case ElemLine:
      if (auto* line = dynamic_cast<TLin*>(e))
        ConvertLine(*line, Elems);
      break;
    case ElemCircle:
      if (auto* circle = dynamic_cast<TOkr*>(e))
        Elems.Add(OkrToT2DCircle(*circle).release());
      break;
    case ElemArc:
      if (auto* arc = dynamic_cast<TDug*>(e))
        Elems.Add(DugToT2DArc(*arc).release());
      break;
    case ElemText:
      if (auto* text = dynamic_cast<TText*>(e))
        ConvertText(*text, Elems, Scale, Font);
      break;
    default:
      break;
    }
  }
}
