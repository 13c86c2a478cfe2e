// The estimate element (code 23) as the drafting model sees it: it is created,
// counted, freed and written through the element base. Its item lists belong to the
// price base, which supplies item readers; without one, only empty lists are read.
#pragma once

#include "draft2d/model/Element.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TSmetaItem {
public:
  virtual ~TSmetaItem() = default;
  virtual std::unique_ptr<TSmetaItem> Copy() const = 0;
  virtual void SaveTo(TMvrStreamWrapper& S) const = 0;
};

using TSmetaItemReader = std::function<std::unique_ptr<TSmetaItem>(TMvrStreamWrapper&, int List, int Layout)>;

class TSmeta : public TElement {
public:
  TSmeta();

  int32_t KolZak = 0;
  std::string ImjZak;
  std::string ImjIzd;
  double Kf = 1.0;
  std::vector<std::unique_ptr<TSmetaItem>> Material;
  std::vector<std::unique_ptr<TSmetaItem>> Operacij;
  std::vector<std::unique_ptr<TSmetaItem>> DopZatrat;

  bool DaiSm() const { return !Material.empty() || !Operacij.empty() || !DopZatrat.empty(); }
  void AllClear() override;
  std::unique_ptr<TElement> Copy() const override;
  void SaveToFile(TMvrStreamWrapper& Stream, int AVersion) override;
  int32_t SavedRecordCount() const override { return 1; }
};

// The layout of a version tag: 0 the oldest, 60, or 61.
int SmetaLayout(const std::string& Tag);
// Reads the content after the record header. A list with items and no reader raises
// EDraft2DError.
void ReadSmeta(TMvrStreamWrapper& Stream, TSmeta& Estimate, const TSmetaItemReader& Reader = {});
