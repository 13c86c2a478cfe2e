// Small ".frw" fragments for the tests of items that take their section from one,
// written through the 2D writer in an editor context of their own.
#pragma once

#include "draft2d/base/EditorContext.h"
#include "draft2d/tests/ServicesTestSupport.h"
#include "draft2d/elements/ElemContours.h"
#include "draft2d/files/RWFiles.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblBufer.h"
#include "geometry/ElemList2D.h"
#include "persistence/MvrStream.h"
#include "persistence/Stream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include <string>
#include <vector>

// The bytes of a fragment holding Contour (line type 1) with the base point Base.
inline std::vector<uint8_t> FragmentBytes(const T2DPoint& Base, const T2DElemList& Contour)
{
  TEditorContext context{TestDraftServices()};
  TEditorScope scope(context);
  TDraftModel model(context);
  context.NotDraw = true;
  context.KomPnt[3] = Pnt{Base.x, Base.y};
  TOblBufer layer(ScratchLayerNumber);
  AddT2DElemList(layer, Contour, 1, ColorNotSet);
  TMemoryStream out;
  TMvrStreamWrapper stream(&out);
  TRWFiles::WriteFrgToStream(layer, stream, FrgPlacementOf(context));
  return out.Bytes();
}

inline void WriteBytes(const std::string& FileName, const std::vector<uint8_t>& Bytes)
{
  std::FILE* f = std::fopen(FileName.c_str(), "wb");
  ASSERT_NE(nullptr, f) << FileName;
  EXPECT_EQ(Bytes.size(), std::fwrite(Bytes.data(), 1, Bytes.size(), f));
  std::fclose(f);
}

inline std::vector<uint8_t> ReadBytes(const std::string& FileName)
{
  std::vector<uint8_t> bytes;
  if (std::FILE* f = std::fopen(FileName.c_str(), "rb")) {
    int c;
    while ((c = std::fgetc(f)) != EOF)
      bytes.push_back(static_cast<uint8_t>(c));
    std::fclose(f);
  }
  return bytes;
}

// A closed rectangle from Min to Max.
inline std::unique_ptr<T2DElemList> Rectangle(const T2DPoint& Min, const T2DPoint& Max)
{
  auto r = std::make_unique<T2DElemList>();
  r->AddRectangle(Min, Max);
  return r;
}
