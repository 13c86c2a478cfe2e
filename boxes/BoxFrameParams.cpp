/*
 * Keeps the frame facade's settings in two halves: plain values that go through the property
 * table, and three profiles and a corner fastener that this object owns and stores as child nodes.
 * Whatever comes in, by setter or from a node, becomes a private copy or a newly made object, so
 * nothing is shared with the giver. GetMaxProfilesY2 condenses the profiles into the depth that
 * GetFacadeRange gives a framed facade.
 */
#include "boxes/BoxFrameParams.h"

#include "furniture/ParamItem.h"
#include "services/Localization.h"

#include <algorithm>

namespace {

std::unique_ptr<TParamFurnProfileEnd> CopyProfile(const TParamFurnProfileEnd* Value)
{
  if (!Value)
    return nullptr;
  std::unique_ptr<TParamFurnCustom> copy = Value->MakeCopy();
  // The cast works on the raw pointer while copy still owns the object, so the throw below frees
  // it. Ownership moves only once the type is known, and a null copy fails the cast too.
  auto* profile = dynamic_cast<TParamFurnProfileEnd*>(copy.get());
  if (!profile)
    throw EBoxError("Frame profile copy is not a profile end");
  copy.release();
  return std::unique_ptr<TParamFurnProfileEnd>(profile);
}

std::unique_ptr<TParamFurnProfileEnd> LoadProfile(TXBSNode* Node, std::string_view Name)
{
  TXBSNode* child = Node->FindNode(Name);
  if (!child)
    return nullptr;
  // An item of another kind, or none made from an existing child, raises the error. Only a missing
  // child counts as an unset profile.
  std::unique_ptr<TParamFurnCustom> item = TParamFurnFactory::Builtin().CreateFromNode(child);
  auto* profile = dynamic_cast<TParamFurnProfileEnd*>(item.get());
  if (!profile)
    throw EBoxError("Frame facade \"" + std::string(Name) + "\" is not a profile end");
  item.release();
  return std::unique_ptr<TParamFurnProfileEnd>(profile);
}

void SaveChild(TXBSNode* Node, std::string_view Name, const TXBSObject* Value)
{
  // A null object writes no child, which LoadFrom reads back as nullptr.
  if (Value)
    Value->SaveTo(Node->FindOrCreate(Name));
}

} // namespace

TBoxesSetupParamsFrame::~TBoxesSetupParamsFrame() = default;

void TBoxesSetupParamsFrame::DescribeProperties(TPropertyTableBuilder<TBoxesSetupParamsFrame>& t)
{
  using P = TBoxesSetupParamsFrame;
  t.Enum("FrameType", &P::FrameType);
  t.Boolean("ProfileInsertTopEnabled", &P::ProfileInsertTopEnabled);
  t.Float("ProfileInsertTop", &P::ProfileInsertTop);
  t.Boolean("ProfileInsertBottomEnabled", &P::ProfileInsertBottomEnabled);
  t.Float("ProfileInsertBottom", &P::ProfileInsertBottom);
  t.Boolean("FrameFastSetup", &P::FrameFastSetup);
  t.Boolean("FrameFastOne", &P::FrameFastOne);
  t.Boolean("FrameFastBaseSymmetr", &P::FrameFastBaseSymmetr);
  t.Float("FrameFastL", &P::FrameFastL);
  t.Float("FrameFastX", &P::FrameFastX);
  t.String("Name_Profile_Vert", &P::Name_Profile_Vert);
  t.String("Name_Profile_Top", &P::Name_Profile_Top);
  t.String("Name_Profile_Bottom", &P::Name_Profile_Bottom);
}

void TBoxesSetupParamsFrame::SetDefaults()
{
  inherited::SetDefaults();
  FrameType = ftFullVert;
  // The names are translated once, here, and from then on are ordinary stored strings. Top and
  // bottom start with the same text.
  Name_Profile_Vert = TranslateText("Профиль вертикальный");
  Name_Profile_Top = TranslateText("Профиль горизонтальный");
  Name_Profile_Bottom = TranslateText("Профиль горизонтальный");
}

void TBoxesSetupParamsFrame::SaveTo(TXBSNode* Node) const
{
  inherited::SaveTo(Node);
  SaveChild(Node, "Profile_Vert", FProfileVert.get());
  SaveChild(Node, "Profile_Top", FProfileTop.get());
  SaveChild(Node, "Profile_Bottom", FProfileBottom.get());
  SaveChild(Node, "FrameFast", FFrameFast.get());
}

void TBoxesSetupParamsFrame::LoadFrom(TXBSNode* Node)
{
  inherited::LoadFrom(Node);
  // Cleared before the node is tested, so loading from a null node, or a throw halfway, leaves no
  // object of the previous state behind.
  FProfileVert.reset();
  FProfileTop.reset();
  FProfileBottom.reset();
  FFrameFast.reset();
  if (!Node)
    return;
  FProfileVert = LoadProfile(Node, "Profile_Vert");
  FProfileTop = LoadProfile(Node, "Profile_Top");
  FProfileBottom = LoadProfile(Node, "Profile_Bottom");
  FFrameFast = TParamFastenerFactory::Builtin().CreateFromNode(Node->FindNode("FrameFast"));
}

double TBoxesSetupParamsFrame::GetMaxProfilesY2() const
{
  // The mitred and both full types use all the profiles. With ftOnlyVert, a vertical Y2 of 18 and
  // a top Y2 of 22 give 18, as the top one is not looked at.
  const bool vert = FrameType != ftOnlyHoriz;
  const bool horiz = FrameType != ftOnlyVert;
  double result = 0;
  auto take = [&result](const TParamFurnProfileEnd* Profile) {
    if (Profile)
      result = std::max(result, Profile->Y2);
  };
  if (vert)
    take(FProfileVert.get());
  if (horiz) {
    take(FProfileTop.get());
    take(FProfileBottom.get());
  }
  return result;
}

// The copy is complete before the old profile is freed, so a throw keeps the old one and passing
// the current profile back in works. Pointers got earlier from the getter dangle afterwards.
void TBoxesSetupParamsFrame::SetProfile_Vert(const TParamFurnProfileEnd* Value) { FProfileVert = CopyProfile(Value); }
void TBoxesSetupParamsFrame::SetProfile_Top(const TParamFurnProfileEnd* Value) { FProfileTop = CopyProfile(Value); }
void TBoxesSetupParamsFrame::SetProfile_Bottom(const TParamFurnProfileEnd* Value) { FProfileBottom = CopyProfile(Value); }
void TBoxesSetupParamsFrame::SetFrameFast(const TParamFastener* Value) { FFrameFast = TParamFastener::MakeCopy(Value); }
