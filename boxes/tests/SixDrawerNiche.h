// The six-drawer niche that the drawer tests and the preview's tests build alike: the
// cases, their setup and drawer type, the saved model's bytes and the file of recorded
// fingerprints they are compared with. Free of the test framework.
#pragma once

#include "boxes/BoxKinds.h"
#include "boxes/BoxesSetupParams.h"
#include "furniture/ModelFile.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "boxes/tests/BoxTestSupport.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace box_test {

// The niche's inner width, height and depth.
inline const TVector3d SixDrawerNicheSize(600, 1400, 560);

struct TNicheCase {
  const char* Name;
  TKind Kind;
  TBoxSetupSelectType Bounds;
  TBoxFacadeSetupType Facade;
  double Z5 = 0; // of every offsets record; 0 keeps the defaults
};

// Bounded by a panel at the bottom, the lowest box takes the gap of a box standing on a
// panel (with the defaults an overlay facade's equals Z5, an inserted facade's does
// not); the other bounds keep the gap of the offsets in force.
inline const TNicheCase NicheCases[] = {
    {"standard-lines-overlay", kStandart, bsstLineLine, bfstAddOnFacade},
    {"standard-panels-overlay", kStandart, bsstPanPan, bfstAddOnFacade},
    {"standard-panels-overlay-gap-20", kStandart, bsstPanPan, bfstAddOnFacade, 20},
    {"standard-line-panel-inserted", kStandart, bsstLinePan, bfstInsertFacade},
    {"metal-lines-overlay", kSys, bsstLineLine, bfstAddOnFacade},
    {"metal-panels-overlay-gap-20", kSys, bsstPanPan, bfstAddOnFacade, 20},
    {"metal-line-panel-inserted", kSys, bsstLinePan, bfstInsertFacade},
    {"metal-false-front-panels-overlay", kSysFalsity, bsstPanPan, bfstAddOnFacade},
    {"shelf-lines-overlay", kBoard, bsstLineLine, bfstAddOnFacade},
    // The next two build the same model, as a shelf uses neither the facade's kind nor
    // the gap (TheTwoShelfCasesDifferOnlyInWhatAShelfDoesNotUse).
    {"shelf-panels-overlay", kBoard, bsstPanPan, bfstAddOnFacade},
    {"shelf-line-panel-inserted-gap-20", kBoard, bsstLinePan, bfstInsertFacade, 20},
};

// The four offsets records of a setup.
inline std::array<TBoxesSetupParamsBoxOffsets*, 4> OffsetsRecords(TBoxesSetupParams& S)
{
  return {&S.Box().OffsetsAddOnFacade(), &S.Box().OffsetsInsertFacade(), &S.Box().OffsetsBoard(),
          &S.Box().OffsetsSys()};
}

// Six boxes with handle cut-outs, fittings on the bottoms and facades, as the preview
// builds them.
inline void SixDrawerSetup(TBoxesSetupParams& S, const TNicheCase& c)
{
  S.SetDefaultsWithRecords();
  S.Handles().HandleType = bhtCut;
  S.BoxCount = 6;
  S.CalcAccuracy = 1;
  S.ForPreView = true;
  S.Box().SetupSelectType = c.Bounds;
  S.Facade().SetupType = c.Facade;
  if (c.Z5 != 0)
    for (TBoxesSetupParamsBoxOffsets* O : OffsetsRecords(S))
      O->Z5 = c.Z5;
}

inline std::unique_ptr<TBoxParamsCustom> SixDrawerType(TKind Kind)
{
  std::unique_ptr<TBoxParamsCustom> P = BoxType(Kind);
  P->Fasts().SetBottom(Screw());
  P->Fasts().SetFacade(Screw());
  return P;
}

// The model as a file holds it: the object tree saved into an XBS document.
inline std::string SavedModel(TDesigner3D& DS)
{
  TXBS3DFile File(&DS);
  File.SaveList(DS.Model(), File.ModelNode());
  return File.GetRawByteStr();
}

// The byte count and the FNV-1a hash of Bytes.
inline std::string Fingerprint(const std::string& Bytes)
{
  uint64_t h = 14695981039346656037ull; // FNV-1a
  for (unsigned char c : Bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char Text[40];
  std::snprintf(Text, sizeof Text, "%zu %016llx", Bytes.size(), static_cast<unsigned long long>(h));
  return Text;
}

// The fingerprints recorded in File: a case's name, a space and its fingerprint, one case
// a line; lines starting with "#" are remarks. Empty when the file cannot be read.
inline std::map<std::string, std::string> ReadFingerprints(const std::string& File)
{
  std::map<std::string, std::string> r;
  std::ifstream In(File);
  std::string Line;
  while (std::getline(In, Line)) {
    const size_t Space = Line.find(' ');
    if (Line.empty() || Line[0] == '#' || Space == std::string::npos)
      continue;
    r[Line.substr(0, Space)] = Line.substr(Space + 1);
  }
  return r;
}

// Compares Got with the fingerprints recorded in File: each case that differs, is
// missing or is recorded alone, one a line; empty when all match. With the environment
// variable KD_RECORD_NICHE_MODELS set, writes Got into File under Remark instead and
// sets Recorded (an error text when the file cannot be written).
inline std::string MatchFingerprints(const std::string& File, const std::string& Remark,
                                     const std::map<std::string, std::string>& Got, bool& Recorded)
{
  Recorded = std::getenv("KD_RECORD_NICHE_MODELS") != nullptr;
  if (Recorded) {
    std::ofstream Out(File);
    Out << "# " << Remark << "\n";
    for (const auto& [Name, Print] : Got)
      Out << Name << ' ' << Print << '\n';
    return Out.good() ? std::string() : "cannot write " + File;
  }
  std::map<std::string, std::string> Want = ReadFingerprints(File);
  std::string Differences;
  for (const auto& [Name, Print] : Got) {
    const auto It = Want.find(Name);
    if (It == Want.end())
      Differences += Name + ": not recorded in " + File + "\n";
    else if (It->second != Print)
      Differences += Name + ": " + Print + " against the recorded " + It->second + "\n";
    if (It != Want.end())
      Want.erase(It);
  }
  for (const auto& [Name, Print] : Want)
    Differences += Name + ": recorded, not built\n";
  return Differences;
}

} // namespace box_test
