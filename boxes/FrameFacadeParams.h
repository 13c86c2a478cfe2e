// The parameter record of a frame facade: how the profiles of the frame meet, the
// corner fasteners, the names of the profile bodies and the profile items themselves.
#pragma once

#include "persistence/XBSObject.h"

#include <memory>
#include <string>

class TParamFurnProfileEnd;
class TParamFastener;

// How the profiles meet at the corners.
enum TBoxesSetupParamsFrameFrameType { ftFullVert, ftFullHoriz, ftAngle45, ftOnlyVert, ftOnlyHoriz };
KD_ENUM_INFO(TBoxesSetupParamsFrameFrameType, ftFullVert, ftFullHoriz, ftAngle45, ftOnlyVert, ftOnlyHoriz);

class TBoxesSetupParamsFrame : public TXBSObject {
  KD_PERSISTENT(TBoxesSetupParamsFrame, TXBSObject);

public:
  TBoxesSetupParamsFrame();
  ~TBoxesSetupParamsFrame() override;
  static void DescribeProperties(TPropertyTableBuilder<TBoxesSetupParamsFrame>& t);

  // The frame type and the three (translated) body names.
  void SetDefaults() override;
  // The stored values, then "Profile_Vert", "Profile_Top", "Profile_Bottom" and
  // "FrameFast" for each item that is set.
  void SaveTo(TXBSNode* Node) const override;
  // Each item is made anew from its child (none when missing); a profile child holding
  // an item of another kind raises EBoxError.
  void LoadFrom(TXBSNode* Node) override;

  // The deepest reference face of the profiles the frame type uses; never below 0.
  double GetMaxProfilesY2() const;

  TParamFurnProfileEnd* Profile_Vert() const { return FProfileVert.get(); }
  TParamFurnProfileEnd* Profile_Top() const { return FProfileTop.get(); }
  TParamFurnProfileEnd* Profile_Bottom() const { return FProfileBottom.get(); }
  TParamFastener* FrameFast() const { return FFrameFast.get(); }
  // Each setter keeps a copy of Value (nullptr clears).
  void SetProfile_Vert(const TParamFurnProfileEnd* Value);
  void SetProfile_Top(const TParamFurnProfileEnd* Value);
  void SetProfile_Bottom(const TParamFurnProfileEnd* Value);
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
  std::unique_ptr<TParamFurnProfileEnd> FProfileVert, FProfileTop, FProfileBottom;
  std::unique_ptr<TParamFastener> FFrameFast;
};
