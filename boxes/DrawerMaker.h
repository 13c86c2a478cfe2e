// Builds the boxes of one drawer type into a niche. The layout is computed first; then a
// scratch niche (four panels and an overall-size marker) is made and each box is built by
// an object of the type's kind. Checking the result and removing optional holes can
// follow.
//
// No window is used: the preview's worker thread calls this directly, so nobody else may
// touch the maker, its setup or its owner list until it returns.
#pragma once

#include "boxes/BoxCustom.h"
#include "geometry/Geometry2D.h"
#include "geometry/Vector3D.h"
#include "persistence/MulticastEvent.h"
#include "services/ProgressEvent.h"

#include <memory>
#include <string>
#include <vector>

class TModelLimits;
class TBoxesSetupParamsFacadeHeights;

// The niche the maker builds the boxes in: four panels in a block of their own.
class TFurnBoxPreview : public TFurnBoxCustom {
public:
  bool Make() override;
  // The niche reports nothing.
  bool FindErrors() override { return false; }
  // The overall-size marker of AGabs, created in AOwner; it stays in the model.
  static TModelLimits* CreateGabaritLimits(const TRange3d& AGabs, T3DObjectList* AOwner);
  // Frees the four panels and then the niche's block.
  void DeletePanels();

  TFurnPanel* PanelLeft = nullptr;
  TFurnPanel* PanelRight = nullptr;
  TFurnPanel* PanelTop = nullptr;
  TFurnPanel* PanelBottom = nullptr;
  T2DRect SidesThickness{16, 16, 16, 16};
};

class TBoxesMaker {
public:
  TBoxesMaker();
  TBoxesMaker(const TBoxesMaker&) = delete;
  TBoxesMaker& operator=(const TBoxesMaker&) = delete;
  // Frees the box objects, never scene objects.
  ~TBoxesMaker();

  // Needs Gabarits, Owner, SetupParams and Params of one of the three kinds; false
  // without building for a type of no known kind. False when a box failed or was
  // cancelled: Owner is then empty. An exception leaves Owner empty too and propagates.
  // Each box is handed its gap above its lower bound (BottomGap); the setup's gaps are
  // only read, so that they stay as they were however the build ends.
  bool MakeBoxes();
  // Fills SetupErrorList after a successful MakeBoxes; does nothing after a failed one.
  void CheckErrors(bool AEditMode);
  // Empty when every computed height reaches the facade's minimum.
  std::string CheckErrorsInFacadeHeights(bool AFullInfo);
  // Drops the optional holes of every fitting of the created boxes; does nothing after a
  // failed MakeBoxes.
  void AfterCreate();

  // The boxes of the last MakeBoxes in box order, box 0 the top one. After a failed
  // MakeBoxes their blocks are gone: the boxes are kept, cut off from the model.
  const std::vector<std::unique_ptr<TFurnBoxCustom>>& CreatedBoxList() const { return FCreatedBoxList; }
  // Whether the last MakeBoxes succeeded.
  bool BoxesMade() const { return FBoxesMade; }

  TRange3d Gabarits{}; // the niche's inner space; Y up, Z to the front
  T3DObjectList* Owner = nullptr;
  TBoxesSetupParams* SetupParams = nullptr; // not owned
  TBoxParamsCustom* Params = nullptr;       // not owned
  TFormProgressEvent OnProgress;            // handed to every box
  TNotifyEvent OnNextProgress;              // after each box, with Sender nil
  TBoxSetupErrorList* SetupErrorList = nullptr;
  bool DeleteGabPanels = true;
  // The heights record of the last layout; not owned.
  TBoxesSetupParamsFacadeHeights* FBoxesGabs = nullptr;
  T2DRect SidesThickness{16, 16, 16, 16};
  bool TopLine = false;    // skips the "Y1 min" check
  bool BottomLine = false; // skips the "Y2 min" check

private:
  enum class TBoxClass { None, Standart, Sys, Board };
  TBoxClass GetBoxClass() const;
  std::unique_ptr<TFurnBoxCustom> CreateBox(TBoxClass Class) const;
  double GetBoxHeight(TBoxClass Class) const;
  void SelectBoxOffsets();
  TRange3d CalcFacadeArea(bool HasFacade) const;
  TBoxesSetupParamsFacadeHeights* CalcBoxesGabs(TBoxClass Class);
  double RoundToAccuracy(double Value) const;
  // After a failed build: the boxes' blocks went with Owner's contents.
  void ForgetBoxBlocks();

  std::vector<std::unique_ptr<TFurnBoxCustom>> FCreatedBoxList;
  bool FBoxesMade = false;
};
