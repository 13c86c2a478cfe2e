// The snap points of a 2D window: the points its elements publish when they are
// collected, the one the cursor is captured by and the one it is near to.
#pragma once

#include "draft2d/base/DraftRecords.h"
#include "draft2d/model/DraftModel.h"

#include <functional>
#include <memory>
#include <vector>

struct TpntRastr {
  uint8_t tip = 1;
  Pnt p;
  bool es = false; // the captured or the near point
};

class TMaspntRastr : public ISnapWindow {
public:
  bool AwtoZaxwat = true;
  TpntRastr* esp = nullptr;  // captured
  TpntRastr* espB = nullptr; // near
  // Whether a search applies now (the window's NadoFintT); unset: always.
  std::function<bool()> SearchApplies;
  // Told when a point was captured (the cursor is bound then).
  std::function<void()> OnCaptured;

  int Count() const { return static_cast<int>(FItems.size()); }
  const TpntRastr& Items(int Index) const { return *FItems.at(size_t(Index)); }

  void add(uint8_t t, const Pnt& p);
  void AllClear();
  void SbrosPoint();
  // Moves p onto the point it is captured by, drawing and erasing the marker.
  void Find(Pnt& p);

  // ISnapWindow.
  void ClearSnapPoints() override { AllClear(); }
  bool AutoCapture() const override { return AwtoZaxwat; }
  void AddSnapPoint(const Pnt& P) override { add(1, P); }
  void AddSnapPointKind(const Pnt& P, int Kind) override { add(uint8_t(Kind), P); }

private:
  std::vector<std::unique_ptr<TpntRastr>> FItems;
};
