// Model inspector: looks for design faults in a furniture model (bodies overlapping,
// fittings colliding or not drilled in completely, panels held by under two holes,
// materials not in stock, parts bigger than their stock sheet or bar, panels lacking edge
// bands, bands too narrow for the panel) and reports each with the UIDs of the objects
// involved, which remain valid as the model is edited. Material checks need the
// furniture-materials library and are left out if it is absent.
#pragma once

#include "kernel3d/UIDGenerator.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class IPluvetDll;
class TFurnPanel;
class TExtrusionBody;
class TList3D;
class TObject3D;
class T3DObjectList;
class TXBSNode;

enum TInspectorErrorType : uint8_t {
  ieObjIntersection,
  ieFastIntersect,
  ieFastIncorrect,
  ieMatNotExist,
  iePanelTooLarge,
  iePlasticTooLarge,
  ieExtrusionTooLarge,
  iePanelNotFixed,
  ieNoButts,
  ieButtWidth,
  ieArtPos,
};
inline constexpr int InspectorErrorTypeCount = ieArtPos + 1;

// A set of kinds as its stored 16-bit mask, bit i for kind i.
using TInspectorErrorTypes = uint16_t;
constexpr TInspectorErrorTypes InspectorTypeBit(TInspectorErrorType T)
{
  return static_cast<TInspectorErrorTypes>(1u << T);
}

// The kind's caption, untranslated.
const char* InspectorErrorCaption(TInspectorErrorType Type);

class TInspectorError {
public:
  explicit TInspectorError(TInspectorErrorType Type);
  TInspectorError(TInspectorErrorType Type, TObject3D* Obj);

  const std::string& ErrorMessage() const { return FErrName; }
  void SetErrorMessage(const std::string& Value) { FErrName = Value; }
  TInspectorErrorType ErrorType() const { return FErrType; }
  // Also sets the message to the kind's translated caption and ":".
  void SetErrorType(TInspectorErrorType Value);
  const TUIDList& Objects() const { return FObjects; }
  void SetObjects(const TUIDList& Value) { FObjects = Value; }
  int ErrorObjectsCount() const { return FObjects.Count(); }

  // A scene object once; a facing stands for its panel; anything else is ignored.
  void AddObject(TObject3D* Obj);
  void AddPlastic(const class TFurnPlastic* Plastic);
  void AddObjects(const TList3D& List);
  // nullptr when the object no longer exists.
  TObject3D* GetErrObjects(int Index) const;
  void SetErrObjects(int Index, TObject3D* Value);
  // Drops the UIDs of deleted objects, then the name parts of the rest, each followed
  // by a blank.
  std::string ObjectsNames();
  // Same kind and the same UIDs in the same order.
  bool Equals(const TInspectorError& Err) const;

  // "ErrType" (left out for kind 0) and a child "Objects" with the UIDs.
  void SaveToXBS(TXBSNode* Node) const;
  void LoadFromXBS(TXBSNode* Node);

private:
  std::string FErrName;
  TInspectorErrorType FErrType = ieObjIntersection;
  TUIDList FObjects;
};

// Owns its findings.
class TInspectorErrorList {
public:
  int Count() const { return static_cast<int>(FItems.size()); }
  TInspectorError* Items(int Index) const;
  TInspectorError* operator[](int Index) const { return Items(Index); }
  TInspectorError* Add(std::unique_ptr<TInspectorError> Err);
  void Delete(int Index);
  void Clear() { FItems.clear(); }

  // The first finding that Equals Err; -1 when none.
  int FindMatch(const TInspectorError& Err) const;
  void DeleteMatches(const TInspectorErrorList& List);
  void DeleteAllErrorsByType(TInspectorErrorType Type);
  // One unnamed child per finding; a nil node does nothing.
  void SaveToXBS(TXBSNode* Node) const;
  void LoadFromXBS(TXBSNode* Node);

private:
  std::vector<std::unique_ptr<TInspectorError>> FItems;
};

class TInspectorSettings {
public:
  bool GetCheckType(TInspectorErrorType Type) const { return (FCheckTypes & InspectorTypeBit(Type)) != 0; }
  void SetCheckType(TInspectorErrorType Type, bool Value);
  TInspectorErrorTypes CheckTypes() const { return FCheckTypes; }
  void SetCheckTypes(TInspectorErrorTypes Types) { FCheckTypes = Types; }
  bool IsEmpty() const { return FCheckTypes == 0; }
  // Minimum excess of an edge band's width over the panel thickness.
  double MinDiffButtPanelWidth() const { return FMinDiffButtPanelWidth; }
  void SetMinDiffButtPanelWidth(double Value) { FMinDiffButtPanelWidth = Value; }

  // Replaces Node's children: "CheckTypes" (left out for none) and "MinButtWitdhDiff".
  void SaveTo(TXBSNode* Node) const;
  void LoadFrom(TXBSNode* Node);
  // A whole XBS document in its string form whose root's true Boolean keys add their
  // kinds; a damaged document counts for what could be read.
  void LoadFromDataString(const std::string& Data);

private:
  TInspectorErrorTypes FCheckTypes = 0;
  double FMinDiffButtPanelWidth = 1.0;
};

// Whether a contour of size X by Y fits a stock sheet of sizes A and B with the texture
// orientation (a size below 1e-10 is no limit).
bool SheetFits(double X, double Y, double A, double B, uint8_t TextureOrientation);

class TModelInspector {
public:
  // Pluvet may be nullptr: the material checks then report nothing.
  explicit TModelInspector(std::shared_ptr<IPluvetDll> Pluvet = nullptr);
  ~TModelInspector();
  TModelInspector(const TModelInspector&) = delete;
  TModelInspector& operator=(const TModelInspector&) = delete;

  // Empties the findings and runs the four passes over Root: object intersections,
  // drilling, materials and edge bands, fitting intersections.
  void Run(T3DObjectList* Root);

  T3DObjectList* Root() const { return FRoot; }
  TInspectorErrorList& ErrorList() { return *FErrorList; }
  void SetErrorList(std::unique_ptr<TInspectorErrorList> Value) { FErrorList = std::move(Value); }
  const std::shared_ptr<IPluvetDll>& Pluvet() const { return FPluvet; }
  void SetPluvet(std::shared_ptr<IPluvetDll> Value) { FPluvet = std::move(Value); }
  TInspectorSettings& Options() { return *FOptions; }

  // The solid bodies and boolean operations below List, assemblies skipped; with
  // OnlyPanels only panels and profiles.
  static void CollectBodies(T3DObjectList* List, bool OnlyPanels, std::vector<TObject3D*>& Bodies);

private:
  void AddError(TInspectorErrorType Type, TObject3D* Obj1, TObject3D* Obj2 = nullptr);
  void CheckObjectIntersections();
  void CheckDrilling();
  void CheckMaterials();
  void CheckPanel(TFurnPanel* Panel);
  void CheckProfile(TExtrusionBody* Profile);
  void CheckFastenerIntersections();

  T3DObjectList* FRoot = nullptr;
  std::unique_ptr<TInspectorErrorList> FErrorList;
  std::shared_ptr<IPluvetDll> FPluvet;
  std::unique_ptr<TInspectorSettings> FOptions;
};
