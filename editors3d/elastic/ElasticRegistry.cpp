// The adapter classes of elastic stretching in the order they are asked: the first that
// takes an object gets it.
#include "editors3d/elastic/BlockElastic.h"
#include "editors3d/elastic/ContourElastic.h"
#include "editors3d/elastic/ElasticTransformer.h"

// The order decides the outcome. Unless an earlier class takes it, a panel wholly inside the box
// goes to TMovingElasticObject and is just shifted; one that crosses the edge is refused there and
// can reach TPanelElasticObject, which stands further down. Each transformer starts with this
// list, and RegistryEditor puts further classes in front of it.
std::vector<TElasticObjectClass> DefaultElasticObjectClasses()
{
  return {
    ElasticClassOf<TJointElasticObject>("TJointElasticObject"),
    ElasticClassOf<TLimitsElasticObject>("TLimitsElasticObject"),
    ElasticClassOf<TMovingElasticObject>("TMovingElasticObject"),
    ElasticClassOf<TElasticBlockElasticObject>("TElasticBlockElasticObject"),
    ElasticClassOf<TAnimationElasticObject>("TAnimationElasticObject"),
    ElasticClassOf<TPanelElasticObject>("TPanelElasticObject"),
    ElasticClassOf<TExtrusionElasticObject>("TExtrusionElasticObject"),
    ElasticClassOf<TFastenerHoleObject>("TFastenerHoleObject"),
    ElasticClassOf<TTrajectoryElasticObject>("TTrajectoryElasticObject"),
    ElasticClassOf<TContour3DElasticObject>("TContour3DElasticObject"),
    ElasticClassOf<TFastenerBlockElasticObject>("TFastenerBlockElasticObject"),
    ElasticClassOf<TLine3DElasticObject>("TLine3DElasticObject"),
    ElasticClassOf<TSize3DElasticObject>("TSize3DElasticObject"),
  };
}
