// How the fasteners of one joint group of a standard drawer are laid out: whether the
// group is fastened, the distance of the outer fasteners from the joint ends and how
// many main and additional fasteners a short and a long joint get.
#pragma once

#include "persistence/XBSObject.h"

#include <pugixml.hpp>

#include <cstdint>

class TBoxSetupFastener : public TXBSObject {
  KD_PERSISTENT(TBoxSetupFastener, TXBSObject);

public:
  TBoxSetupFastener() = default;

  static void DescribeProperties(TPropertyTableBuilder<TBoxSetupFastener>& t);

  void SetDefaults() override;
  // The legacy XML form; missing elements read as False and 0, no defaults applied.
  void LoadFromXML(const pugi::xml_node& Node);

  // The "after" count on a joint longer than SizeInter, else the "before" count.
  int32_t FastMainCount(double Dist) const { return Dist > SizeInter ? FastMainCountAfter : FastMainCountBefore; }
  int32_t FastAdditionalCount(double Dist) const
  {
    return Dist > SizeInter ? FastAdditionalCountAfter : FastAdditionalCountBefore;
  }

  bool SetupFastener = false;
  double OffsetSide = 0;
  double SizeInter = 0;
  int32_t FastMainCountBefore = 0;
  int32_t FastAdditionalCountBefore = 0;
  int32_t FastMainCountAfter = 0;
  int32_t FastAdditionalCountAfter = 0;
  double Step = 0;
};
