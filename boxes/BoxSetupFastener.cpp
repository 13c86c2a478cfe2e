/*
 * Connects the layout fields with the property table, the starting values and the legacy XML form.
 * All three handle the same eight fields under the same names, so a new field has to be added to
 * each.
 */
#include "boxes/BoxSetupFastener.h"

#include "services/XmlValues.h"

void TBoxSetupFastener::DescribeProperties(TPropertyTableBuilder<TBoxSetupFastener>& t)
{
  t.Boolean("SetupFastener", &TBoxSetupFastener::SetupFastener);
  t.Float("OffsetSide", &TBoxSetupFastener::OffsetSide);
  t.Float("SizeInter", &TBoxSetupFastener::SizeInter);
  t.Integer("FastMainCountBefore", &TBoxSetupFastener::FastMainCountBefore);
  t.Integer("FastAdditionalCountBefore", &TBoxSetupFastener::FastAdditionalCountBefore);
  t.Integer("FastMainCountAfter", &TBoxSetupFastener::FastMainCountAfter);
  t.Integer("FastAdditionalCountAfter", &TBoxSetupFastener::FastAdditionalCountAfter);
  t.Float("Step", &TBoxSetupFastener::Step);
}

void TBoxSetupFastener::SetDefaults()
{
  inherited::SetDefaults();
  SetupFastener = true;
  OffsetSide = 25;
  // A joint of exactly 200 still takes the before counts, as the comparison is strict: 200 gets
  // one main fastener, 201 gets two.
  SizeInter = 200;
  FastMainCountBefore = 1;
  FastAdditionalCountBefore = 0;
  FastMainCountAfter = 2;
  FastAdditionalCountAfter = 0;
  Step = 32;
}

void TBoxSetupFastener::LoadFromXML(const pugi::xml_node& Node)
{
  SetupFastener = XmlReadBool(Node, "SetupFastener", false);
  OffsetSide = XmlReadFloat(Node, "OffsetSide", 0);
  SizeInter = XmlReadFloat(Node, "SizeInter", 0);
  FastMainCountBefore = XmlReadInt(Node, "FastMainCountBefore", 0);
  FastAdditionalCountBefore = XmlReadInt(Node, "FastAdditionalCountBefore", 0);
  FastMainCountAfter = XmlReadInt(Node, "FastMainCountAfter", 0);
  FastAdditionalCountAfter = XmlReadInt(Node, "FastAdditionalCountAfter", 0);
  // A missing Step becomes 0, with which GetFastMainPositions yields no position.
  Step = XmlReadFloat(Node, "Step", 0);
}
