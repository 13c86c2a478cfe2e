// The stored forms of the price base's records and blocks, as estimates in drawing
// files and price base files hold them: material and operation records in their two
// layouts (version 61 with names of 255 characters, version 60 with names of 40), the
// material and operation blocks built of them, the parameter list block, and the two
// record types of the old estimate variant. Each type reads and writes exactly its
// fields in their order (little-endian, texts in fixed fields of the ANSI code page).
//
// The drafting model uses them only to walk an estimate's lists so that it can keep
// their bytes; the price base builds its records and sets on them.
#pragma once

#include "persistence/MvrStream.h"

#include <cstdint>
#include <string>
#include <vector>

// The record layouts of the blocks: version 61 is written, 60 and 61 are read.
inline constexpr int EstimateRecordVersion60 = 60;
inline constexpr int EstimateRecordVersion61 = 61;

// Kinds that begin the blocks of a price base file and of an estimate's lists.
inline constexpr int32_t BlockKindGroup = 1;
inline constexpr int32_t BlockKindMaterial = 2;
inline constexpr int32_t BlockKindOperation = 3;

// Width of the name fields of a record layout.
constexpr int EstimateNameWidth(int RecordVersion) { return RecordVersion == EstimateRecordVersion60 ? 40 : 255; }

// A material record: name, code, group code, unit, formula, price, quantities, factor.
// Stored in 822 bytes (version 61, TZapisMaterial61) or 392 (version 60,
// TZapisMaterial60, whose name and code are String40).
struct TZapisMaterialRec {
  std::string imj;
  std::string kod;
  std::string kodG;
  std::string EdIz;
  std::string FF;
  double Cena = 0;
  double Kol = 0;
  double KolHand = 0;
  double Kf = 0;

  static constexpr int64_t StoredSize(int RecordVersion)
  {
    return RecordVersion == EstimateRecordVersion60 ? 392 : 822;
  }
  void LoadFrom(TMvrStreamWrapper& S, int RecordVersion);
  void SaveTo(TMvrStreamWrapper& S, int RecordVersion = EstimateRecordVersion61) const;
  bool operator==(const TZapisMaterialRec&) const = default;
};

// An operation record: owner name, name, code, group code, unit, price formula, price,
// quantities and parameter code (-1: none). 1,074 bytes in version 61
// (TZapisOperacij61), 429 in version 60 (TZapisOperacij60: owner name, name and code
// are String40).
struct TZapisOperacijRec {
  std::string imjM;
  std::string imj;
  std::string kod;
  std::string kodG;
  std::string EdIz;
  std::string FF;
  double Cena = 0;
  double Kol = 0;
  double KolHand = 0;
  int32_t ParamPanel = -1;

  static constexpr int64_t StoredSize(int RecordVersion)
  {
    return RecordVersion == EstimateRecordVersion60 ? 429 : 1074;
  }
  void LoadFrom(TMvrStreamWrapper& S, int RecordVersion);
  void SaveTo(TMvrStreamWrapper& S, int RecordVersion = EstimateRecordVersion61) const;
  bool operator==(const TZapisOperacijRec&) const = default;
};

// One parameter of a parameter list block: kind 1 a number, 2 a text; 53 bytes.
struct TParamBlockItem {
  int32_t Kind = 1;
  double Number = 0;
  std::string Text;

  static constexpr int64_t StoredSize = 53;
  void LoadFrom(TMvrStreamWrapper& S);
  void SaveTo(TMvrStreamWrapper& S) const;
  bool operator==(const TParamBlockItem&) const = default;
};

// A material block: kind 2, the record, its accompanying materials and operations
// (bare records) and its parameter list.
struct TMaterialBlock {
  int32_t Kind = BlockKindMaterial;
  TZapisMaterialRec Record;
  std::vector<TZapisMaterialRec> SoputM;
  std::vector<TZapisOperacijRec> SoputO;
  std::vector<TParamBlockItem> Params;

  // The fewest bytes a block of the layout takes: kind, record and three zero counts.
  static constexpr int64_t LeastSize(int RecordVersion) { return 16 + TZapisMaterialRec::StoredSize(RecordVersion); }
  // Reads a whole block, its kind included (the kind is kept, not checked). Counts are
  // checked against the bytes left before anything is read for them: a breach, or a
  // block cut short, raises EDraft2DError naming What.
  void LoadFrom(TMvrStreamWrapper& S, int RecordVersion, const std::string& What);
  // Always in the version 61 layout.
  void SaveTo(TMvrStreamWrapper& S) const;
  bool operator==(const TMaterialBlock&) const = default;
};

// An operation block: kind 3, the record and its accompanying materials and
// operations; no parameter list.
struct TOperationBlock {
  int32_t Kind = BlockKindOperation;
  TZapisOperacijRec Record;
  std::vector<TZapisMaterialRec> SoputM;
  std::vector<TZapisOperacijRec> SoputO;

  static constexpr int64_t LeastSize(int RecordVersion) { return 12 + TZapisOperacijRec::StoredSize(RecordVersion); }
  void LoadFrom(TMvrStreamWrapper& S, int RecordVersion, const std::string& What);
  void SaveTo(TMvrStreamWrapper& S) const;
  bool operator==(const TOperationBlock&) const = default;
};

// The old estimate variant's material record (TKomplektMFilNew): name, unit, quantity,
// hand quantity, price and factor; 544 bytes.
struct TKomplektMFilNew {
  std::string imj;
  std::string EdIz;
  double Kol = 0;
  double KolHand = 0;
  double Cena = 0;
  double Kf = 0;

  static constexpr int64_t StoredSize = 544;
  void LoadFrom(TMvrStreamWrapper& S);
  void SaveTo(TMvrStreamWrapper& S) const;
  bool operator==(const TKomplektMFilNew&) const = default;
};

// The old estimate variant's operation record (TOperacijFilNew): name, unit, parameter
// code, quantity, hand quantity and the reciprocal of the price; 540 bytes.
struct TOperacijFilNew {
  std::string imj;
  std::string EdIz;
  int32_t ParamPanel = -1;
  double Kol = 0;
  double KolHand = 0;
  double Cena = 0;

  static constexpr int64_t StoredSize = 540;
  void LoadFrom(TMvrStreamWrapper& S);
  void SaveTo(TMvrStreamWrapper& S) const;
  bool operator==(const TOperacijFilNew&) const = default;
};

// An operation group of the old variant: its name and records.
struct TOldOperationGroup {
  std::string Name;
  std::vector<TOperacijFilNew> Records;

  static constexpr int64_t LeastSize = 256 + 4;
  bool operator==(const TOldOperationGroup&) const = default;
};

// The lists of an old-variant estimate after its head fields: six counts, then
// materials, operation groups, second operation groups, skipped materials, skipped
// groups one and two.
struct TOldEstimateLists {
  std::vector<TKomplektMFilNew> Materials;
  std::vector<TOldOperationGroup> Groups;
  std::vector<TOldOperationGroup> Groups2;
  std::vector<TKomplektMFilNew> SkippedMaterials;
  std::vector<TOldOperationGroup> SkippedGroups1;
  std::vector<TOldOperationGroup> SkippedGroups2;

  // Checked as TMaterialBlock::LoadFrom checks.
  void LoadFrom(TMvrStreamWrapper& S);
  void SaveTo(TMvrStreamWrapper& S) const;
  bool operator==(const TOldEstimateLists&) const = default;
};

// The lists of a current-variant estimate after its head fields: materials, operations,
// extra costs, each an Integer count and its blocks.
struct TEstimateLists {
  std::vector<TMaterialBlock> Material;
  std::vector<TOperationBlock> Operacij;
  std::vector<TOperationBlock> DopZatrat;

  void LoadFrom(TMvrStreamWrapper& S, int RecordVersion);
  void SaveTo(TMvrStreamWrapper& S) const;
  bool operator==(const TEstimateLists&) const = default;
};

// A count read from the data: negative, or more items of ItemSize bytes than the
// bytes left hold, raises EDraft2DError naming What.
void CheckEstimateCount(const TMvrStreamWrapper& S, int64_t Count, int64_t ItemSize, const std::string& What);
