// Parametric furniture items: fittings and profiles described by a few numbers and a
// material, from which the item builds its own geometry on request. A block item fills
// a furniture block with an assembly of extruded bodies and hole fittings; an extrusion
// item (rails, rod tubes, profiles) fills one extruded body with its section and length.
// Items are stored by their published properties plus the integer "FurnType", which a
// factory turns back into the right class.
#pragma once

#include "furniture/FurnitureModel.h"
#include "geometry/Vector3D.h"
#include "persistence/XBSObject.h"
#include "platform/Color.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TDesigner3D;
class TExtrusionBody;
class TFurnBlock;
class THoleFastener;
class TBlindHoleFastener;
class T3DObjectList;

// Scoped: the fastener kinds already use the name pftNone at namespace scope.
enum class TParamFurnType : uint8_t {
  pftNone,
  pftRailUnivers,
  pftRailTop,
  pftRailBottom,
  pftRollerBlockUnivers,
  pftRollerBlockTop,
  pftRollerBlockBottom,
  pftPozitioner,
  pftStop,
  pftHandleBracket,
  pftHandleButton,
  pftHandleSinkRound,
  pftHandleSinkRectangular,
  pftSupportCustom,
  pftSupportCylindrical,
  pftSupportKitchen,
  pftSupportWheel,
  pftSuspensionCustom,
  pftSuspensionFrontWall,
  pftSuspensionRearWall,
  pftSuspensionCutOnRear,
  pftSuspensionPlankOnSide,
  pftSuspensionCornetOnCover,
  pftSuspensionHingeOnSide,
  pftSaddle,
  pftRodTubeCircle,
  pftRodTubeEllipseSide,
  pftRodTubeEllipseTop,
  pftRodTelescopic,
  pftLight,
  pftCastleCustom,
  pftPlank,
  pftProfileEnd,
  pftProfileSeparator,
  pftProfileConnector,
  pftProfileAmortized,
  pftProfileDust,
  pftLiftTelescopic,
  pftLiftHinge,
  pftClip,
  pftCastleKey,
  pftCastleLock,
  pftRodHolder,
  pftProfileMask,
};

inline constexpr int ParamFurnTypeCount = static_cast<int>(TParamFurnType::pftProfileMask) + 1;

// The unit an item is counted in: pieces, or running metres (rails).
enum TParamFurnMatType : uint8_t { pfmtItem, pfmtPogon };

class TParamFurnCustom : public TXBSObject {
  KD_PERSISTENT(TParamFurnCustom, TXBSObject);

public:
  ~TParamFurnCustom() override;

  static void DescribeProperties(TPropertyTableBuilder<TParamFurnCustom>& t);

  // The published properties, then the integer child "FurnType" (left out for 0).
  void SaveTo(TXBSNode* Node) const override;
  // The published properties; a missing key keeps what the constructor set. The kind
  // belongs to the class and is not taken from the node.
  void LoadFrom(TXBSNode* Node) override;

  // Fills a block: its name, colour and datum mode. Block items run it first, then add
  // their assembly.
  virtual void Build(T3DObjectList* AFurn);
  // Fills an extruded body: name, material and colour. Extrusion items run it first,
  // then give the body its section and length.
  virtual void BuildExtrusion(TExtrusionBody* AFurn);
  // The translated caption of the kind.
  virtual std::string GetCategoryName() const = 0;

  // A new built block owned by the caller; nullptr for extrusion items, which build
  // into a body instead.
  std::unique_ptr<TFurnBlock> MakeFurn(TDesigner3D* DS);
  // A new built extruded body owned by the caller.
  std::unique_ptr<TExtrusionBody> MakeExtrusion(TDesigner3D* DS);
  // A new item of the same class with the same stored data.
  std::unique_ptr<TParamFurnCustom> MakeCopy() const;
  static std::unique_ptr<TParamFurnCustom> MakeCopy(const TParamFurnCustom* Source);

  // "name (Артикул article)" with the word translated; the name alone without an article.
  std::string MaterialFormat() const;
  // The name part of the material, trimmed.
  std::string MaterialFormatWithoutArt() const;

  // Through the built-in factory (TParamFurnFactory::Builtin()).
  static std::unique_ptr<TParamFurnCustom> CreateNew(TParamFurnType AType);
  static std::unique_ptr<TParamFurnCustom> CreateFromNode(TXBSNode* Node);
  static std::string CategoryName(TParamFurnType AType);
  // Equal stored data, the kind included.
  static bool FurnEqual(const TParamFurnCustom& Furn1, const TParamFurnCustom& Furn2);

  TParamFurnType FurnType() const { return FFurnType; }
  // Name, a carriage return and the article.
  const std::string& Material() const { return FMaterial; }
  void SetMaterial(const std::string& Value) { FMaterial = Value; }
  TColor Color() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value; }
  TParamFurnMatType MatType() const { return FMatType; }
  TFastenerDatumMode DatumMode() const { return FDatumMode; }
  void SetDatumMode(TFastenerDatumMode Value) { FDatumMode = Value; }

protected:
  explicit TParamFurnCustom(TParamFurnType AType);

  // Extrusion items answer true: MakeFurn then builds nothing.
  virtual bool IsExtrusionItem() const { return false; }

  // Places one fitting made from AHole into AList at APosition, its first hole turned
  // to ADirection (and, when through, ADepth deep). Nothing for a diameter below Eps.
  static void AddHoleFastener(T3DObjectList* AList, THoleFastener& AHole, const TVector3d& APosition,
                              const TVector3d& ADirection, double ADepth = 1);

  TParamFurnType FFurnType;
  TParamFurnMatType FMatType = pfmtItem;

private:
  std::string FMaterial;
  TColor FColor = ColorNotSet;
  TFastenerDatumMode FDatumMode = fdmFace;
};

// A hole of a lock or a plank: its place in the item's plane and the blind-hole
// definition that drills it (depth 0 until set).
class TParamFurnHole : public TXBSObject {
  KD_PERSISTENT(TParamFurnHole, TXBSObject);

public:
  TParamFurnHole();
  ~TParamFurnHole() override;

  static void DescribeProperties(TPropertyTableBuilder<TParamFurnHole>& t);

  TBlindHoleFastener& Hole() { return *FHole; }
  const TBlindHoleFastener& Hole() const { return *FHole; }

  double X = 0;
  double Y = 0;

private:
  std::unique_ptr<TBlindHoleFastener> FHole;
};

// Makes items by their kind. Each factory owns its table of creators; the constructor
// fills it with every kind whose class exists, family by family. 0, the two abstract
// supports and suspensions (13, 17) and every kind without a creator raise E3DError
// "Invalid param Furn type".
class TParamFurnFactory {
public:
  using TCreator = std::function<std::unique_ptr<TParamFurnCustom>()>;

  TParamFurnFactory();

  // The factory of the built-in kinds; built once, never changes.
  static const TParamFurnFactory& Builtin();

  // Installs or replaces the creator of a kind; an empty creator removes it. The kinds
  // that are never created raise as above.
  void Register(TParamFurnType AType, TCreator Creator);
  bool IsRegistered(TParamFurnType AType) const;

  std::unique_ptr<TParamFurnCustom> CreateNew(TParamFurnType AType) const;
  // A stored kind number; any number outside the kinds raises as above.
  std::unique_ptr<TParamFurnCustom> CreateNew(int32_t AType) const;
  // nullptr for a nil node; otherwise the kind of the integer child "FurnType" (0 when
  // missing, which raises), loaded from the node.
  std::unique_ptr<TParamFurnCustom> CreateFromNode(TXBSNode* Node) const;
  std::string CategoryName(TParamFurnType AType) const;

private:
  std::array<TCreator, ParamFurnTypeCount> FCreators;
};

// The creator of an item class, for the families' registration functions.
template <class T>
TParamFurnFactory::TCreator ParamFurnCreator()
{
  return [] { return std::unique_ptr<TParamFurnCustom>(new T()); };
}
