// Parametric fasteners: a fitting defined by a handful of named sizes rather than a
// stored model. A definition drills its holes (and, for handles, builds its bodies)
// into a real fitting on demand. Definitions are stored by their published properties
// and made by their kind number ("Class") through a factory.
#pragma once

#include "furniture/FurnitureModel.h"
#include "geometry/Vector3D.h"
#include "persistence/XBSObject.h"
#include "platform/Color.h"

#include <pugixml.hpp>

#include <array>
#include <functional>
#include <memory>
#include <string>

class TDesigner3D;
class TFastener;
class THole;
class TModelLimits;
class TTriMesh;
class T3DObjectList;
class TParamFastenerFactory;

class TParamFastener : public TXBSObject {
  KD_PERSISTENT(TParamFastener, TXBSObject);

public:
  ~TParamFastener() override;

  static void DescribeProperties(TPropertyTableBuilder<TParamFastener>& t);

  // Writes the published properties, then the integer child "Class" (left out for 0).
  void SaveTo(TXBSNode* Node) const override;

  // Copies the common data into the fitting; every kind runs it first.
  virtual void Build(TFastener* Fast);
  // The kind's extra parameters that travel in the fitting's parameter data.
  virtual void SaveAdvParamData(TXBSNode* Node) const;
  virtual void LoadAdvParamData(TXBSNode* Node);
  // A new fitting in DS, owned by the caller. Exceptions propagate; the temporary
  // state of the making is dropped on the way out.
  virtual std::unique_ptr<TFastener> MakeFastener(TDesigner3D* DS);
  // The object the definition makes for a model, owned by the caller: its fitting, or
  // the block of a kind that makes a block of fittings.
  virtual std::unique_ptr<TObject3D> MakeObject(TDesigner3D* DS);
  virtual bool IsValid() const { return true; }
  // The limits box shown while the definition is edited: 50 on every side.
  virtual void SetLimitsSize(TModelLimits* Limits) const;
  // The published data as child elements: "Name", "Elements", "Color", "Path", then
  // the kind's parameters as floats in declaration order.
  virtual void SaveToXML(pugi::xml_node& Node) const;
  // Missing elements read as empty text and 0.
  virtual void LoadFromXML(const pugi::xml_node& Node);

  // Remakes a fitting like Original: its datum mode, offset and parameter data.
  std::unique_ptr<TFastener> MakeFastener(const TFastener* Original, TDesigner3D* DS);
  // A new object of the same class with the same stored data.
  std::unique_ptr<TParamFastener> MakeCopy() const;
  static std::unique_ptr<TParamFastener> MakeCopy(const TParamFastener* Source);
  // The attribute "Class", then SaveToXML.
  void SaveToNodeXML(pugi::xml_node& Node) const;
  // Equal stored data; what is not stored (thicknesses, datum mode, ...) takes no part.
  static bool FastenerEqual(const TParamFastener& Fast1, const TParamFastener& Fast2);

  const std::string& Name() const { return FName; }
  void SetName(const std::string& Value) { FName = Value; }
  // Component parts, one per line, the lines separated by #11.
  const std::string& Elements() const { return FElements; }
  void SetElements(const std::string& Value) { FElements = Value; }
  TColor Color() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value; }
  const std::string& Path() const { return FPath; }
  void SetPath(const std::string& Value) { FPath = Value; }
  TParamFastType FastType() const { return FFastType; }
  TFastenerDatumMode DatumMode() const { return FDatumMode; }
  void SetDatumMode(TFastenerDatumMode Value) { FDatumMode = Value; }
  double InterfacialAngle() const { return FInterfacialAngle; }
  void SetInterfacialAngle(double Value) { FInterfacialAngle = Value; }
  double HingeOffset() const { return FHingeOffset; }
  void SetHingeOffset(double Value) { FHingeOffset = Value; }
  double Thickness1() const { return FThickness1; }
  void SetThickness1(double Value) { FThickness1 = Value; }
  double Thickness2() const { return FThickness2; }
  void SetThickness2(double Value) { FThickness2 = Value; }
  double DefaultThroughDepth() const { return FDefaultThroughDepth; }
  void SetDefaultThroughDepth(double Value) { FDefaultThroughDepth = Value; }
  const std::string& DefaultMaterial() const { return FDefaultMaterial; }

protected:
  TParamFastener(TParamFastType AType, TFastenerDatumMode ADatumMode);

  // One hole into the fitting being made; nullptr when its diameter or depth is not
  // above Eps. A negative depth asks for a through hole of DefaultThroughDepth.
  THole* AddHole(const TVector3d& Dir, THoleDrillMode Mode, double X, double Y, double Z, double D, double H);
  // A hole that turns with the angle between the panels: it joins the tail of the
  // fitting's holes from FirstRotHole on.
  THole* AddRotatedHole(const TVector3d& Dir, THoleDrillMode Mode, double X, double Y, double Z, double D, double H,
                        double Angle);
  // Moves a built body's triangles and edges into the fitting.
  void AddBody(TTriMesh* Mesh);

  // Set only while MakeFastener runs.
  TFastener* FFast = nullptr;
  T3DObjectList* FBodyList = nullptr;
  std::string FDefaultMaterial;

private:
  double FThickness2 = 0;
  double FThickness1 = 0;
  TFastenerDatumMode FDatumMode = fdmNone;
  double FInterfacialAngle;
  double FHingeOffset = 0;
  std::string FPath;
  TColor FColor = ColorNotSet;
  double FDefaultThroughDepth = 1.0;
  std::string FElements;
  TParamFastType FFastType;
  std::string FName;
};

// Makes definitions by their kind number. Each factory owns its table of creators:
// the built-in kinds are filled by the constructor, and code that defines further
// kinds (the installation schemes behind pftJoint) registers them on the factory it
// owns or is handed. A kind without a creator raises E3DError.
class TParamFastenerFactory {
public:
  using TCreator = std::function<std::unique_ptr<TParamFastener>()>;

  // Every built-in kind (all but pftNone, pftJoint and pftBox).
  TParamFastenerFactory();

  // The factory of the built-in kinds alone; never changes.
  static const TParamFastenerFactory& Builtin();

  // Installs or replaces the creator of a kind; an empty creator removes it.
  void Register(TParamFastType AType, TCreator Creator);
  bool IsRegistered(TParamFastType AType) const;

  // E3DError "Invalid param fastener type" for a kind without a creator.
  std::unique_ptr<TParamFastener> CreateNew(TParamFastType AType) const;
  // A stored kind number; any number outside the kinds raises as above.
  std::unique_ptr<TParamFastener> CreateNew(int32_t AType) const;
  // nullptr for a nil node; otherwise the kind of the integer child "Class", loaded.
  std::unique_ptr<TParamFastener> CreateFromNode(TXBSNode* Node) const;
  // nullptr for a nil node; otherwise the kind of the attribute "Class", loaded.
  std::unique_ptr<TParamFastener> CreateFromNodeXML(const pugi::xml_node& Node) const;

private:
  std::array<TCreator, pftBox + 1> FCreators;
};
