// Materials describe the look of a triangle list: plain colour or texture, lighting
// factors, texture mapping. The designer keeps them in a name dictionary, since bodies
// refer to materials by name; the dictionary can be saved alone to a tagged stream, to
// XML or to an XBS node.
#pragma once

#include "kernel3d/Object3D.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TCustomTexture;
class TExStream;
class TXBSNode;

class TMaterial {
public:
  explicit TMaterial(const std::string& AName);
  ~TMaterial();
  TMaterial(const TMaterial&) = delete;
  TMaterial& operator=(const TMaterial&) = delete;

  void SetDefaults();
  // Everything but the name.
  void Assign(const TMaterial& Src);

  void SaveToXBS(TXBSNode* Node) const;
  void LoadFromXBS(const TXBSNode* Node);
  void SaveToXml(pugi::xml_node& Node) const;
  void LoadFromXml(const pugi::xml_node& Node);
  // The tagged record holds no TexSY: its fourth texture value repeats TexDY. The list
  // stores TexSY after the record.
  void SaveTo(TExStream& S) const;
  // The record as a list of format ListVersion holds it; in version 2 the fourth texture
  // value is TexSY.
  void LoadFrom(TExStream& S, int32_t ListVersion = 1);

  const std::string& MaterialName() const { return FName; }
  TColor DiffuseColor() const { return FDiffuseColor; }
  void SetDiffuseColor(TColor Value) { FDiffuseColor = Value; }
  bool ColorUse() const { return FColorUse; }
  void SetColorUse(bool Value);
  const std::string& Path() const { return FPath; }
  void SetPath(const std::string& Value);
  float AmbientLight() const { return FAmbientLight; }
  void SetAmbientLight(float Value) { FAmbientLight = Value; }
  float MirrorValue() const { return FMirror; }
  void SetMirrorValue(float Value) { FMirror = Value; }
  float TransparentValue() const { return FTransparent; }
  void SetTransparentValue(float Value) { FTransparent = Value; }
  float ShinessValue() const { return FShiness; }
  void SetShinessValue(float Value) { FShiness = Value; }
  float BrightValue() const { return FBright; }
  void SetBrightValue(float Value) { FBright = Value; }
  float TexDX() const { return FTexDX; }
  void SetTexDX(float Value) { FTexDX = Value; }
  float TexDY() const { return FTexDY; }
  void SetTexDY(float Value) { FTexDY = Value; }
  float TexSX() const { return FTexSX; }
  void SetTexSX(float Value) { FTexSX = Value; }
  float TexSY() const { return FTexSY; }
  void SetTexSY(float Value) { FTexSY = Value; }
  float Angle() const { return FAngle; }
  void SetAngle(float Value) { FAngle = Value; }
  bool Stretch() const { return FStretch; }
  void SetStretch(bool Value) { FStretch = Value; }
  bool Retry() const { return FRetry; }
  void SetRetry(bool Value);
  TCustomTexture* TextureObject() const { return FTexture.get(); }
  // The material takes the texture over.
  void SetTextureObject(std::unique_ptr<TCustomTexture> Value);

private:
  void FreeTexture();

  std::string FName;
  TColor FDiffuseColor = 0x00FF00;
  bool FColorUse = false;
  std::string FPath;
  float FAmbientLight = 0.5f;
  float FMirror = 0, FTransparent = 0, FShiness = 0, FBright = 0;
  float FTexDX = 0, FTexDY = 0;
  float FTexSX = 1000, FTexSY = 1000;
  float FAngle = 0;
  bool FStretch = false;
  bool FRetry = false;
  std::unique_ptr<TCustomTexture> FTexture;
};

using TMaterialEvent = std::function<void(const TMaterial* Mt)>;

// Format version of the list in tagged streams. Version 2 put TexSY into the material
// record in place of the repeated TexDY; lists are written in version 1 again, with TexSY
// after the record.
inline constexpr int32_t MaterialListVersion = 1;

class TMaterialList {
public:
  explicit TMaterialList(TRenderer* Render = nullptr);
  ~TMaterialList();
  TMaterialList(const TMaterialList&) = delete;
  TMaterialList& operator=(const TMaterialList&) = delete;

  // The entry of that name ("Noname" for an empty one), created when missing.
  TMaterial* AddMaterial(const std::string& Name);
  TMaterial* AddCopy(const TMaterial& Mt);
  void AddList(const TMaterialList& List);
  bool MaterialExists(const std::string& Name) const { return FItems.count(Name) != 0; }
  TMaterial* Find(const std::string& Name) const;
  int Count() const { return static_cast<int>(FItems.size()); }
  // The materials in the dictionary's order.
  std::vector<TMaterial*> Materials() const;
  void Remove(const std::string& Name);
  void Clear() { FItems.clear(); }
  void NotifyOnAdd(const TMaterial* Mt);
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate() { --FUpdateCount; }
  // Frees the materials the designer's model does not use.
  void RemoveUnused();

  void SaveToStream(TExStream& S) const;
  void LoadFromStream(TExStream& S);
  // False when the file could not be written (the old one stays); Reason, when given,
  // then tells the user which file and why.
  bool SaveToFile(const std::string& FileName, std::string* Reason = nullptr) const;
  bool LoadFromFile(const std::string& FileName);
  bool SaveToFileXml(const std::string& FileName, std::string* Reason = nullptr) const;
  bool LoadFromFileXml(const std::string& FileName);
  // With a Filter only the materials it uses.
  void SaveToXBS(TXBSNode* Node, TObject3D* Filter = nullptr) const;
  void LoadFromXBS(const TXBSNode* Node);

  TRenderer* Render() const { return FRender; }
  const std::string& DefaultTextureFileName() const { return FDefaultTextureFileName; }
  void SetDefaultTextureFileName(const std::string& Value) { FDefaultTextureFileName = Value; }
  const std::string& TexPath() const { return FTexPath; }
  void SetTexPath(const std::string& Value) { FTexPath = Value; }
  const TMaterialEvent& OnAdd() const { return FOnAdd; }
  void SetOnAdd(TMaterialEvent Value) { FOnAdd = std::move(Value); }

private:
  TMaterial* Add(const std::string& Name, bool Notify);

  TRenderer* FRender;
  std::string FDefaultTextureFileName, FTexPath;
  TMaterialEvent FOnAdd;
  int FUpdateCount = 0;
  std::map<std::string, std::unique_ptr<TMaterial>> FItems;
};
