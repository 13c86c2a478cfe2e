// Small helpers the shape and cutting tools share: their stored options (one child node
// per option of the action's settings node), the cursor placed on a plane point so the
// next step starts there, and the panel fields shown or hidden in one call.
#pragma once

#include "editors3d/contour/ContourSubAction.h"
#include "services/DynParameters.h"

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <numbers>

namespace contour_tools {

constexpr double DegPerRad = 180 / std::numbers::pi;
// Typed numbers from this value up are taken as nonsense.
constexpr double AbsurdValue = 2147483647.0;

inline void WriteInt(pugi::xml_node Node, const char* Name, int Value) { Node.append_child(Name).text().set(Value); }
inline void WriteBool(pugi::xml_node Node, const char* Name, bool Value)
{
  Node.append_child(Name).text().set(Value);
}
inline void WriteFloat(pugi::xml_node Node, const char* Name, double Value)
{
  Node.append_child(Name).text().set(Value);
}
inline int ReadInt(pugi::xml_node Node, const char* Name, int Default)
{
  return Node.child(Name).text().as_int(Default);
}
inline bool ReadBool(pugi::xml_node Node, const char* Name, bool Default)
{
  return Node.child(Name).text().as_bool(Default);
}
inline double ReadFloat(pugi::xml_node Node, const char* Name, double Default)
{
  return Node.child(Name).text().as_double(Default);
}

inline bool IsDown(const std::shared_ptr<IDynButton>& B) { return B && B->GetDown(); }
inline bool IsFixed(const std::shared_ptr<IDynFloat>& F) { return F && F->GetFixed(); }
inline double ValueOf(const std::shared_ptr<IDynFloat>& F) { return F ? F->GetValue() : 0; }
inline void SetValueOf(const std::shared_ptr<IDynFloat>& F, double Value)
{
  if (F)
    F->SetValue(Value);
}
// Shown or hidden, fixable or not.
inline void Arrange(const std::shared_ptr<IDynFloat>& F, bool Visible, bool Fixable)
{
  if (!F)
    return;
  F->SetVisible(Visible);
  F->SetFixable(Fixable);
}
// Hidden, free and 0.
inline void ResetField(const std::shared_ptr<IDynFloat>& F)
{
  if (!F)
    return;
  F->SetVisible(false);
  F->SetFixed(false);
  F->SetValue(0);
}

// A button without caption: a picture, its hint and its tag.
std::shared_ptr<IDynButton> AddPictureButton(IDynParameters& Panel, int Image, const std::string& Hint, int Tag,
                                             TDynChangeEvent OnChange);

// The corners A, B, C, D of a rectangle with reference corner A, Width along Angle
// (radians) and Height across it: D = A + Width along Angle, B = A + Height at Angle +
// 90 degrees, C = D + the same.
void RectangleCorners(const T2DPoint& A, double Width, double Height, double Angle, T2DPoint Corners[4]);
// The reference corner of the rectangle centred on Center.
T2DPoint CentredRectangleCorner(const T2DPoint& Center, double Width, double Height, double Angle);

// The cursor goes to Q of the contour plane and the move is handled there, so the
// next step of a construction starts from Q.
void PlaceCursor(TContourSubAction* Tool, const T2DPoint& Q);

// The element under the cursor when it belongs to the working copy and is not a
// nested list; null otherwise.
T2DElement* ContourElemUnderCursor(TContourSubAction* Tool);

// The prompt and cursor of a tool that picks two elements and then offers the circles
// or arcs tangent to both: Offered while candidates are on offer, Picked elements so far.
void SetTangentPickHint(TBaseAction* Tool, bool Offered, int Picked);

} // namespace contour_tools
