// The boolean scene object handing its operation to the external kernel, against the
// recording stand-in kernel.
#include "kernel3d/CSG.h"
#include "kernel3d/ClassRegistry3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/SolidBody.h"
#include "kernel3d/tests/FakeKernelFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace {

class CSGKernel : public testing::Test, protected TFakeKernelDesigner {
protected:
  void SetUp() override
  {
    Register3DClasses();
    ASSERT_NO_THROW(StartFakeKernel(FAKE_C3D_GOOD));
    ASSERT_TRUE(DS->C3D());
    Op = TObject3D::CreateOwned<TCSGOperation>(DS->Model());
  }
  void TearDown() override
  {
    EXPECT_EQ(StopFakeKernel(), 0) << "kernel objects left undeleted";
  }

  // A body with a built kernel solid; its kernel number is returned in Id.
  TSolidBody* Body(T3DObjectList* Owner, std::string& Id)
  {
    auto* body = TObject3D::CreateOwned<TSolidBody>(Owner);
    body->AddTriList()->Add(TVector3d(0, 0, 0), TVector3d(1, 0, 0), TVector3d(0, 1, 0));
    Id = NewSolid(body);
    return body;
  }
  std::string NewSolid(TSolidBody* Body)
  {
    Fake->ClearLog();
    ISolid* solid = API->CreateExtrusionSolid();
    const std::string created = Fake->Take();
    std::string id = created.substr(created.rfind(' ') + 1);
    id.pop_back();
    Body->BuildSolid(solid);
    return id;
  }

  TCSGOperation* Op = nullptr;
};

int CountOf(const std::string& Log, const std::string& Text)
{
  int n = 0;
  for (size_t at = Log.find(Text); at != std::string::npos; at = Log.find(Text, at + 1)) {
    ++n;
  }
  return n;
}

TEST_F(CSGKernel, EachFurtherBodyIsCombinedIntoTheFirstPlacedRelativeToIt)
{
  Op->SetCSGFunction(csgfUnion);
  Op->SetPosition(TVector3d(100, 0, 0));
  std::string id1, id2, id3;
  TSolidBody* target = Body(Op, id1);
  target->SetPosition(TVector3d(1, 0, 0));
  // A nested list: bodies are found at any depth.
  auto* group = TObject3D::CreateOwned<T3DObjectList>(Op);
  TSolidBody* tool = Body(group, id2);
  tool->SetPosition(TVector3d(5, 6, 7));
  TSolidBody* third = Body(Op, id3);
  Fake->ClearLog();
  Op->Build();
  const std::string log = Fake->Take();
  std::ostringstream first, second;
  // The tool's matrix is relative to the target: (5 - 1, 6, 7).
  first << "Boolean " << id1 << " 0 " << id2 << " 4 6 7 1 " << Op->UID() << "\n";
  second << "Boolean " << id1 << " 0 " << id3 << " -1 0 0 1 " << Op->UID() << "\n";
  EXPECT_EQ(CountOf(log, first.str()), 1) << log;
  EXPECT_EQ(CountOf(log, second.str()), 1) << log;
  EXPECT_LT(log.find(first.str()), log.find(second.str()));
  // The combined bodies give up their triangles; the target is triangulated anew (two
  // faces of one and two triangles) at the model's accuracy.
  EXPECT_EQ(tool->TriListsCount(), 0);
  EXPECT_EQ(third->TriListsCount(), 0);
  EXPECT_EQ(CountOf(log, "Triangulate " + id1 + " "), 1);
  EXPECT_EQ(CountOf(log, "Triangulate " + id2 + " "), 0);
  EXPECT_EQ(target->TriCount(), 3);
}

TEST_F(CSGKernel, BodiesWithoutASolidOrWithAnEmptyOneArePassedOver)
{
  auto plain = TObject3D::Create<TSolidBody>(DS.get());
  Op->Add(std::move(plain));
  // A temporary body's build fails (no valid UID): its solid stays empty.
  auto empty = TObject3D::CreateTemp<TSolidBody>(DS.get());
  std::string emptyId = NewSolid(empty.get());
  ASSERT_TRUE(empty->C3DBuildFailed());
  Op->Add(std::move(empty));
  std::string id1, id2;
  Body(Op, id1);
  Body(Op, id2);
  Fake->ClearLog();
  Op->Build();
  const std::string log = Fake->Take();
  EXPECT_EQ(CountOf(log, "ShellCount " + emptyId + "\n"), 1) << log;
  EXPECT_EQ(CountOf(log, "Boolean "), 1) << log;
  EXPECT_EQ(CountOf(log, "Boolean " + id1 + " 0 " + id2 + " 0 0 0 0 "), 1) << log;
}

TEST_F(CSGKernel, OneChildIsNotHandedToTheKernel)
{
  std::string id;
  TSolidBody* only = Body(Op, id);
  Fake->ClearLog();
  Op->Build();
  EXPECT_EQ(CountOf(Fake->Take(), "Boolean"), 0);
  EXPECT_EQ(only->TriCount(), 1);
}

}  // namespace
