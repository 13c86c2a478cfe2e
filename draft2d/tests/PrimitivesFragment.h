// The fragment of the golden tests: one element of each primitive kind and a block, as
// the independent reader of the format expects them.
#pragma once

#include "draft2d/base/EditorContext.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/files/RWFiles.h"
#include "draft2d/model/OblBufer.h"
#include "persistence/MvrStream.h"
#include "persistence/Stream.h"

#include <string>

inline void FillPrimitives(TOblBufer& L)
{
  TNotDrawGuard quiet;
  AddLin(L, TLinSpec{.Color = {0x0000FF, false}, .LineType = 2, .Seg = {{1, 2}, {3, 4}}, .Thickness = 0.7, .EndStyle = 3, .StartStyle = 4});
  AddOkr(L, TOkrSpec{.Color = {0x00FF00, true}, .LineType = 1, .Circle = {{10, 20}, 5}, .Thickness = 0.25});
  AddDug(L, TDugSpec{.Color = {0xFF0000, false}, .LineType = 3, .StartStyle = 1, .EndStyle = 2, .Thickness = 1.5,
                     .Arc = {true, {5, 0}, {0, 5}, {0, 0}}});
  AddText(L, TTextSpec{.Color = {0x123456, false}, .FontName = "GostMavor", .Text = "Фаска 2×45°", .Start = {7, 8},
                       .Height = 3.5, .Angle = 0.5, .Italic = true});
  auto b = NewBlock(L, "Узел", false);
  AddLin(b.Target(), TLinSpec{.Seg = {{0, 0}, {10, 0}}});
}

// The list as a fragment file, with the context's base point and scale.
inline std::string FrgBytes(TOblBufer& L)
{
  TMemoryStream m;
  TMvrStreamWrapper w{&m};
  TRWFiles::WriteFrgToStream(L, w, FrgPlacementOf(Editor()));
  return m.AsByteString();
}
