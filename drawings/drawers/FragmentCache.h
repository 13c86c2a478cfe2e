// Symbol fragments of holes read once per drawing run. The maker of a drawing set
// owns the cache and empties it before and after its part drawings, so that a symbol
// file edited in between is read again. A file that cannot be read is not remembered:
// the next request tries it once more.
#pragma once

#include "geometry/Geometry2D.h"

#include <memory>
#include <string>
#include <vector>

class TEditorContext;
class TOblBufer;
struct Pnt;

struct TCachedFragment {
  TCachedFragment();
  ~TCachedFragment();
  TCachedFragment(const TCachedFragment&) = delete;
  TCachedFragment& operator=(const TCachedFragment&) = delete;

  // Lower case.
  std::string FileName;
  std::unique_ptr<TOblBufer> OblBuf;
  // The scale the fragment was drawn at.
  double FrgMstb = 1;
  // Its base point as the file gives it.
  T2DPoint P{};
};

class TCachedFragments {
public:
  TCachedFragments();
  ~TCachedFragments();
  TCachedFragments(const TCachedFragments&) = delete;
  TCachedFragments& operator=(const TCachedFragments&) = delete;

  // The fragment of a file, read in Context on the first request; null when the file
  // is missing or damaged. Names are compared without regard to case.
  const TCachedFragment* GetFragment(TEditorContext& Context, const std::string& AFileName);
  // The same in the current editor context.
  const TCachedFragment* GetFragment(const std::string& AFileName);
  void Clear();
  int Count() const { return static_cast<int>(FItems.size()); }

private:
  std::vector<std::unique_ptr<TCachedFragment>> FItems;
};

// Copies of the fragment's elements appended to Target, moved from the fragment's base
// point to At, scaled by its scale over the current drafting scale and turned by Angle
// (radians) about At. The cached elements stay as they are.
void DrawCachedFragment(const TCachedFragment& Fragment, TOblBufer& Target, const Pnt& At, double Angle);
