/*
 * Wraps 3D windows and controls in the document interfaces of the drawing-set maker, passing the
 * calls on to the wrapped object. The wrappers for an existing window or control keep only a
 * reference, so that object must outlive them. The document that reads model files instead brings
 * its own control, built on the same template as the bare-control wrapper. Callers get the
 * documents through factory functions and see the interfaces alone.
 */
#include "drawings/widgets/Document3DAdapters.h"

#include "drawings/DrawingError.h"
#include "view3d/Control3D.h"
#include "view3d/CustomChild3D.h"
#include "view3d/GLControl.h"
#include "view3d/Window3DOptions.h"

#include <QCoreApplication>

namespace {

class TChild3DDocument : public IDrawingSetDocument {
public:
  explicit TChild3DDocument(TCustomChild3D& Child) : FChild(Child) {}
  TModel3D* Model() const override { return FChild.Model(); }
  TFurnArticle* Article() const override { return FChild.Article(); }
  int32_t UID() const override { return int32_t(FChild.UID()); }
  TUndo3D* Undo() const override { return FChild.Undo(); }
  void SaveToLibraryPath(const std::string& Path) override { FChild.SaveToXBS(Path, 0, false, false, false); }
  std::string EstimateData() const override { return FChild.GetEstimateData(); }
  void SetEstimateData(const std::string& Data) override { FChild.SetEstimateData(Data); }
  void Repaint() override
  {
    // A window may have no 3D control; there is then nothing to redraw.
    if (FChild.Control3D())
      FChild.Control3D()->update();
  }
  void Show() override { FChild.Show(); }

private:
  TCustomChild3D& FChild;
};

// A control as a document of the interface TBase (the maker's document or one that
// reads model files).
template <class TBase>
class TControlDocumentOf : public TBase {
public:
  explicit TControlDocumentOf(TControl3D& Control) : FControl(Control) {}
  TModel3D* Model() const override { return FControl.Model(); }
  TFurnArticle* Article() const override { return FControl.Article(); }
  // A bare control reports no identity of its own and, below, no undo, so users of the interface
  // must cope with 0 and null.
  int32_t UID() const override { return 0; }
  TUndo3D* Undo() const override { return nullptr; }
  void SaveToLibraryPath(const std::string& Path) override { FControl.SaveFile(Path); }
  std::string EstimateData() const override { return FControl.EstimateData(); }
  void SetEstimateData(const std::string& Data) override { FControl.SetEstimateData(Data); }
  void Repaint() override { FControl.update(); }

protected:
  TControl3D& FControl;
};

using TControl3DDocument = TControlDocumentOf<IDrawingSetDocument>;

// A control made in a group of its own; a base of the document below, so that both are
// made before the document and go after it.
struct TOwnControl {
  // Declared before Control, which takes its address: members are built in this order and
  // destroyed in reverse.
  TGLControlGroup Group;
  TControl3D Control{&Group};
};

// TOwnControl comes first among the bases, so the control exists before the reference in
// TControlDocumentOf is bound to it.
class TControlModelDocument : private TOwnControl, public TControlDocumentOf<IModelFileDocument> {
public:
  TControlModelDocument() : TControlDocumentOf<IModelFileDocument>(TOwnControl::Control) {}
  bool OpenFile(const std::string& Path, std::string& Error) override
  {
    const TLoadResult loaded = FControl.OpenFile(Path);
    // Set on success as well, so the return value, not an empty Error, tells whether the file was
    // read.
    Error = loaded.ErrMsg;
    return loaded.Result;
  }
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

std::unique_ptr<IModelFileDocument> NewControlModelDocument()
{
  // The control is a widget: it needs the program's application, but is never shown.
  if (!QCoreApplication::instance() || !QCoreApplication::instance()->inherits("QApplication"))
    throw EDrawingError("The delivery list opens its models in a 3D control, which needs the widget application");
  return std::make_unique<TControlModelDocument>();
}

TPSExportSource PartnerExportSource(TControl3D& Control)
{
  TPSExportSource source;
  source.Model = Control.Model();
  source.Article = Control.Article();
  source.EstimateData = Control.EstimateData();
  return source;
}
