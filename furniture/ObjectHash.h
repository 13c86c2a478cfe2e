// Identity hashes of bodies and panels: two bodies of a model are the same part when
// their hashes match, wherever and however they are placed. A hash comes from a
// canonical document of the compared properties, written with every length rounded to
// the comparison accuracy, for every candidate placement (the largest value counts),
// at three rounding offsets so that nearly equal values still meet at one of them.
#pragma once

#include "persistence/AppEnvironment.h"

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

class TObject3D;
class THoleDrilling;
class TBodyDrillInfo;
struct TFurnPositionOptions;

// Bit numbers of the compared properties.
enum THashOption : uint8_t {
  hoObjectName,
  hoButts,
  hoButtOrder,
  hoCuts,
  hoPlastics,
  hoThickness,
  hoTextureOrient,
  hoPanelFaceType,
  hoHoles,
  hoThroughHoleDirection,
  hoUserProperties
};

// Which properties are compared and how exactly; kept among the user settings.
class THashSettings : public TUserSettings {
  KD_PERSISTENT(THashSettings, TUserSettings);

public:
  static constexpr int32_t DefaultOptions = 510;

  THashSettings() = default;
  static void DescribeProperties(TPropertyTableBuilder<THashSettings>& t);
  void SetDefaults() override { FOptions = DefaultOptions; }

  void Assign(const THashSettings& Settings);
  // From the options of the position numbering.
  void Assign(const TFurnPositionOptions& Options);
  using TUserSettings::Assign;

  // Options above 15 read false and are never set.
  bool GetOption(int Option) const;
  void SetOption(int Option, bool Value);
  bool Option(THashOption Value) const { return GetOption(Value); }
  int32_t Options() const { return FOptions; }
  void SetOptions(int32_t Value) { FOptions = Value & 0xFFFF; }

  // Not stored.
  double ComparisonAccuracy = 0.001;

private:
  int32_t FOptions = DefaultOptions;
};

// The hashes at rounding offsets 0, +accuracy/10 and -accuracy/10.
using TObjectHash = std::array<int64_t, 3>;
inline constexpr int64_t UnsetHashValue = std::numeric_limits<int64_t>::min() + 1;
inline constexpr TObjectHash UnsetObjectHash{UnsetHashValue, UnsetHashValue, UnsetHashValue};

// True when any value of one equals any value of the other.
bool SameObjectHash(const TObjectHash& A, const TObjectHash& B);

class THashCalculator {
public:
  // Settings from the environment's user settings, when it has any.
  explicit THashCalculator(TAppEnvironment* Environment = GetAppEnvironment());
  ~THashCalculator();
  THashCalculator(const THashCalculator&) = delete;
  THashCalculator& operator=(const THashCalculator&) = delete;

  THashSettings& Settings() { return *FSettings; }
  // The identity hash of Obj; neither Obj nor its model is changed. Raises ERangeError
  // when a rounded value does not fit 32 bits.
  TObjectHash Hash(TObject3D* Obj);

  // The model's drilling, from which the holes of each body are taken; not owned.
  THoleDrilling* Drilling = nullptr;

private:
  std::unique_ptr<THashSettings> FSettings;
};

// Rounding and the text hash, at an accuracy and a rounding offset.
namespace THasher {
// The integer nearest to (Value + Offset) / Accuracy, halves to even.
int32_t Normalize(double Value, double Accuracy, double Offset);
// lookup3 over the UTF-16LE code units of the UTF-8 text, seed 466931613.
int32_t HashString(const std::string& Str);
} // namespace THasher
