// Lights live in the model tree like any other object: saved with it, pickable, movable.
// Each also enters its designer's light list so that the view, the ray tracer and the
// camera's depth range can reach every light. Spot lights add a direction, a cone and
// attenuation; omni lights shine all round. Both have a brightness, a distance and shadow
// options. The local (0, 0, 1) axis is the light's direction.
#pragma once

#include "kernel3d/Object3D.h"

#include <functional>
#include <vector>

class TLightSourceList;

enum TLightSourceStyle : uint8_t { lsSpot, lsOmni };
enum TShadowType : uint8_t { stShadowMap, stRayTrace };

class TLightSource : public TObject3D {
  KD_OBJECT3D_CLASS(TLightSource)
public:
  static constexpr double DefaultDirLength = 100;

  explicit TLightSource(const TObject3DInit& Init);
  explicit TLightSource(TDesigner3D* DS) : TLightSource(TObject3DInit{DS}) {}
  ~TLightSource() override;

  void SaveToXml(pugi::xml_node& Node) override;
  void LoadFromXml(const pugi::xml_node& Node) override;
  void SaveToXBS(TXBSNode* Node) override;
  void LoadFromXBS(TXBSNode* Node) override;

  TLightSourceStyle LightStyle() const { return FLightStyle; }
  // A value outside the style type is ignored.
  void SetLightStyle(int Value);
  TVector3d GPosition();
  void SetGPosition(const TVector3d& Value);
  // Global direction, its length the light's DirLength.
  TVector3d Direction();
  void SetDirection(const TVector3d& Value);
  TVector3d TargetPoint();
  void SetTargetPoint(const TVector3d& Value);
  double DirLength() const { return FDirLength; }
  bool Attached() const { return FAttached; }
  void SetAttached(bool Value) { FAttached = Value; }
  double Brightness() const { return FBrightness; }
  void SetBrightness(double Value);
  double LightDistance() const { return FLightDistance; }
  void SetLightDistance(double Value);
  double SpotAttenuation() const { return FSpotAttenuation; }
  // Limited to [0, 1].
  void SetSpotAttenuation(double Value);
  double SpotCutOff() const { return FSpotCutOff; }
  // Limited to [0, 90] degrees.
  void SetSpotCutOff(double Value);

  bool ShadowEnabled = true;
  double Softness = 0.5;
  TShadowType ShadowType = stShadowMap;
  int32_t ShadowMapSize = 256;
  int32_t ShadowMapRadius = 6;

private:
  TLightSourceList* List() const;

  TLightSourceStyle FLightStyle = lsOmni;
  bool FAttached = true;
  double FSpotAttenuation = 1;
  double FSpotCutOff = 60;
  double FLightDistance = 0;
  double FBrightness = 0;
  double FDirLength = DefaultDirLength;
};

// The designer's index of its lights; the lights belong to their places in the model.
class TLightSourceList {
public:
  explicit TLightSourceList(TDesigner3D* DS) : FDS(DS) {}
  TLightSourceList(const TLightSourceList&) = delete;
  TLightSourceList& operator=(const TLightSourceList&) = delete;

  int Count() const { return static_cast<int>(FList.size()); }
  TLightSource* GetLight(int Index) const;
  int IndexOf(const TLightSource* ALight) const;
  // A new light in the designer's active root, at the model's centre.
  TLightSource* AddLight();
  // Frees every light (each leaves the model tree and this list).
  void Clear();
  void Add(TLightSource* ALight) { FList.push_back(ALight); }
  void Remove(TLightSource* ALight);

  bool EnableLighting() const { return FEnableLighting; }
  void SetEnableLighting(bool Value) { FEnableLighting = Value; }
  std::function<void(TLightSourceList* Sender)> OnChange;

private:
  TDesigner3D* FDS;
  std::vector<TLightSource*> FList;
  bool FEnableLighting = true;
};
