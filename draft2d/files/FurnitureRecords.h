// The furniture records of fragment and sheet files (panel blocks, furniture items,
// assemblies) are read by the furniture of drawings, which sits above this library and
// installs its readers and its post-load steps once per process, before any document
// is read (tests around the cases that need them). Without them the reader refuses
// panel blocks, drops furniture items and keeps assemblies as raw records.
#pragma once

#include "persistence/MvrStream.h"
#include "platform/SeamEntries.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>

class TOblBufer;

// The extra-parameter list that panels and assemblies carry from version 70: at most
// this many items of this size each; the furniture reads them, the plain reader keeps
// their bytes. From version 61 a furniture item's quantity is a Double.
inline constexpr int MaxExtraParamCount = 10;
inline constexpr int64_t ExtraParamBytes = 53;
inline constexpr int FirstVersionExtraParams = 70;
inline constexpr int FirstVersionDoubleQuantity = 61;
class TOblOkn;

// What the record loop offers a furniture record reader while it reads one record.
class IFurnitureRecordInput {
public:
  virtual TMvrStreamWrapper& Stream() = 0;
  // The file's version.
  virtual int Version() const = 0;
  // True after a product-data record of the older form in the list being read.
  virtual bool OldPanelLayout() const = 0;
  // True when a sheet is read (its product data taken), false for fragments and
  // bare lists.
  virtual bool SheetRead() const = 0;
  // Count records of the record grammar read as one list into Into, one nesting level
  // below the record being read; none for 0, the structure error for a negative count
  // or one the data cannot hold.
  virtual void ReadRecords(TOblBufer& Into, int32_t Count) = 0;
  virtual int64_t Left() const = 0;
  // Raises the file reader's structure error (the read ends, FileStructureError).
  [[noreturn]] virtual void StructureError(const std::string& What) const = 0;
  // Count items of at least ItemSize bytes cannot be negative nor exceed the bytes left.
  void NeedBytes(int64_t Count, int64_t ItemSize, const std::string& What) const
  {
    if (Count < 0 || (ItemSize > 0 && Count > Left() / ItemSize))
      StructureError(What + " count " + std::to_string(Count) + " exceeds the data");
  }

protected:
  ~IFurnitureRecordInput() = default;
};

// A reader of one record type: the record header has been read (its count given); the
// reader reads the rest of the record and what belongs to it, and adds what it makes
// to Target.
using TFurnitureRecordReader = std::function<void(IFurnitureRecordInput&, int32_t Count, TOblBufer& Target)>;

struct TFurnitureReaders {
  TFurnitureRecordReader Panel;    // type 20
  TFurnitureRecordReader Item;     // type 22
  TFurnitureRecordReader Assembly; // type 30
  // After a whole sheet was read: renumbering and relinking of its furniture.
  std::function<void(TOblOkn&, int Version)> AfterSheet;
  // After a sheet was read for its picture: the renumbering alone.
  std::function<void(TOblOkn&, int Version)> RenumberSheet;
  // After a fragment or a bare list was read into a list.
  std::function<void(TOblBufer&, int Version)> AfterList;
  // Before a document is drawn into a picture: its panel blocks rebuilt and told their
  // owners.
  std::function<void(TOblOkn&)> RelinkPanels;
};

void InstallFurnitureReaders(TFurnitureReaders Readers);
const TFurnitureReaders& FurnitureReaders();
// One row per entry, for the program's start-up check; a member added without its row
// stops the build (FurnitureReaderEntries.cpp).
std::span<const TSeamEntry<TFurnitureReaders>> FurnitureReaderEntries();
