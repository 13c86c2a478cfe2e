// The estimate element (code 23) as the drafting model sees it: it is created,
// counted, freed and written through the element base. Its item lists belong to the
// price base, which installs a reader of them; without one, an estimate keeps the
// bytes of its lists as read (walked by the block layouts of EstimateRecords.h, so
// that a damaged list is found) and writes them back unchanged.
#pragma once

#include "draft2d/model/Element.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TSmetaItem {
public:
  virtual ~TSmetaItem() = default;
  virtual std::unique_ptr<TSmetaItem> Copy() const = 0;
  virtual void SaveTo(TMvrStreamWrapper& S) const = 0;
};

// What an estimate read without the price base's reader keeps of its file record.
struct TSmetaKeptLists {
  // The variant text field as read (length byte and 255 bytes).
  std::array<uint8_t, 256> VariantField{};
  // 0 the old variant, 60 or 61.
  int Layout = 61;
  // The bytes after the head fields, to the end of the last list.
  std::vector<uint8_t> Lists;
  // Items the lists hold (materials and operations; the old variant's skipped lists
  // are not counted).
  int32_t Items = 0;
  bool operator==(const TSmetaKeptLists&) const = default;
};

class TSmeta : public TElement {
public:
  TSmeta();

  int32_t KolZak = 1;
  std::string ImjZak;
  std::string ImjIzd;
  double Kf = 1.0;
  std::vector<std::unique_ptr<TSmetaItem>> Material;
  std::vector<std::unique_ptr<TSmetaItem>> Operacij;
  std::vector<std::unique_ptr<TSmetaItem>> DopZatrat;

  // Set by the reader when no lists reader is installed; emptied by AllClear.
  std::optional<TSmetaKeptLists> Kept;

  bool DaiSm() const
  {
    return !Material.empty() || !Operacij.empty() || !DopZatrat.empty() || (Kept && Kept->Items > 0);
  }
  void AllClear() override;
  std::unique_ptr<TElement> Copy() const override;
  void SaveToFile(TMvrStreamWrapper& Stream, int AVersion) override;
  int32_t SavedRecordCount() const override { return 1; }
};

// The layout of a version tag: 0 the oldest, 60, or 61.
int SmetaLayout(const std::string& Tag);
// Reads an estimate's lists, after its head fields, into its item lists; Layout is 0
// for the old variant, 60 or 61. The price base installs one at start-up, before any
// document is read (tests around the cases that need it); an empty one uninstalls.
using TSmetaListsReader = std::function<void(TMvrStreamWrapper&, TSmeta&, int Layout)>;
void InstallSmetaListsReader(TSmetaListsReader Reader);
const TSmetaListsReader& SmetaListsReader();

// Reads the content after the record header: the variant text, the head fields, then
// the lists through the installed reader, or else kept as bytes in Kept. A damaged
// list (a negative count, one the data cannot hold, a block cut short) raises
// EDraft2DError.
void ReadSmeta(TMvrStreamWrapper& Stream, TSmeta& Estimate);
