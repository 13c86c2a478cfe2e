// An editor context made current for one test, and element lists made of records.
#pragma once

#include "draft2d/base/DraftElemList.h"
#include "draft2d/tests/ServicesTestSupport.h"
#include "draft2d/base/EditorContext.h"

#include <gtest/gtest.h>

#include <vector>

// Gives each test its own context. FContext must stay declared before FScope: the scope is built
// on a living context and is destroyed ahead of it.
class TEditorTest : public ::testing::Test {
protected:
  TEditorContext FContext{TestDraftServices()};
  TEditorScope FScope{FContext};
};

// Each builder call appends one record and returns the list, so calls can be chained.
class TRecordList : public IDraftElemList {
public:
  std::vector<TDraftElemView> Items;

  int Count() const override { return static_cast<int>(Items.size()); }
  // Index is not checked; callers stay within 0 to Count() - 1.
  TDraftElemView Element(int Index) const override { return Items[size_t(Index)]; }

  TRecordList& Line(double x1, double y1, double x2, double y2)
  {
    TDraftElemView v;
    v.Type = ElemLine;
    v.L = {{x1, y1}, {x2, y2}};
    Items.push_back(v);
    return *this;
  }
  TRecordList& Circle(double x, double y, double r)
  {
    TDraftElemView v;
    v.Type = ElemCircle;
    v.O = {{x, y}, r};
    Items.push_back(v);
    return *this;
  }
  TRecordList& Arc(const DUGA& d)
  {
    TDraftElemView v;
    v.Type = ElemArc;
    v.D = d;
    Items.push_back(v);
    return *this;
  }
  TRecordList& Block(const IDraftElemList& content)
  {
    TDraftElemView v;
    v.Type = ElemBlock;
    // Holds the address alone, so the content list must outlive this one.
    v.Content = &content;
    Items.push_back(v);
    return *this;
  }
  // A closed polygon through the points.
  TRecordList& Polygon(const std::vector<Pnt>& pts)
  {
    for (size_t i = 0; i < pts.size(); ++i) {
      const Pnt& a = pts[i];
      // The modulo joins the last point to the first. No points add nothing, and two points give a
      // line there and back.
      const Pnt& b = pts[(i + 1) % pts.size()];
      Line(a.xp, a.yp, b.xp, b.yp);
    }
    return *this;
  }
};
