// Contours and flat faces of the wire-frame scene. Panel outlines arrive as loose 2D
// segments (outline lines plus chords standing in for arcs); these classes join them into
// closed contours, orient them, work out which lies inside which and split them into
// convex parts. A prism face (TPoligon) keeps its plane in view coordinates, its outline
// in the view and its view lines.
#pragma once

#include "draft2d/furniture2d/MatrixStack.h"

#include <cstdint>
#include <memory>
#include <vector>

class TLin;

namespace Karkas3D {

using GprDatKarkas3D::TTipPoverhn;
using GprDatKarkas3D::ZLine3D;
using GprDatKarkas3D::ZPoint3D;

// Line codes inside the scene.
inline constexpr int LineVisible = 1;
inline constexpr int LineHidden = 2;
inline constexpr int LineNever = 10;

enum TElKont : uint8_t { ekOtr = 0, ekOkr = 1, ekDuga = 2 };
enum TGranDug : uint8_t { gdBegin = 0, gdEnd = 1, gdNaDuge = 2 };
enum TGdePoint : uint8_t { gpVnutri = 0, gpSnarugi = 1, gpNaGranice = 2 };

class TLine3D {
public:
  ZLine3D L3D;
  // Into OblWrite: visible lines appended, hidden ones inserted first.
  void Draw() const;
};

class TSpLine3D {
public:
  int Count() const { return static_cast<int>(FItems.size()); }
  TLine3D& Items(int Index) const { return *FItems[size_t(Index)]; }
  // Nothing for a line of zero length or one the list holds in either direction
  // (ends within 0.005).
  void Add(const ZLine3D& L3D);
  void AllClear() { FItems.clear(); }
  void Delete(int Index) { FItems.erase(FItems.begin() + Index); }
  void Draw() const;

private:
  std::vector<std::unique_ptr<TLine3D>> FItems;
};

class TLinKont {
public:
  TLinKont(const LIN& l, int tl, int FNomDug, TElKont EK, TGranDug GrD);
  ~TLinKont();
  std::unique_ptr<TLin> LL;
  TElKont ElKont = ekOtr;
  TGranDug GranDug = gdNaDuge;
  int NomDug = -1;

  LIN& Seg() const;
  int LineType() const;
};

// The segments of a contour filed by the cells of a grid their ends lie in, so that a
// segment with given ends is found among the few near them: an arc of a large radius
// gives a contour of some hundred thousand chords.
class TSegmentEnds {
public:
  void Clear();
  // The cell side; 0 before anything was filed.
  double Cell() const { return FCell; }
  // Segments [0, Filed()) are filed.
  size_t Filed() const { return FFiled; }
  // Files the next segment (number Filed()) in cells of side Cell.
  void File(const LIN& S, double Cell);
  // Calls F with the numbers of the filed segments that may have an end within a cell
  // of P, each at least once (in no order).
  template <class F>
  void Near(const Pnt& P, F&& f) const
  {
    for (const int i : FWide)
      f(i);
    int64_t cx = 0, cy = 0;
    if (!CellOf(P, cx, cy)) {
      // An end without a cell may match anything: every segment is a candidate.
      for (size_t i = 0; i < FFiled; ++i)
        f(int(i));
      return;
    }
    for (int64_t dx = -1; dx <= 1; ++dx)
      for (int64_t dy = -1; dy <= 1; ++dy)
        for (int e = FHead.empty() ? -1 : FHead[Slot(Key(cx + dx, cy + dy))]; e >= 0; e = FNext[size_t(e)])
          f(FItem[size_t(e)]);
  }

private:
  bool CellOf(const Pnt& P, int64_t& X, int64_t& Y) const;
  static uint64_t Key(int64_t X, int64_t Y);
  void FileEnd(const Pnt& P, int Item);
  // The slot of Key in the open table of cells, or the empty one where it belongs.
  size_t Slot(uint64_t Key) const
  {
    size_t s = size_t(Key) & (FHead.size() - 1);
    while (FHead[s] >= 0 && FKeys[s] != Key)
      s = (s + 1) & (FHead.size() - 1);
    return s;
  }

  double FCell = 0;
  size_t FFiled = 0;
  // Chains of entries by cell: the first entry of a cell (an open table of the cells'
  // keys, a power of two long, at most half full), then each entry's next.
  std::vector<uint64_t> FKeys;
  std::vector<int> FHead;
  size_t FCells = 0;
  std::vector<int> FNext;
  std::vector<int> FItem;
  // Segments with an end that has no cell (not finite, or too far out).
  std::vector<int> FWide;
};

class TKontur {
public:
  bool Uporjadochen = false;
  bool Vipukl = false;
  int Nomer = 0;
  int NomerVneshKont = -1;
  LIN Gabarit;

  int Count() const { return static_cast<int>(FItems.size()); }
  TLinKont& Items(int Index) const { return *FItems[size_t(Index)]; }
  // Not for a segment of zero length, nor (unless tl is 10) for one the contour holds.
  void Add(const LIN& l, int tl, int FNomDug, TElKont EK, TGranDug GrD);
  void ObjedOtrezki();
  void SetVipukl();
  TGdePoint PointInKontur(const Pnt& p) const;
  void GetPointPrs(const ZLine3D& L3D, bool VklKasanie, int& n, Pnt& p1, Pnt& p2, bool& Kas1, bool& Kas2) const;
  // 1 counter-clockwise, -1 clockwise, 0 empty.
  int NaprObhoda() const;
  int KolElemDoZamik(bool Del);
  void ZamenaOrient();
  // The first segment with the ends of L (either way round, within the tolerance).
  TLinKont* FindLinKont(const LIN& L) const;
  void AllClear()
  {
    FItems.clear();
    FEnds.Clear();
  }
  // Takes the first N segments out.
  std::vector<std::unique_ptr<TLinKont>> TakeFirst(int N);
  // Moves every segment by -D.
  void ShiftBack(const Pnt& D);

private:
  std::vector<std::unique_ptr<TLinKont>> FItems;
  // The search index of FindLinKont, brought up to date by it. Whatever changes or
  // reorders segments already held clears it.
  mutable TSegmentEnds FEnds;
};

class TSpKonturov {
public:
  int Count() const { return static_cast<int>(FItems.size()); }
  TKontur& Items(int Index) const { return *FItems[size_t(Index)]; }
  TKontur& Add();
  void RazbitNaKontura(TKontur& Kontur);
  void SetVlogenieKontura();
  void Triangle();
  void ZamenaOrient();
  void AllClear() { FItems.clear(); }

private:
  std::vector<std::unique_ptr<TKontur>> FItems;
};

class TPoligon {
public:
  TElKont Tip = ekOtr;
  int NomDug = -1;
  TGranDug GranDug = gdNaDuge;
  TTipPoverhn Poverhn = GprDatKarkas3D::tpVerh;
  double A = 0;
  double B = 0;
  double C = 1;
  double D = 0;
  ZLine3D Gabarit;
  TSpLine3D SpLine3D;
  TKontur Kontur;

  int Count() const { return static_cast<int>(FItems.size()); }
  TLine3D& Items(int Index) const { return *FItems[size_t(Index)]; }
  void Add(const ZLine3D& L3D);
  void PrsLine(const ZLine3D& L3D, int& n, ZPoint3D& Point3D, bool& Kas) const;
  // The plane in the coordinates of the current matrix.
  void GetNaprCos();
  double GetOtklPoint(const ZPoint3D& P3D) const;
  void ZapolniSpLine3D();
  void ZamenaOrient();
  void Draw() const;

private:
  std::vector<std::unique_ptr<TLine3D>> FItems;
};

} // namespace Karkas3D
