// The parameters of a frame facade: how its profiles meet, how far the horizontal
// profiles reach into the verticals, the corner fasteners, the names of the profile
// bodies, and the three profile items and the corner fastener themselves.
#pragma once

#include "boxes/BoxParams.h"
#include "furniture/ParamFastener.h"
#include "furniture/Profiles.h"
#include "persistence/XBSObject.h"

#include <memory>
#include <string>

enum TBoxesSetupParamsFrameFrameType { ftFullVert, ftFullHoriz, ftAngle45, ftOnlyVert, ftOnlyHoriz };
KD_ENUM_INFO(TBoxesSetupParamsFrameFrameType, ftFullVert, ftFullHoriz, ftAngle45, ftOnlyVert, ftOnlyHoriz);

class TBoxesSetupParamsFrame : public TXBSObject {
  KD_PERSISTENT(TBoxesSetupParamsFrame, TXBSObject);

public:
  TBoxesSetupParamsFrame() = default;
  ~TBoxesSetupParamsFrame() override;

  static void DescribeProperties(TPropertyTableBuilder<TBoxesSetupParamsFrame>& t);

  void SetDefaults() override;
  // The stored values, then each profile and the fastener that is set, in a child of
  // its name.
  void SaveTo(TXBSNode* Node) const override;
  // The stored values, then each object made afresh from the child of its name (nullptr
  // when the child is missing). A profile child holding an item that is no profile end
  // raises EBoxError.
  void LoadFrom(TXBSNode* Node) override;

  // The largest Y2 of the profiles the frame type uses, never below 0.
  double GetMaxProfilesY2() const;

  // The setters store a copy of the given object (nullptr clears).
  const TParamFurnProfileEnd* Profile_Vert() const { return FProfileVert.get(); }
  void SetProfile_Vert(const TParamFurnProfileEnd* Value);
  const TParamFurnProfileEnd* Profile_Top() const { return FProfileTop.get(); }
  void SetProfile_Top(const TParamFurnProfileEnd* Value);
  const TParamFurnProfileEnd* Profile_Bottom() const { return FProfileBottom.get(); }
  void SetProfile_Bottom(const TParamFurnProfileEnd* Value);
  // The frame maker writes the datum mode and thicknesses into the fastener itself.
  TParamFastener* FrameFast() const { return FFrameFast.get(); }
  void SetFrameFast(const TParamFastener* Value);

  TBoxesSetupParamsFrameFrameType FrameType = ftFullVert;
  bool ProfileInsertTopEnabled = false;
  double ProfileInsertTop = 0;
  bool ProfileInsertBottomEnabled = false;
  double ProfileInsertBottom = 0;
  bool FrameFastSetup = false;
  bool FrameFastOne = false;
  bool FrameFastBaseSymmetr = false;
  double FrameFastL = 0;
  double FrameFastX = 0;
  std::string Name_Profile_Vert;
  std::string Name_Profile_Top;
  std::string Name_Profile_Bottom;

private:
  std::unique_ptr<TParamFurnProfileEnd> FProfileVert;
  std::unique_ptr<TParamFurnProfileEnd> FProfileTop;
  std::unique_ptr<TParamFurnProfileEnd> FProfileBottom;
  std::unique_ptr<TParamFastener> FFrameFast;
};
