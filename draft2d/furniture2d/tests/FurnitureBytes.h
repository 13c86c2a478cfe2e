// Hand-made furniture records of fragment and sheet files, in the layouts of the file
// versions, for the furniture reader's tests and the fuzz corpus.
#pragma once

#include "draft2d/tests/FilesTestSupport.h"

#include <string>
#include <vector>

// A fastener record with its three drawing lists (Lines lines in the first, Dropped
// lines in each of the other two) and, from version 70, its holes and values.
struct TFastenerData {
  int32_t Nom = 1;
  Pnt3 Tp{};
  Pnt Tp2{};
  int32_t TipIz = 0;
  bool Speredi = true;
  int32_t Tipkr = 0;
  double Dlina = 0;
  double Diam = 0;
  std::string Txt;
  double Param1 = 0, Param2 = 0, Ugol = 0;
  int Lines = 1;
  int Dropped = 0;
  // When set, each of the two dropped lists holds these records (Dropped of them)
  // instead of lines.
  std::string DroppedRecords;
  int Holes = 0;
  bool EdgeHoles = false;  // drilled into the panel's edge
  std::vector<double> Values{0};
};

struct TMaterialData {
  std::string Komment;
  std::string Imj;
  double Tl = 16;
  int32_t Kind = 1;
};

struct TPanelData {
  int32_t Nomer = 1;
  int32_t Tip = 3;
  Pnt3 P{};
  double X = 100, Y = 50, Z = 16;
  double Fix = 0, Fiy = 0, Fiz = 0;
  std::string Name;
  // Outline rectangles (four lines) in WorkObl0, 1, 2.
  int E[3] = {1, 0, 0};
  // When OutlineCount is set, these records (of the file's version) and their count
  // stand for the first list's rectangles.
  std::string OutlineRecords;
  int32_t OutlineCount = 0;
  // Fasteners by category; from version 70 only the first list is written.
  std::vector<TFastenerData> F[5];
  std::vector<TFastenerData> Bands;
  std::vector<TMaterialData> Materials{{"K", "ЛДСП", 16, 1}};
  int Grooves = 0;
  int Plastics = 0;
  bool PlasticTag = true;
  std::vector<std::pair<int32_t, double>> Extra; // kind 1 numbers
};

inline void RectangleLines(TFileBytes& F, double W, double H)
{
  F.Line(0, 0, W, 0).Line(W, 0, W, H).Line(W, H, 0, H).Line(0, H, 0, 0);
}

inline void WriteFastener(TFileBytes& F, const TFastenerData& K, int Version, bool WithHoles)
{
  F.Int(K.Nom).Dbl(K.Tp.xp).Dbl(K.Tp.yp).Dbl(K.Tp.zp).Dbl(K.Tp2.xp).Dbl(K.Tp2.yp).Int(K.TipIz);
  F.Byte(K.Speredi ? 1 : 0).Int(K.Tipkr).Dbl(K.Dlina).Dbl(K.Diam).Str(K.Txt, 255);
  F.Dbl(K.Param1).Dbl(K.Param2).Dbl(K.Ugol).Int(K.Lines).Int(K.Dropped).Int(K.Dropped);
  for (int i = 0; i < K.Lines; ++i)
    F.Line(K.Tp2.xp, K.Tp2.yp, K.Tp2.xp + 5, K.Tp2.yp + 5);
  for (int l = 0; l < 2; ++l) {
    if (!K.DroppedRecords.empty()) {
      F.Raw(K.DroppedRecords);
      continue;
    }
    for (int i = 0; i < K.Dropped; ++i)
      F.Line(0, 0, 9, 9);
  }
  (void)Version;
  if (!WithHoles)
    return;
  F.Int(K.Holes);
  for (int h = 0; h < K.Holes; ++h) {
    F.Int(K.Tipkr).Int(h).Dbl(K.Tp2.xp + h).Dbl(K.Tp2.yp).Dbl(K.Diam).Dbl(K.Dlina).Dbl(0).Dbl(0).Byte(0);
    F.Byte(K.EdgeHoles ? 1 : 0).Byte(1);
  }
  F.Int(int32_t(K.Values.size()));
  for (double v : K.Values)
    F.Dbl(v);
}

// One panel record of the current layout with what follows it.
inline void WritePanel(TFileBytes& F, const TPanelData& S)
{
  const int v = F.Version();
  int32_t f[5];
  for (int i = 0; i < 5; ++i)
    f[i] = int32_t(S.F[i].size());
  F.Rec(20, 0).Int(S.Nomer).Int(S.Tip).Dbl(S.P.xp).Dbl(S.P.yp).Dbl(S.P.zp).Dbl(S.X).Dbl(S.Y).Dbl(S.Z).Dbl(0);
  F.Dbl(S.Fix).Dbl(S.Fiy).Dbl(S.Fiz).Dbl(0).Byte(0);
  F.Int(int32_t(S.Materials.size())).Int(S.OutlineCount > 0 ? S.OutlineCount : S.E[0] * 4).Int(S.E[1] * 4).Int(S.E[2] * 4);
  for (int32_t n : f)
    F.Int(n);
  F.Int(int32_t(S.Bands.size())).Int(0);
  if (v >= 60)
    F.Str(S.Name, 255);
  for (int i = 0; i < 3; ++i) {
    if (i == 0 && S.OutlineCount > 0) {
      F.Raw(S.OutlineRecords);
      continue;
    }
    for (int r = 0; r < S.E[i]; ++r)
      RectangleLines(F, S.X, S.Y);
  }
  for (int c = 0; c < (v >= 70 ? 1 : 5); ++c)
    for (const TFastenerData& k : S.F[c])
      WriteFastener(F, k, v, v >= 70);
  for (const TFastenerData& k : S.Bands)
    WriteFastener(F, k, v, false);
  for (const TMaterialData& m : S.Materials) {
    F.Str(m.Komment, 255).Str(m.Imj, 255).Dbl(m.Tl);
    if (v >= 51)
      F.Int(m.Kind);
  }
  if (v >= 61) {
    F.Int(S.Grooves);
    for (int g = 0; g < S.Grooves; ++g) {
      F.Int(1).Str("Паз=Профиль", 255).Str("П", 10).Dbl(100).Dbl(4).Dbl(8).Dbl(10).Dbl(0).Byte(1);
      if (v >= 75)
        F.Int(0);
      F.Int(1).Line(10, 10, 90, 10);
      if (v >= 70)
        F.Int(1).Line(10, 12, 90, 12);
      if (v >= 71)
        F.Int(0);
    }
    if (S.Plastics > 0 || S.PlasticTag) {
      F.Str("JQPL", 4).Int(S.Plastics);
      for (int p = 0; p < S.Plastics; ++p) {
        F.Byte(1).Dbl(0).Dbl(0).Dbl(0).Str("", 255).Str("Пластик", 255).Dbl(1).Int(1);
        if (v >= 76)
          F.Str("W", 255);
        if (v >= 70)
          F.Int(0);
      }
    }
  }
  if (v >= 70) {
    F.Int(int32_t(S.Extra.size()));
    for (const auto& [kind, value] : S.Extra)
      F.Int(kind).Dbl(value).Str("", 40);
  }
}

// A furniture item record in the layout of the file's version.
inline void WriteItem(TFileBytes& F, uint16_t Tip, const std::string& Name, double Kol, std::vector<double> Values)
{
  const int32_t n = int32_t(Values.size());
  F.Rec(22, 8 * n + 18).Word(Tip).Str(Name, 255).Str("kod", 255);
  if (F.Version() >= 61)
    F.Dbl(Kol);
  else
    F.Int(int32_t(Kol));
  F.Int(n);
  for (double v : Values)
    F.Dbl(v);
}

// A dowel fastener with Holes holes drilled into the panel's edge.
inline TFastenerData EdgeHoleFastener(int Holes)
{
  TFastenerData k;
  k.Nom = 7;
  k.TipIz = 1;
  k.Txt = "Шкант";
  k.Diam = 8;
  k.Dlina = 30;
  k.Tipkr = 3;
  k.Tp2 = {10, 0};
  k.Holes = Holes;
  k.EdgeHoles = true;
  return k;
}

// A sheet of one panel 2R by R with an edge-hole fastener, whose outline is half a disc
// of radius R (its straight side along x) when HalfDisc, else the panel's rectangle.
inline std::string HalfDiscSheet(double R, int Holes = 1, bool HalfDisc = true)
{
  TFileBytes outline(100);
  outline.Line(-R, 0, R, 0).Arc(true, R, 0, -R, 0, 0, 0);
  TPanelData s;
  s.X = 2 * R;
  s.Y = R;
  if (HalfDisc) {
    s.OutlineRecords = outline.Bytes();
    s.OutlineCount = 2;
  }
  s.F[0] = {EdgeHoleFastener(Holes)};
  TFileBytes f(100);
  f.Ldw();
  WritePanel(f, s);
  return f.Bytes();
}
