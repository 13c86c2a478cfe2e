// The bent panel of older model files: an extrusion with the facing layers of its bend
// and the thickness of its board material. It builds as a plain extrusion; newer files
// store bent panels as furniture panels with a bend line.
#pragma once

#include "furniture/FurnPanel.h"

class TObsoleteBentPanel : public TExtrusionBody {
  KD_OBJECT3D_CLASS(TObsoleteBentPanel)
public:
  explicit TObsoleteBentPanel(const TObject3DInit& Init);
  explicit TObsoleteBentPanel(TDesigner3D* DS) : TObsoleteBentPanel(TObject3DInit{DS}) {}

  void SaveToXml(pugi::xml_node& Node) override;
  void LoadFromXml(const pugi::xml_node& Node) override;
  void SaveToXBS(TXBSNode* Node) override;
  void LoadFromXBS(TXBSNode* Node) override;

  TFurnPlasticList& BentMaterials() { return FBentMaterials; }
  const TFurnPlasticList& BentMaterials() const { return FBentMaterials; }
  double MaterialThickness() const { return FMaterialThickness; }
  void SetMaterialThickness(double Value) { FMaterialThickness = Value; }

private:
  TFurnPlasticList FBentMaterials;
  double FMaterialThickness = 0;
};
