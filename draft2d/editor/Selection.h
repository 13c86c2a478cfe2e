// Selection of the elements of a 2D drawing: the element highlight, the selection
// buffer OblSelect collected from it, the pick and window steps the selection and
// editing commands install, and the shared step procedures of several commands.
#pragma once

#include "draft2d/base/DraftRecords.h"

#include <cstdint>
#include <vector>

class T2DEditor;
class TOblBufer;

enum TSelectType : uint8_t {
  stNil = 0,
  stSelectRect = 1,
  stUnSelectRect = 2,
  stElement = 3,
  stShtrih = 4,
  stSelectText = 5,
  stUnSelectText = 6,
  stAll = 7,
  stStruct = 8,
};

// The window of every element: the whole plane.
inline constexpr double WholePlane = 1e11;

class TSelect {
public:
  explicit TSelect(T2DEditor& Editor) : FEditor(Editor) {}

  TSelectType SelectType() const { return FSelectType; }
  void SetSelectType(TSelectType Value) { FSelectType = Value; }

  bool ramka = false;
  uint8_t nom = 1; // 1 inside, 2 window input, 3 crossing
  Pnt p1, p2, p1r, p2r;
  int OldCount = 0;
  bool SelectObj = false;

  // Log: window input only; otherwise the selection of TypeSelect as the pick mode.
  void Init(bool log, TSelectType TypeSelect);
  void Select(bool ris);
  void Okno(bool ris);
  void SbrosOkn();
  void Close();

private:
  T2DEditor& FEditor;
  TSelectType FSelectType = stNil;
};

void ClearSelect();
// The edit points of a picked line (its ends), circle (centre, then the four quadrant
// points) or arc (centre, ends, middle); none for other kinds.
std::vector<Pnt> CurveEditPoints(const Primitiv& Prm);
void CollectSelect(T2DEditor& Editor);
void UnZaswetObl(T2DEditor& Editor, TOblBufer& Buffer);
void UnZaswetView(T2DEditor& Editor);
void SelectAllLayers(T2DEditor& Editor);
// Highlights (select) or unhighlights the elements of the current layer inside the
// window p1-p2 under mode (1 inside, 2 stretch, 3 crossing).
void SelectInWindow(T2DEditor& Editor, const Pnt& p1, const Pnt& p2, uint8_t mode, bool select);
// The layer-separation step: the selection moved into layer Target as one undo step.
void SloyRassloenie(T2DEditor& Editor, int Target);

// Step procedures the commands share.
void EditElemFindShape(T2DEditor& Editor, bool Draw);
void EditElemDrawProc(T2DEditor& Editor, bool Draw);
void BasePntDrawProc(T2DEditor& Editor, bool Draw);
void WindowDrawProc(T2DEditor& Editor, bool Draw);
