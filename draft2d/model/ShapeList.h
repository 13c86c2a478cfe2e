// The edit points (grips) of the element being edited: markers at its characteristic
// points that the user picks and drags, with the record of that element. The editor
// model holds one list for the window and the commands; a private one serves as a
// plain point list. Positions are 1-based in every operation.
#pragma once

#include "draft2d/base/DraftRecords.h"

#include <memory>
#include <vector>

class TShapePnt {
public:
  Pnt Tp;
  bool ris = false; // the marker is on the screen
  bool es = false;  // captured by the cursor
  bool es1 = true;
  bool tptxt = false;

  void Draw();
  void Delete();
};

class TShapeList {
public:
  Primitiv lod; // npr 0: no element is being edited
  int nom = 0;  // the position the last Find gave

  int Count() const { return static_cast<int>(FItems.size()); }
  // Clears the list, then edits the element found under the cursor (PrmMas 1), the
  // whole structure when it lies in one.
  void Init();
  // Init, then the command points 1..k (k at most 10).
  void InitMas(int k);
  void Add(const Pnt& P);
  void AddNew(const Pnt& P);
  // A point whose marker is taken as drawn; nothing is drawn.
  void Copy(const Pnt& P);
  const Pnt& Point(int i) const;
  TShapePnt& Shapes(int i) const;
  void UpdatePnt(int i, const Pnt& p);
  void Draw(int i);
  void DrawAll();
  void DrawAllNew(bool kak);
  // Removes the marker; the point stays.
  void Delete(int i);
  // Removes the point without touching the screen.
  void DeletePnt(int i);
  void Cleer();
  void Clr();
  void ClrForProp();
  bool Find(const Pnt& P);
  int FindAny(const Pnt& P) const;
  void FindMove(Pnt& P);
  bool FindSowpali(const Pnt& P) const;

private:
  void Check(int i) const;
  void Empty(bool Markers, bool Unhighlight);
  // The best point within Pixels of P by the rule of Find (0 for none).
  int Nearest(const Pnt& P, double Pixels) const;

  std::vector<std::unique_ptr<TShapePnt>> FItems;
};

// n pixels of the current window in drawing units.
double PixelsToWorld(double n);
