// The estimate element's lists as the price base keeps them: its materials,
// operations and extra costs are price base entries, read from and written to the
// sheet files in the blocks of the base files (or entered from the old variant), and
// handed to the sets for their lookups, merges and sums.
#pragma once

#include "draft2d/model/Estimate.h"
#include "pricebase/PriceBase.h"

// An entry of an estimate's material list.
class TSmetaMaterialItem : public TSmetaItem {
public:
  explicit TSmetaMaterialItem(std::unique_ptr<TZapisMaterial> Z) : Zapis(std::move(Z)) {}
  std::unique_ptr<TZapisMaterial> Zapis;
  std::unique_ptr<TSmetaItem> Copy() const override;
  void SaveTo(TMvrStreamWrapper& S) const override { Zapis->SaveFile(S); }
};

// An entry of an estimate's operation or extra cost list.
class TSmetaOperationItem : public TSmetaItem {
public:
  explicit TSmetaOperationItem(std::unique_ptr<TZapisOperacij> Z) : Zapis(std::move(Z)) {}
  std::unique_ptr<TZapisOperacij> Zapis;
  std::unique_ptr<TSmetaItem> Copy() const override;
  void SaveTo(TMvrStreamWrapper& S) const override { Zapis->SaveFile(S); }
};

// The three sets of an estimate.
struct TSmetaSets {
  explicit TSmetaSets(TPriceBaseContext& C) : Material(C), Operacij(C), DopZatrat(C) {}
  TKomplektMaterial Material;
  TKomplektOperacij Operacij;
  TKomplektOperacij DopZatrat;

  // Moves the estimate's entries into the sets, after the entries they hold; lists the
  // estimate keeps as bytes (read without the price base) are read first.
  void TakeFrom(TSmeta& E);
  // Moves the sets' entries into the estimate's lists, after its own.
  void PutInto(TSmeta& E);
};

// The lists of the current variant, each a count and its blocks in the record
// version given; and those of the old variant, whose materials enter through AddNM
// and whose operations through AddNO, with the stored reciprocal of the price turned
// back. A stream that ends early raises the stream error; what was read stays.
void LoadSmetaFile(TMvrStreamWrapper& S, TSmetaSets& Sets, int RecordVersion);
void LoadSmetaFileOld(TMvrStreamWrapper& S, TSmetaSets& Sets);
// The estimate's lists after its head fields, by the layout of its variant text (0 the
// old variant, 60, 61), into its item lists.
void ReadSmetaLists(TPriceBaseContext& C, TMvrStreamWrapper& S, TSmeta& E, int Layout);
// Installs ReadSmetaLists with the context C into the sheet reader, at start-up
// before any document is read; C must outlive every estimate read.
void InstallSmetaReaders(TPriceBaseContext& C);
// A new, empty estimate with the product name Text and no order name, written through
// TSmeta::SaveToFile (which puts the current document's names in place of both).
void WriteSmetaHeader(TMvrStreamWrapper& Writer, const std::string& Text, int AVersion);
