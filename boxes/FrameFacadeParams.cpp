/*
 * Holds the settings of a frame facade and moves them to and from a node tree. Plain values go
 * through the property table, which the inherited SaveTo and LoadFrom are left to handle; the
 * three profiles and the corner fastener are owned objects outside that table, written and read by
 * hand as named children. An item added later therefore needs a line in both methods. The setters
 * store copies, so a caller keeps ownership of what it passes in.
 */
#include "boxes/FrameFacadeParams.h"

#include "boxes/BoxParams.h"
#include "furniture/ParamFastener.h"
#include "furniture/Profiles.h"
#include "persistence/XBSNode.h"
#include "services/Localization.h"

#include <algorithm>

namespace {

// The copy is made by writing Value to a temporary document and reading it back, so it holds just
// what SaveTo and LoadFrom carry. The result is a plain TParamFurnProfileEnd, even when Value is
// of a derived class.
std::unique_ptr<TParamFurnProfileEnd> CopyProfile(const TParamFurnProfileEnd* Value)
{
  if (!Value)
    return nullptr;
  TXBSDoc temp;
  Value->SaveTo(&temp);
  auto copy = std::make_unique<TParamFurnProfileEnd>();
  copy->LoadFrom(&temp);
  return copy;
}

// The stored data decides which class CreateFromNode makes, hence the check of the kind before the
// item is handed out.
std::unique_ptr<TParamFurnProfileEnd> LoadProfile(TXBSNode* Node, const char* Name)
{
  TXBSNode* child = Node ? Node->FindNode(Name) : nullptr;
  std::unique_ptr<TParamFurnCustom> item = TParamFurnCustom::CreateFromNode(child);
  if (!item)
    return nullptr;
  auto* profile = dynamic_cast<TParamFurnProfileEnd*>(item.get());
  if (!profile)
    throw EBoxError(std::string("Invalid class typecast: ") + Name + " holds a " + item->ClassName());
  // Ownership passes on only after the cast has succeeded; until then item still owns the object
  // and frees it when the throw above leaves the function.
  item.release();
  return std::unique_ptr<TParamFurnProfileEnd>(profile);
}

} // namespace

// Defined here, where the profile and fastener headers are included, because the unique_ptr
// members need complete types to destroy what they hold.
TBoxesSetupParamsFrame::TBoxesSetupParamsFrame() = default;
TBoxesSetupParamsFrame::~TBoxesSetupParamsFrame() = default;

void TBoxesSetupParamsFrame::DescribeProperties(TPropertyTableBuilder<TBoxesSetupParamsFrame>& t)
{
  using S = TBoxesSetupParamsFrame;
  t.Enum("FrameType", &S::FrameType);
  t.Boolean("ProfileInsertTopEnabled", &S::ProfileInsertTopEnabled);
  t.Float("ProfileInsertTop", &S::ProfileInsertTop);
  t.Boolean("ProfileInsertBottomEnabled", &S::ProfileInsertBottomEnabled);
  t.Float("ProfileInsertBottom", &S::ProfileInsertBottom);
  t.Boolean("FrameFastSetup", &S::FrameFastSetup);
  t.Boolean("FrameFastOne", &S::FrameFastOne);
  t.Boolean("FrameFastBaseSymmetr", &S::FrameFastBaseSymmetr);
  t.Float("FrameFastL", &S::FrameFastL);
  t.Float("FrameFastX", &S::FrameFastX);
  t.String("Name_Profile_Vert", &S::Name_Profile_Vert);
  t.String("Name_Profile_Top", &S::Name_Profile_Top);
  t.String("Name_Profile_Bottom", &S::Name_Profile_Bottom);
}

void TBoxesSetupParamsFrame::SetDefaults()
{
  inherited::SetDefaults();
  FrameType = ftFullVert;
  Name_Profile_Vert = TranslateText("Профиль вертикальный");
  Name_Profile_Top = TranslateText("Профиль горизонтальный");
  Name_Profile_Bottom = TranslateText("Профиль горизонтальный");
}

void TBoxesSetupParamsFrame::SaveTo(TXBSNode* Node) const
{
  inherited::SaveTo(Node);
  if (FProfileVert)
    FProfileVert->SaveTo(Node->FindOrCreate("Profile_Vert"));
  if (FProfileTop)
    FProfileTop->SaveTo(Node->FindOrCreate("Profile_Top"));
  if (FProfileBottom)
    FProfileBottom->SaveTo(Node->FindOrCreate("Profile_Bottom"));
  if (FFrameFast)
    FFrameFast->SaveTo(Node->FindOrCreate("FrameFast"));
}

// Each item is replaced, not merged: a child missing from Node clears the one held before.
void TBoxesSetupParamsFrame::LoadFrom(TXBSNode* Node)
{
  inherited::LoadFrom(Node);
  FProfileVert = LoadProfile(Node, "Profile_Vert");
  FProfileTop = LoadProfile(Node, "Profile_Top");
  FProfileBottom = LoadProfile(Node, "Profile_Bottom");
  FFrameFast = TParamFastenerFactory::Builtin().CreateFromNode(Node ? Node->FindNode("FrameFast") : nullptr);
}

// Profiles that the frame type does not use are left out even when set. With Y2 of 20 for the
// vertical and 25 for the top profile, ftOnlyVert gives 20 and ftFullVert gives 25.
double TBoxesSetupParamsFrame::GetMaxProfilesY2() const
{
  const bool vert = FrameType != ftOnlyHoriz;
  const bool horiz = FrameType != ftOnlyVert;
  double result = 0;
  if (vert && FProfileVert)
    result = std::max(result, FProfileVert->Y2);
  if (horiz && FProfileTop)
    result = std::max(result, FProfileTop->Y2);
  if (horiz && FProfileBottom)
    result = std::max(result, FProfileBottom->Y2);
  return result;
}

// The copy is complete before the assignment frees the old profile, so the object's own current
// profile may be passed in.
void TBoxesSetupParamsFrame::SetProfile_Vert(const TParamFurnProfileEnd* Value) { FProfileVert = CopyProfile(Value); }
void TBoxesSetupParamsFrame::SetProfile_Top(const TParamFurnProfileEnd* Value) { FProfileTop = CopyProfile(Value); }
void TBoxesSetupParamsFrame::SetProfile_Bottom(const TParamFurnProfileEnd* Value)
{
  FProfileBottom = CopyProfile(Value);
}
void TBoxesSetupParamsFrame::SetFrameFast(const TParamFastener* Value) { FFrameFast = TParamFastener::MakeCopy(Value); }
