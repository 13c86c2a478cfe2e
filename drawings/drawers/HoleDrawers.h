// Drawers of single items of a part drawing: one drilled hole (a symbol fragment or its
// circle, contour or edge channel, with its number in the view's coordinate table), a
// line of text, and callouts with leaders (a group of equal holes, the position of an
// assembly part). Everything arrives already in view coordinates; paper lengths are
// divided by the current drafting scale, and the dimension text parameters of the
// current editor give the text height and font.
#pragma once

#include "drawings/drawers/ItemDrawers.h"

#include <cstdint>
#include <string>
#include <vector>

class ITableFGR;
class ITableHolesCoord;
class TCachedFragments;
class TDrawingObj;
class TDrilledHole;
class TObject3D;
class TOblBufer;
class TSizesList;
class TTextedHolesList;
struct Pnt;
enum TSizedGroup : uint8_t;
using TSizedBase = uint8_t;

// Horizontal and vertical placement of a text about its anchor.
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };

// What a panel's contour drawer shares with the drawer of its holes.
class TContourDrawerAddData {
public:
  ITableFGR* TableFGR = nullptr;
  ITableHolesCoord* TableCoord = nullptr;
  TDrawingObj* DrawingObj = nullptr;
  // The coordinate table's entry of the hole being drawn.
  const TDrilledHole* HoleAddrInTableCoord = nullptr;
  // The middle of the extents of the panel contour with its bands.
  T2DPoint ContourCenter{};

  // Everything but the coordinate table, which belongs to one view.
  void Assign(const TContourDrawerAddData& Source);
};

class THoleDrawer : public TCustomItemDrawer {
public:
  // Fragments, when given, is the drawing run's cache of symbol fragments.
  explicit THoleDrawer(TCachedFragments* Fragments = nullptr) : FFragments(Fragments) {}

  const TDrilledHole* FHole = nullptr;
  TContourDrawerAddData* FData = nullptr;

  // FHole into the buffer; the owner empties the buffer first.
  void Draw();

private:
  // What the number label is placed against.
  enum TNumberAnchor { nkRound, nkContour, nkFragment };
  // Scale: the drafting scale Draw found, which turns paper lengths into the view's.
  bool DrawFragment();
  void DrawPlain(double Scale);
  void DrawTorec(double Scale);
  void DrawNumber(TNumberAnchor Kind, double Scale);

  TCachedFragments* FFragments;
};

class TTextDrawer : public TCustomItemDrawer {
public:
  // One text at Center, TxtHeight on paper; nothing for an empty text.
  static void DrawText(TOblBufer& AOblBufer, const std::string& Text, const T2DPoint& Center, double TxtHeight,
                       TAlignment HorizAlign, TAlign VertAlign);
};

class TSPCDrawer : public TCustomItemDrawer {
public:
  // The callout of a group of holes: a leader from Center to each hole and a shelf with
  // the group's text, pointing right for the right side and left otherwise.
  static void Draw(TOblBufer& AOblBufer, const std::vector<TDrilledHole*>& HoleList, const Pnt& Center,
                   TSizedGroup Group);
  // A position callout: a leader from Center to SpcPos with one shelf per line of Txt,
  // at twice the text height.
  static void DrawAssembly(TOblBufer& AOblBufer, const Pnt& Center, const Pnt& SpcPos, const std::string& Txt);
  // The same with the object's position, and a lettered line per facing of a panel.
  static void DrawAssembly(TOblBufer& AOblBufer, const Pnt& Center, const Pnt& SpcPos, const TObject3D& Obj);
  static void DrawAssemblyCircle(TOblBufer& AOblBufer, const Pnt& Center, const std::string& Txt);
  static void DrawAssemblyShelfCircle(TOblBufer& AOblBufer, const Pnt& Center, const Pnt& SpcPos,
                                      const std::string& Txt);
};

// The callouts of the hole groups of a view, beside the side with less room taken by
// size chains, stacked away from the sizing base.
void DrawTextedHolesSpecznaks(const TTextedHolesList& TextedHolesList, const TBoundRect4P& Bounds,
                              TSizedBase SizedBase, TOblBufer& AOblBufer, const TSizesList& SizesList);
