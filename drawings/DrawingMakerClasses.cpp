// The drawings the maker makes, one class per kind of model object, and the 3D
// documents it makes them for.
#include "drawings/DrawingMaker.h"

#include "drawings/DrawingObjects3D.h"
#include "furniture/FurnitureModel.h"
#include "view3d/Control3D.h"
#include "view3d/CustomChild3D.h"
#include "view3d/Window3DOptions.h"

std::unique_ptr<TCustomDrawing> MakeDrawingOfClass(const TDrawingRequest& Request)
{
  if (!Request.Editor || !Request.Model)
    return nullptr;
  switch (Request.Class) {
  case TDrawingClass::Sphere:
    return std::make_unique<TDrawingSphere>(Request.Obj, *Request.Editor, *Request.Model);
  case TDrawingClass::CustomObj:
    return std::make_unique<TDrawingCustomObj>(Request.Obj, *Request.Editor, *Request.Model);
  // Panel and assembly drawings are documents of their own, not in this build yet:
  // their objects are reported as not drawn.
  case TDrawingClass::Panel:
  case TDrawingClass::Assembly:
  case TDrawingClass::AssemblyOnBlock:
  case TDrawingClass::None:
    return nullptr;
  }
  return nullptr;
}

namespace {

class TChild3DDocument : public IDrawingSetDocument {
public:
  explicit TChild3DDocument(TCustomChild3D& Child) : FChild(Child) {}
  TModel3D* Model() const override { return FChild.Model(); }
  TFurnArticle* Article() const override { return FChild.Article(); }
  int32_t UID() const override { return int32_t(FChild.UID()); }
  TUndo3D* Undo() const override { return FChild.Undo(); }
  TControl3D* Control() const override { return FChild.Control3D(); }
  void SaveToLibraryPath(const std::string& Path) override { FChild.SaveToXBS(Path, 0, false, false, false); }
  void Repaint() override
  {
    if (FChild.Control3D())
      FChild.Control3D()->update();
  }
  void Show() override { FChild.Show(); }

private:
  TCustomChild3D& FChild;
};

class TControl3DDocument : public IDrawingSetDocument {
public:
  explicit TControl3DDocument(TControl3D& Control) : FControl(Control) {}
  TModel3D* Model() const override { return FControl.Model(); }
  TFurnArticle* Article() const override { return FControl.Article(); }
  int32_t UID() const override { return 0; }
  TUndo3D* Undo() const override { return nullptr; }
  TControl3D* Control() const override { return &FControl; }
  void SaveToLibraryPath(const std::string& Path) override { FControl.SaveFile(Path); }
  void Repaint() override { FControl.update(); }

private:
  TControl3D& FControl;
};

} // namespace

std::unique_ptr<IDrawingSetDocument> Child3DDocument(TCustomChild3D& Child)
{
  return std::make_unique<TChild3DDocument>(Child);
}

std::unique_ptr<IDrawingSetDocument> Control3DDocument(TControl3D& Control)
{
  return std::make_unique<TControl3DDocument>(Control);
}
