// The conversion of the furniture of 2D sheet documents (".ldw") into 3D furniture: panel
// blocks become panels (flat or the older bent ones) with their facings, edge bands and
// grooves, blocks, furniture items and assemblies become furniture blocks and
// assemblies with their animation kinds, lights become light sources, and the legacy
// fastener records are placed as fasteners between the panels. The sheet's estimate is
// kept as an estimate XML text.
#pragma once

#include "furniture/FurnitureModel.h"

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

class TBlockM;
class TKrepeg;
class TOblBufer;
class TOblOkn;
class TSmeta;
class TFastenerImporter;
class T3DObjectList;
class TObject3D;
class TAnimBlock3D;
class TLightSource;
class TMvrLight;

// A fastener model built from one legacy fastener record, kept so that equal records are
// built once; Data is the record it was made from.
class TCachedFastener : public TFastener {
  KD_OBJECT3D_CLASS(TCachedFastener)
public:
  explicit TCachedFastener(const TObject3DInit& Init);
  ~TCachedFastener() override;
  std::unique_ptr<TKrepeg> Data;
};

// The fastener models built so far, found by name, type and values (within 0.001).
class TFastenersCache {
public:
  TFastenersCache();
  ~TFastenersCache();
  int Count() const { return static_cast<int>(FItems.size()); }
  TCachedFastener* Items(int Index) const { return FItems.at(size_t(Index)).get(); }
  // A model built from a record equal to Src; null when none.
  TCachedFastener* Find(const TKrepeg& Src) const;
  TCachedFastener* Add(std::unique_ptr<TCachedFastener> F);

private:
  using TKey = std::tuple<std::string, int32_t, int32_t>;
  std::vector<std::unique_ptr<TCachedFastener>> FItems;
  std::map<TKey, std::vector<TCachedFastener*>> FIndex;
};

// The estimate XML ("Estimate" with "Article", "Materials", "Operations", "Costs") of an
// estimate element: its entries, or the lists it keeps as read.
std::string MakeEstimateXml(const TSmeta& Estimate);

// The 3D document window's sheet converter: the furniture of Sheet into Dest, and its
// estimate XML into EstimateData.
void ConvertSheetModel(TOblOkn& Sheet, T3DObjectList* Dest, std::string& EstimateData);

// Every animated block of List, however deep, takes the default motion of its kind as
// sheet furniture has it (a door's hinge found from its geometry).
void ApplyDefaultAnimations(T3DObjectList& List);

class TLDWImporter {
public:
  TLDWImporter();
  ~TLDWImporter();
  TLDWImporter(const TLDWImporter&) = delete;
  TLDWImporter& operator=(const TLDWImporter&) = delete;

  // A whole sheet document: its estimate, then every layer from 1 of every view from 1
  // (renamed "view layer"). True when any layer was converted. A panel of no known type
  // raises E3DError "Invalid panel type"; the 2D drawing switch is restored on every way
  // out.
  bool Convert(TOblOkn& Src, T3DObjectList& Dest);
  // One layer.
  bool Convert(TOblBufer& Src, T3DObjectList& Dest);
  // The elements of one layer or structure into Dest.
  void ConvertList(TOblBufer& Src, T3DObjectList& Dest);
  // A temporary importer's Convert.
  static bool LDWToB3D(TOblOkn& Src, T3DObjectList& Dest);

  const std::string& EstimateData() const { return FEstimateData; }
  bool AllowedReflection() const { return FAllowedReflection; }
  int MaxCuts() const { return FMaxCuts; }
  void SetMaxCuts(int Value) { FMaxCuts = Value < 0 ? 0 : Value; }
  const TFastenersCache& FastCache() const { return *FFastCache; }

private:
  bool ConvertLayers(const std::vector<TOblBufer*>& Layers, T3DObjectList& Dest);
  TObject3D* ConvertPanel(TBlockM& Block, T3DObjectList& Owner);
  TObject3D* ConvertFlatPanel(TBlockM& Block, T3DObjectList& Owner);
  TObject3D* ConvertBentPanel(TBlockM& Block, T3DObjectList& Owner);
  static TLightSource* ConvertLight(const TMvrLight& Light, T3DObjectList& Owner);
  TAnimBlock3D* NewAnimBlock(bool Block, TVirdoAnimType Kind, T3DObjectList& Dest);
  void PlaceFasteners();
  // The fastener model of the record, built once per equal record; a new fastener
  // assigned from it in Owner.
  TFastener* CachedFastener(const TKrepeg& Rec, T3DObjectList& Owner);
  TObject3D* PanelOfBlock(const TBlockM* Block) const;

  friend class TFastenerPlacer;

  T3DObjectList* FDest = nullptr;
  std::vector<TBlockM*> FBlockMList;
  std::vector<TObject3D*> FPanelList;
  std::unique_ptr<TFastenerImporter> FFastenerImp;
  std::unique_ptr<TFastenersCache> FFastCache;
  std::string FEstimateData;
  bool FAllowedReflection = false;
  int FMaxCuts = 0;
};
