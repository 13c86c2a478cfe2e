// Profiles: extrusion items whose section is a few measures (or, for the end profile,
// a 2D fragment) and whose length the caller gives through Prepare. The drawer maker
// frames frame facades with end profiles, one bar per Prepare and MakeExtrusion, and
// places the bars by the profile's X1, X2 and Y2.
#pragma once

#include "furniture/ParamItem.h"
#include "geometry/Geometry2D.h"
#include "persistence/Stream.h"

class T2DElemList;

// The base of the profiles: a length from Prepare (not stored), a body built from it.
class TParamFurnProfile : public TParamFurnCustom {
  KD_PERSISTENT(TParamFurnProfile, TParamFurnCustom);

public:
  // The length of the next bar built.
  void Prepare(double ALength) { FLength = ALength; }
  double Length() const { return FLength; }

protected:
  explicit TParamFurnProfile(TParamFurnType AType) : TParamFurnCustom(AType) {}

  bool IsExtrusionItem() const override { return true; }
  // Gives the body its length and builds it; every profile ends its BuildExtrusion so.
  void FinishBody(TExtrusionBody* AFurn) const;

private:
  double FLength = 0;
};

// The frame profile of frame facades: an X1 x Y1 bar with an optional rebate in its right
// edge, its top edge on y = 0; or the section of a fragment file.
class TParamFurnProfileEnd : public TParamFurnProfile {
  KD_PERSISTENT(TParamFurnProfileEnd, TParamFurnProfile);

public:
  TParamFurnProfileEnd() : TParamFurnProfile(TParamFurnType::pftProfileEnd) {}

  static void DescribeProperties(TPropertyTableBuilder<TParamFurnProfileEnd>& t);

  // The published keys, then the fragment as the raw data of "FragmentStream".
  void SaveTo(TXBSNode* Node) const override;
  // The published keys; the fragment only when the node has "FragmentStream".
  void LoadFrom(TXBSNode* Node) override;

  // From the fragment when FragmentSelected (measured again, so X1, X2, Y1, Y2 and T
  // follow it; a fragment that cannot be read leaves the body's contour empty), else
  // from the measures.
  void BuildExtrusion(TExtrusionBody* AFurn) override;
  std::string GetCategoryName() const override;

  // Takes the file as the profile's fragment when its contours are closed, measured
  // into X1 .. T; FragmentSelected then becomes true. False, nothing changed, otherwise.
  bool LoadFragmentFromFile(const std::string& AFileName);
  bool SaveFragmentToFile(const std::string& AFileName);

  TMemoryStream& FragmentStream() { return FFragmentStream; }
  const TMemoryStream& FragmentStream() const { return FFragmentStream; }

  // Stored with the profile; no build reads them.
  bool UseTop = true;
  bool UseBottom = true;
  bool UseVertical = true;
  bool UseCompactor = true;
  int32_t MaterialType = 0;
  double X1 = 0; // width of the section
  double X2 = 0; // depth of the rebate from the edge at x = X1
  double Y1 = 0; // height of the section
  double Y2 = 0; // the rebate's upper edge below the top
  double T = 0;  // width of the rebate; below 0.001 none
  // Stored only.
  double Hp = 0;
  double Sp = 0;
  double Ha = 0;
  double Sa = 0;
  double CompactorOffset = 0;
  bool FragmentSelected = false;

private:
  // X1 .. T from a fragment's contour; the box of the contour is returned.
  void Measure(const T2DElemList& Contour, T2DPoint& Min, T2DPoint& Max);

  TMemoryStream FFragmentStream;
};

// The separator of composite doors: a bar with a slot in each side.
class TParamFurnProfileSeparator : public TParamFurnProfile {
  KD_PERSISTENT(TParamFurnProfileSeparator, TParamFurnProfile);

public:
  TParamFurnProfileSeparator() : TParamFurnProfile(TParamFurnType::pftProfileSeparator) {}

  static void DescribeProperties(TPropertyTableBuilder<TParamFurnProfileSeparator>& t);

  void BuildExtrusion(TExtrusionBody* AFurn) override;
  std::string GetCategoryName() const override;

  double X1 = 0; // width
  double X2 = 0; // depth of the slots
  double Y1 = 0; // height
  double T = 0;  // width of the slots
  double CompactorOffset = 0; // stored only
};

// The connector of rear-wall panels: a web of X2 between two arched flanges of X1.
class TParamFurnProfileConnector : public TParamFurnProfile {
  KD_PERSISTENT(TParamFurnProfileConnector, TParamFurnProfile);

public:
  TParamFurnProfileConnector() : TParamFurnProfile(TParamFurnType::pftProfileConnector) {}

  static void DescribeProperties(TPropertyTableBuilder<TParamFurnProfileConnector>& t);

  void BuildExtrusion(TExtrusionBody* AFurn) override;
  std::string GetCategoryName() const override;

  double X1 = 0;
  double X2 = 0;
};

// The damping, dust and mask profiles share one section: a B x S rectangle standing on
// y = 0, centred on x = 0.
class TParamFurnProfileStrip : public TParamFurnProfile {
  KD_PERSISTENT(TParamFurnProfileStrip, TParamFurnProfile);

public:
  static void DescribeProperties(TPropertyTableBuilder<TParamFurnProfileStrip>& t);

  void BuildExtrusion(TExtrusionBody* AFurn) override;

  double B = 0; // width
  double S = 0; // height

protected:
  explicit TParamFurnProfileStrip(TParamFurnType AType) : TParamFurnProfile(AType) {}
};

class TParamFurnProfileAmortized : public TParamFurnProfileStrip {
  KD_PERSISTENT(TParamFurnProfileAmortized, TParamFurnProfileStrip);

public:
  TParamFurnProfileAmortized() : TParamFurnProfileStrip(TParamFurnType::pftProfileAmortized) {}
  std::string GetCategoryName() const override;
};

class TParamFurnProfileDust : public TParamFurnProfileStrip {
  KD_PERSISTENT(TParamFurnProfileDust, TParamFurnProfileStrip);

public:
  TParamFurnProfileDust() : TParamFurnProfileStrip(TParamFurnType::pftProfileDust) {}
  std::string GetCategoryName() const override;
};

class TParamFurnProfileMask : public TParamFurnProfileStrip {
  KD_PERSISTENT(TParamFurnProfileMask, TParamFurnProfileStrip);

public:
  TParamFurnProfileMask() : TParamFurnProfileStrip(TParamFurnType::pftProfileMask) {}
  std::string GetCategoryName() const override;
};

// Registers the profile kinds on Factory.
void RegisterProfiles(TParamFurnFactory& Factory);
