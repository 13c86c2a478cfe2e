// Small furniture scenes for the position numbering tests: panels of a material and
// size, assemblies and blocks holding them, and a notification window that keeps what
// it is given.
#pragma once

#include "drawings/tests/TestScenes.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnitureModel.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/Undo3D.h"
#include "services/ActionNotification.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Builds every object under the model of one designer, DS, and hands back raw pointers, so a test
// can create a scene, run the numbering and read the positions afterwards. A null owner means the
// model root. Names come from one counter shared by panels and other objects, so creation order
// decides them. The window below stores notices and buttons in public vectors for a test to
// inspect or click.
class PositionScene : public testing::Test {
protected:
  void SetUp() override { RegisterFurnitureClasses(); }

  TFurnPanel* Panel(double W, double H, const std::string& Pos = {}, T3DObjectList* Owner = nullptr,
                    const std::string& Material = "Board") {
    return test_scenes::AddPanel(Owner ? Owner : DS.Model(),
                                 {.W = W, .H = H, .Material = Material, .ArtPos = Pos, .Name = "P" + std::to_string(++Names)});
  }
  template <class T>
  T* Add(const std::string& Pos = {}, T3DObjectList* Owner = nullptr) {
    auto* C = TObject3D::CreateOwned<T>(Owner ? Owner : DS.Model());
    C->SetArtPos(Pos);
    C->SetName("C" + std::to_string(++Names));
    return C;
  }
  // Two equal panels numbered apart (P1 "3", P2 "5") and two different ones numbered
  // alike (P3 and P4, "4").
  struct TConflicts {
    TFurnPanel *A, *A2, *P, *Q;
  };
  // Braced initialisation runs left to right, so the names follow the field order; they are P1 to
  // P4 only if nothing was created before. The first two count as equal although width and height
  // are swapped.
  TConflicts Conflicts() {
    return {Panel(600, 400, "3"), Panel(400, 600, "5"), Panel(500, 300, "4"), Panel(200, 300, "4")};
  }
  TDesigner3D DS;
  // Declared after DS, whose address it takes, so it is destroyed first.
  TUndo3D Undo{&DS};
  int Names = 0;
};

class TFakeNotificationWindow : public IActionNotificationWindow {
public:
  std::string Caption() const override { return FCaption; }
  void SetCaption(const std::string& Value) override { FCaption = Value; }
  bool GetVisible() const override { return FVisible; }
  void SetVisible(bool Value) override { FVisible = Value; }
  std::function<void(IActionNotificationWindow*)> GetOnUpdate() const override { return FOnUpdate; }
  void SetOnUpdate(std::function<void(IActionNotificationWindow*)> Value) override { FOnUpdate = Value; }
  // The returned pointer survives growth of the vector, since the notice itself stays on the heap,
  // but not Clear or Open.
  TActionNotify* Add(std::unique_ptr<TActionNotify> Notice) override {
    Notices.push_back(std::move(Notice));
    return Notices.back().get();
  }
  void AddButton(std::unique_ptr<TNotifyWindowButton> Button) override { Buttons.push_back(std::move(Button)); }
  void Clear() override {
    ++Clears;
    Notices.clear();
    Buttons.clear();
  }
  void Open(const std::string& Caption) override {
    Clear();
    FCaption = Caption;
    FVisible = true;
  }
  void Close() override { FVisible = false; }

  std::vector<std::unique_ptr<TActionNotify>> Notices;
  std::vector<std::unique_ptr<TNotifyWindowButton>> Buttons;
  // Open counts too, as it goes through Clear.
  int Clears = 0;

private:
  std::string FCaption;
  bool FVisible = false;
  std::function<void(IActionNotificationWindow*)> FOnUpdate;
};
