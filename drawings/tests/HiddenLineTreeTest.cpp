// The tree over candidate segments: when a node splits, where, and on which axis.
#include "drawings/hiddenlines/HiddenLines.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace {

class HiddenLineTreeTest : public ::testing::Test {
public:
  THLLine* Line(const TVector3d& A, const TVector3d& B) { return &FLines.emplace_back(A, B, nullptr); }
  void Fill(THLKDNode& Node) const
  {
    for (const THLLine& l : FLines) {
      Node.LinesList().push_back(const_cast<THLLine*>(&l));
    }
  }
  // Every node with its subtree's line count, depth first.
  static void Walk(const THLKDNode& Node, const std::function<void(const THLKDNode&)>& F)
  {
    F(Node);
    if (Node.Splitted()) {
      Walk(*Node.ChildL(), F);
      Walk(*Node.ChildR(), F);
    }
  }

  std::deque<THLLine> FLines;
};

TEST_F(HiddenLineTreeTest, ANodeOfFewerThan15LinesStaysALeaf)
{
  for (int n : {14, 15}) {
    FLines.clear();
    for (int i = 0; i < n; ++i) {
      const double x = i < n / 2 ? i : 100 + i;
      Line({x, 0, 0}, {x + 0.5, 0, 0});
    }
    THLKDNode root(nullptr);
    Fill(root);
    root.Build();
    EXPECT_EQ(root.Splitted(), n >= 15) << n;
  }
}

TEST_F(HiddenLineTreeTest, NoNodeSplitsPastLevel20)
{
  // Short segments at x = 2^k: each split parts the largest from the rest, so the tree
  // would go on far deeper without the limit.
  for (int k = 0; k <= 45; ++k) {
    const double x = std::ldexp(1.0, k);
    Line({x, 0, 0}, {x * 1.0001, 0, 0});
  }
  THLKDNode root(nullptr);
  Fill(root);
  root.Build();
  int deepest = 0;
  const THLKDNode* last = nullptr;
  Walk(root, [&](const THLKDNode& N) {
    if (N.Level() > deepest) {
      deepest = N.Level();
      last = &N;
    }
  });
  EXPECT_EQ(deepest, 21);
  ASSERT_NE(last, nullptr);
  EXPECT_FALSE(last->Splitted());
  EXPECT_GE(last->LineCount(), 15);
  // Every line is in exactly one node.
  std::vector<THLLine*> all;
  root.CollectLines(all);
  EXPECT_EQ(all.size(), FLines.size());
}

TEST_F(HiddenLineTreeTest, ANodeSplitsOnlyBelowCost18)
{
  // Segments along x: s long ones across the middle, the rest short ones on the left.
  struct TCase {
    int Straddling, Short;
    bool Splits;
  };
  const TCase cases[] = {{16, 4, false}, {15, 5, true}, {17, 3, false}, {10, 20, true}};
  for (const TCase& c : cases) {
    FLines.clear();
    for (int i = 0; i < c.Straddling; ++i) {
      Line({0, 0, 0}, {100, 0, 0});
    }
    for (int i = 0; i < c.Short; ++i) {
      Line({1 + i * 0.1, 0, 0}, {1.05 + i * 0.1, 0, 0});
    }
    THLKDNode root(nullptr);
    Fill(root);
    const double mid = 50;
    const double expected =
        static_cast<double>(c.Short + 2 * c.Straddling) / static_cast<double>(c.Short + c.Straddling);
    EXPECT_DOUBLE_EQ(root.SplitCost(0, mid), expected);
    root.Build();
    EXPECT_EQ(root.Splitted(), c.Splits) << c.Straddling << " " << c.Short;
    if (c.Splits) {
      EXPECT_EQ(root.SplitAxis(), 0);
      // The straddling ones stay; the short ones went left.
      EXPECT_EQ(root.LineCount(), c.Straddling);
      std::vector<THLLine*> left;
      root.ChildL()->CollectLines(left);
      EXPECT_EQ(static_cast<int>(left.size()), c.Short);
      EXPECT_EQ(root.ChildR()->LineCount(), 0);
      EXPECT_NEAR(root.SplitPos(), (-1e-5 + 100 + 1e-5) / 2, 1e-9);
    }
  }
}

TEST_F(HiddenLineTreeTest, OnEqualCostsXComesBeforeYAndYBeforeZ)
{
  struct TCase {
    std::function<void(HiddenLineTreeTest&)> Make;
    int Axis;
  };
  const TCase cases[] = {
      // Two clusters of short diagonal segments: x and y part them equally.
      {[](HiddenLineTreeTest& T) {
         for (int i = 0; i < 10; ++i) {
           const double p = i < 5 ? i : 100 + i;
           T.Line({p, p, 0}, {p + 0.5, p + 0.5, 0});
         }
         for (int i = 0; i < 10; ++i) {
           T.Line({i * 0.1, i * 0.1, 0}, {i * 0.1 + 0.5, i * 0.1 + 0.5, 0});
         }
       },
       0},
      // Long segments along x at four corners in y-z: y and z part them equally.
      {[](HiddenLineTreeTest& T) {
         for (int i = 0; i < 20; ++i) {
           const double y = (i & 1) ? 10 : -10, z = (i & 2) ? 10 : -10;
           T.Line({0, y, z}, {100, y, z});
         }
       },
       1},
      // Along y at two depths: only z parts them.
      {[](HiddenLineTreeTest& T) {
         for (int i = 0; i < 20; ++i) {
           T.Line({0, 0, (i & 1) ? 10.0 : -10.0}, {0, 100, (i & 1) ? 10.0 : -10.0});
         }
       },
       2},
  };
  for (const TCase& c : cases) {
    FLines.clear();
    c.Make(*this);
    THLKDNode root(nullptr);
    Fill(root);
    root.Build();
    ASSERT_TRUE(root.Splitted()) << c.Axis;
    EXPECT_EQ(root.SplitAxis(), c.Axis);
  }
}

TEST_F(HiddenLineTreeTest, ChildBoxesAreTheParentsCutAtTheSplitAndShrunkToTheirLines)
{
  for (int i = 0; i < 20; ++i) {
    const double x = i < 10 ? i : 90 + i;
    Line({x, 0, 0}, {x + 0.5, 1, 2});
  }
  THLKDNode root(nullptr);
  Fill(root);
  root.Build();
  ASSERT_TRUE(root.Splitted());
  EXPECT_NEAR(root.GMin().x, -1e-5, 1e-12);
  EXPECT_NEAR(root.GMax().x, 109.5 + 1e-5, 1e-12);
  const THLKDNode& l = *root.ChildL();
  EXPECT_NEAR(l.GMin().x, -1e-5, 1e-12);
  EXPECT_NEAR(l.GMax().x, 9.5 + 1e-5, 1e-12);
  const THLKDNode& r = *root.ChildR();
  EXPECT_NEAR(r.GMin().x, 100 - 1e-5, 1e-12);
  EXPECT_EQ(l.LineCount() + r.LineCount(), 20);
  EXPECT_EQ(l.Level(), 1);
  EXPECT_EQ(l.Owner(), &root);
}

} // namespace
