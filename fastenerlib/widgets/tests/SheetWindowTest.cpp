// The 3D document window with the sheet converter installed opens a small ".ldw" sheet
// holding a model: its panels become furniture inside the model-limits frame.
#include "draft2d/furniture2d/FurnitureFiles.h"
#include "draft2d/furniture2d/tests/FurnitureBytes.h"
#include "fastenerlib/SheetImport.h"
#include "furniture/FurnPanel.h"
#include "view3d/Window3DHooks.h"

#include "view3d/tests/CustomChild3DSupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

class SheetWindow : public CustomChild3DFixture {
protected:
  // The base fixture is set up first. The readers and the hook are process-wide, so TearDown takes
  // them back before the base goes down, and other tests do not meet them.
  void SetUp() override
  {
    CustomChild3DFixture::SetUp();
    InstallFurnitureFileReaders();
    Window3DHooks().ConvertSheet = ConvertSheetModel;
  }
  void TearDown() override
  {
    Window3DHooks().ConvertSheet = nullptr;
    InstallFurnitureReaders({});
    CustomChild3DFixture::TearDown();
  }
};

} // namespace

TEST_F(SheetWindow, ASheetWithPanelsOpensAsAModelWithItsFrame)
{
  KD_SHOWN_WINDOW3D(w);
  TFileBytes f(100);
  f.Ldw();
  TPanelData side;
  side.Nomer = 1;
  side.Tip = 3;
  side.Name = "Стенка";
  side.X = 400;
  side.Y = 300;
  side.Materials = {{"ЛДСП", "L16", 16, 1}};
  WritePanel(f, side);
  // A copy of the side, so the size, the type and the 16 thick material are the same; only the
  // number, name and position differ.
  TPanelData shelf = side;
  shelf.Nomer = 2;
  shelf.Name = "Полка";
  shelf.P = {0, 100, 0};
  WritePanel(f, shelf);
  const std::string file = PathOf("cabinet.ldw");
  {
    // The block closes the stream, so the bytes are all written before the window opens the file.
    std::ofstream out(file, std::ios::binary);
    out << f.Bytes();
  }
  ASSERT_TRUE(w->LoadFromFile(file));
  TModel3D& m = *w->Model();
  // The frame and two panels make at least three objects, with the frame expected first.
  ASSERT_GE(m.Count(), 3);
  EXPECT_NE(nullptr, dynamic_cast<TModelLimits*>(m[0]));
  std::vector<std::string> names;
  for (int i = 0; i < m.Count(); ++i)
    if (auto* p = dynamic_cast<TFurnPanel*>(m[i])) {
      names.push_back(p->Name());
      EXPECT_EQ(16, p->Thickness());
      EXPECT_GT(p->TriCount(), 0) << p->Name();
    }
  // The panels must come in the order in which they were written to the sheet.
  EXPECT_EQ((std::vector<std::string>{"Стенка", "Полка"}), names);
}
