/*
 * Runs one root command at a time over a 3D model and turns that model into documents and back.
 * Input handlers forward events to the current command, and a finished command gives way to the
 * default one through SetActionClass. Loading picks the binary or the XML reader by the stream's
 * header, then fills the article record, the estimate text and the object list; saving writes the
 * same parts. File saves gather their bytes in memory before the target is touched. The fastener
 * made for some saves rebuilds the model for a moment and then puts it back.
 */
#include "view3d/Control3D.h"

#include "furniture/FurnitureModel.h"
#include "furniture/ModelFile.h"
#include "kernel3d/Construction3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Layer3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/Undo3D.h"
#include "kernel3d/Viewport3D.h"
#include "persistence/Library.h"
#include "persistence/ReplaceFile.h"
#include "persistence/Stream.h"
#include "services/DynParameters.h"
#include "settings/ActionDataStorage.h"
#include "view3d/ActionOptions.h"
#include "view3d/GLBackground.h"

#include <QContextMenuEvent>
#include <QCoreApplication>

#include <cstring>
#include <sstream>

namespace {

// The article's fixed identity inside the control's designer.
constexpr int32_t ArticleID = 5;

// Compares the class descriptor itself, so an object that reports a derived class does not match.
bool IsExactly(const TObject3D* Obj, T3DObjectClass Class) { return Obj->ClassType() == Class; }

// Depth-first: with AnyDepth, a nested list is searched to its end before the next sibling, and
// the first match wins. Without it only direct children are looked at. Null when there is none.
TModelLimits* FindLimits(T3DObjectList* List, bool AnyDepth)
{
  for (int i = 0; i < List->Count(); ++i) {
    TObject3D* obj = (*List)[i];
    if (auto* limits = dynamic_cast<TModelLimits*>(obj))
      return limits;
    if (AnyDepth && obj->IsList())
      if (TModelLimits* inner = FindLimits(static_cast<T3DObjectList*>(obj), true))
        return inner;
  }
  return nullptr;
}

// The markup inside an XML node, children in order.
std::string InnerXml(const pugi::xml_node& Node)
{
  std::ostringstream out;
  for (pugi::xml_node child : Node.children())
    child.print(out, "", pugi::format_raw);
  return out.str();
}

} // namespace

void WriteModelFileBytes(const std::string& FileName, const std::vector<uint8_t>& Data)
{
  if (ExtractLibFileName(FileName).empty()) {
    const int error = WriteFileReplacing(FileName, [&](std::FILE* File) {
      // An empty vector may have a null data pointer, so no bytes to write counts as success
      // without calling fwrite.
      return Data.empty() || std::fwrite(Data.data(), 1, Data.size(), File) == Data.size();
    });
    if (error != 0)
      throw EFCreateError("Cannot create file \"" + FileName + "\". " + std::strerror(error));
    return;
  }
  std::unique_ptr<TStream> stream = GetLibManager().OpenFileStream(FileName, fmCreate);
  stream->WriteBuffer(Data.data(), static_cast<int64_t>(Data.size()));
}

// The order matters: the options are made from FStorage, and the default command is given the
// options and the undo history, so it is started last.
TControl3D::TControl3D(TGLControlGroup* Group, QWidget* Parent) : TGLControl(Group, Parent)
{
  FDefaultActionClass = RootActionClassOf<TDefaultAction>("TDefaultAction");
  DS()->SetLineSmooth(false);
  DS()->SetCoordinateSystemVisible(false);
  FArticle = TObject3D::CreateID<TFurnArticle>(DS(), ArticleID);
  FWriteThumbnail = true;
  DS()->SetModelAccuracy(0.1);
  FStorage = std::make_unique<TActionDataStorage>();
  // A virtual call in a constructor runs this class's version, so a derived control cannot bring
  // its own options here; it swaps them in later with ReplaceActionOptions.
  FActionOptions = CreateActionOptions();
  FActionOptions->SetMiddleButtonChangeView(true);
  FActionOptions->SetGridEnabled(false);
  FActionOptions->OnPopupMenu = [this](int X, int Y) { return ShowContextMenu(X, Y); };
  FUndo = std::make_unique<TUndo3D>(DS());
  Background()->SetMode(bmFillColor);
  SetDefaultAction();
}

TControl3D::~TControl3D()
{
  FArticle.reset();
  // The command was given plain pointers to the options and the undo history, so it has to go
  // before either of them.
  TBaseAction::CancelAndNil(FCurAction);
  // Drops the input handlers too; a null class starts no default command, even on an error.
  SetActionClass(nullptr);
  FUndo.reset();
  FActionOptions.reset();
  FStorage.reset();
}

// The old options are destroyed by the assignment, and a command made with them would be left with
// a dangling pointer. The settings and the menu handler of the constructor are repeated because
// the new object has not had them.
void TControl3D::ReplaceActionOptions(std::unique_ptr<TActionOptions> Value)
{
  FActionOptions = std::move(Value);
  FActionOptions->SetMiddleButtonChangeView(true);
  FActionOptions->SetGridEnabled(false);
  FActionOptions->OnPopupMenu = [this](int X, int Y) { return ShowContextMenu(X, Y); };
}

std::unique_ptr<TActionOptions> TControl3D::CreateActionOptions()
{
  return std::make_unique<TActionOptions>(DS(), FStorage.get(), nullptr);
}

std::unique_ptr<TXBS3DFile> TControl3D::CreateReaderWriter()
{
  if (FDefaultReaderWriter)
    return FDefaultReaderWriter(DS());
  return std::make_unique<TXBS3DFile>(DS());
}

bool TControl3D::ShowContextMenu(int X, int Y)
{
  // Qt's counterpart of the context-menu message: the widget's own menu handling runs.
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(X, Y), mapToGlobal(QPoint(X, Y)));
  // sendEvent runs the handler before it returns, so an event on the stack is enough. The menu is
  // reported as shown whatever the handler did.
  QCoreApplication::sendEvent(this, &event);
  return true;
}

void TControl3D::ClearInputEvents()
{
  OnMouseDown = nullptr;
  OnMouseUp = nullptr;
  OnMouseMove = nullptr;
  OnMouseWheel = nullptr;
  OnKeyDown = nullptr;
  OnKeyUp = nullptr;
}

void TControl3D::HookInputEvents()
{
  // The handlers reach the command through the control: a replaced command is never
  // called through a stale pointer.
  OnMouseDown = [this](TGLControl* S, TMouseButton B, TShiftState Sh, int x, int y) {
    if (FCurAction)
      FCurAction->OnMouseDownEvent(S, B, Sh, x, y);
  };
  OnMouseUp = [this](TGLControl* S, TMouseButton B, TShiftState Sh, int x, int y) {
    if (FCurAction)
      FCurAction->OnMouseUpEvent(S, B, Sh, x, y);
  };
  OnMouseMove = [this](TGLControl* S, TShiftState Sh, int x, int y) {
    if (FCurAction)
      FCurAction->OnMouseMoveEvent(S, Sh, x, y);
  };
  OnMouseWheel = [this](TGLControl* S, TShiftState Sh, int Delta, const TPoint& Pos, bool& Handled) {
    if (FCurAction)
      FCurAction->OnMouseWheelEvent(S, Sh, Delta, Pos, Handled);
  };
  OnKeyDown = [this](TGLControl* S, uint16_t& Key, TShiftState Sh) {
    if (FCurAction)
      FCurAction->OnKeyDown(S, Key, Sh);
  };
  OnKeyUp = [this](TGLControl* S, uint16_t& Key, TShiftState Sh) {
    if (FCurAction)
      FCurAction->OnKeyUp(S, Key, Sh);
  };
}

void TControl3D::SetActionClass(TRootActionClass Value)
{
  // With the handlers gone first, no mouse or key event reaches a command while it is being
  // replaced.
  ClearInputEvents();
  // The local copy makes BeginUpdate and EndUpdate reach the same panel, and keeps it alive, even
  // if FParams is replaced in between.
  const std::shared_ptr<IDynParameters> params = FParams;
  if (params)
    params->BeginUpdate();
  try {
    TBaseAction* old = FCurAction;
    // Cleared before the release, so code that runs during it finds no current command instead of
    // a dying one.
    FCurAction = nullptr;
    TBaseAction::Free(old);
    if (Value) {
      FCurAction = Value->Make(this, FParams, FActionOptions.get(), FUndo.get());
      // Recorded only once Make has succeeded; ActionClass() hides the value while there is no
      // command.
      FActionClass = Value;
      HookInputEvents();
      FCurAction->SetOnFinish([this](TBaseAction*) { ActionFinished(); });
      DS()->Repaint();
    }
  } catch (...) {
    // A failing default command must not be retried here: it would fail again and recurse without
    // end.
    if (Value && Value != FDefaultActionClass) {
      try {
        // This nested call makes its own BeginUpdate and EndUpdate pair inside the outer one, and
        // announces the default command itself.
        SetDefaultAction();
      } catch (...) {
        // The first error is the one to report.
      }
    }
    if (params)
      params->EndUpdate();
    throw;
  }
  if (params)
    params->EndUpdate();
  // The listener is told after the panel update has closed. A failed start never gets this far,
  // since the error has been rethrown above.
  if (FCurAction && FOnActionStarted)
    FOnActionStarted(FCurAction);
}

// Runs inside the finishing command's own callback, and SetActionClass releases that very command,
// so nothing after the call may use it.
void TControl3D::ActionFinished()
{
  SetDefaultAction();
  DS()->Repaint();
}

TProjection3d TControl3D::Projection() const { return DS()->Camera()->Projection(); }

void TControl3D::SetProjection(TProjection3d Value) { DS()->Camera()->SetProjection(Value); }

void TControl3D::ClearModel()
{
  // The identity counter restarts only after both lists are emptied, so no living object of theirs
  // can share a new number. The article, the estimate and the undo history are not cleared here.
  Model()->Clear();
  Model()->Temp()->Clear();
  DS()->UIDGen()->ResetCounter();
  DS()->Repaint();
}

// ---- loading ----

TLoadResult TControl3D::LoadStream(TStream& Stream, T3DObjectList* Dest)
{
  if (TXBS3DFile::CheckHeader(Stream))
    return LoadBinary(Stream, Dest);
  return LoadXml(Stream, Dest);
}

// Needs the article and the objects loaded already. Only direct children of the model are
// searched, and without limits nothing happens.
void TControl3D::TakeLimitsDatumMode()
{
  if (TModelLimits* limits = FindLimits(Model(), false))
    limits->SetDatumMode(FArticle->DatumMode);
}

TLoadResult TControl3D::LoadBinary(TStream& Stream, T3DObjectList* Dest)
{
  TLoadResult result;
  try {
    std::unique_ptr<TXBS3DFile> doc = CreateReaderWriter();
    doc->SetPassword(FFilePassword);
    doc->LoadFromStream(Stream);
    // Loading into another list takes the objects and the estimate only: the model keeps its
    // article, parameters, undo history and camera, and the objects are not asked to keep their
    // stored identities.
    const bool intoModel = Dest == Model();
    if (intoModel) {
      doc->SetReplaceNonRootLayersOnly(true);
      doc->SetRestoreID(true);
      FArticle->LoadFromXBS(doc->ArticleNode());
      // The flag is only raised here; a document without a datum mode leaves it as it was.
      if (FArticle->DatumMode != fdmNone)
        FFurnitureModel = true;
      Model()->LoadFromXBS(doc->ModelParNode());
      if (FPersistentUndo)
        FUndo->LoadFrom(doc->UndoNode());
    }
    doc->LoadList(doc->ModelNode(), Dest);
    const TXBSNode* estimate = doc->FindNode("Estimate");
    // A document without an estimate empties the held text, so that of the previous document does
    // not linger.
    FEstimateData = estimate ? std::string(estimate->Data().begin(), estimate->Data().end()) : std::string();
    TakeLimitsDatumMode();
    if (intoModel)
      if (TXBSNode* camera = doc->CameraNode(false))
        DS()->Camera()->LoadFromXBS(camera);
    // The hook for derived controls runs inside the try: an Exception from it turns the whole load
    // into a failure, though the objects already read stay in Dest.
    LoadFromXBS3D(doc.get());
    result.Result = true;
  } catch (const Exception& e) {
    result.ErrMsg = e.what();
    result.Result = false;
  }
  // Reached after success and after a caught error alike, so a second attempt needs the password
  // set again.
  FFilePassword.clear();
  return result;
}

// Unlike the binary form, the article is read whatever Dest is, the furniture flag is raised for
// any XML document, and a failure carries no message.
TLoadResult TControl3D::LoadXml(TStream& Stream, T3DObjectList* Dest)
{
  TLoadResult result;
  try {
    TXml3DFile doc(DS());
    doc.SetRestoreID(Dest == Model());
    doc.LoadFromStream(Stream);
    FArticle->LoadFromXml(doc.ArticleNode());
    FFurnitureModel = true;
    doc.LoadList(doc.ModelNode(), Dest);
    FEstimateData = InnerXml(doc.EstimateNode());
    TakeLimitsDatumMode();
    if (Dest == Model())
      if (pugi::xml_node camera = doc.CameraNode(false))
        DS()->Camera()->LoadFromXml(camera);
    result.Result = true;
  } catch (const std::exception&) {
    result.Result = false;
  }
  return result;
}

TLoadResult TControl3D::OpenStream(TStream& Stream)
{
  // The old model is gone before the stream is read. After a failure the model holds what was read
  // up to the error, and it is built all the same.
  ClearModel();
  TLoadResult result = LoadStream(Stream, Model());
  Model()->Build();
  return result;
}

TLoadResult TControl3D::OpenFile(const std::string& FileName)
{
  try {
    std::unique_ptr<TStream> stream = GetLibManager().OpenFileStream(FileName, fmOpenRead);
    return OpenStream(*stream);
  } catch (const E3DError& e) {
    return TLoadResult{e.what(), false};
  } catch (const EStreamError& e) {
    return TLoadResult{e.what(), false};
  }
}

// ---- saving ----

std::unique_ptr<TFastener> TControl3D::CreateModelFastener(double Accuracy)
{
  auto fastener = TObject3D::Create<TFastener>(DS());
  TModelLimits* limits = FindLimits(Model(), true);
  const bool limitsVisible = limits ? limits->Visible() : true;
  TList3D rotated;
  // Identities that no longer lead to an object are skipped.
  for (int i = 0; i < FArticle->RotationList.Count(); ++i)
    if (TObject3D* obj = DS()->FindObject(FArticle->RotationList.GetIDs(i)))
      rotated.Add(obj);
  const double accuracy = DS()->ModelAccuracy();
  // Runs on both ways out. The final Build is needed because the geometry still has the temporary
  // accuracy.
  auto restore = [&] {
    if (limits)
      limits->SetVisible(limitsVisible);
    DS()->SetModelAccuracy(accuracy);
    Model()->Build();
  };
  try {
    // Visibility and accuracy are set before Build, since the fastener is made from what that
    // build produces.
    if (limits)
      limits->SetVisible(false);
    DS()->SetModelAccuracy(Accuracy);
    Model()->Build();
    DS()->Repaint();
    fastener->MakeFromModel(Model(), &rotated);
    FArticle->AssignToFastener(fastener.get());
  } catch (...) {
    restore();
    throw;
  }
  restore();
  return fastener;
}

void TControl3D::StoreFastener(TXBS3DFile& Doc)
{
  std::unique_ptr<TFastener> fastener = CreateModelFastener(0.7);
  // Saving the fastener leaves its definition in the document's fastener list.
  TXBSNode* temp = Doc.FindOrCreate("temp");
  Doc.SaveObj(fastener.get(), temp);
  temp->Delete();
}

void TControl3D::SaveStream(TStream& Stream, bool Selection)
{
  std::unique_ptr<TXBS3DFile> doc = CreateReaderWriter();
  doc->SetPassword(FFilePassword);
  // Cleared as soon as it is handed over, so a save that fails later has used it up too.
  FFilePassword.clear();
  doc->WriteHeader();
  if (FWriteThumbnail)
    WritePreview(doc->ThumbnailNode(), Selection, 0, 0);
  FArticle->SaveToXBS(doc->ArticleNode());
  if (!FEstimateData.empty())
    doc->EstimateNode()->SetData(FEstimateData.data(), FEstimateData.size());
  if (FOnSaveToXBSData)
    FOnSaveToXBSData(doc.get());
  // StoreFastener rebuilds the model twice, at the temporary accuracy and back, so it is done only
  // for articles with a datum mode.
  if (FArticle->DatumMode != fdmNone)
    StoreFastener(*doc);
  // A selection is saved without the model's own parameters; the article, the estimate and the
  // camera are written either way.
  if (Selection) {
    TList3D selected;
    Model()->GetSelectedObjects(&selected);
    doc->SaveListGCS(&selected, doc->ModelNode());
  } else {
    Model()->SaveToXBS(doc->ModelParNode());
    doc->SaveList(static_cast<const T3DObjectList*>(Model()), doc->ModelNode());
  }
  DS()->Camera()->SaveToXBS(doc->CameraNode(true));
  SaveToXBS3D(doc.get());
  if (FPersistentUndo)
    FUndo->SaveTo(doc->UndoNode());
  // The document is complete by now; Stream has received nothing before this call.
  doc->SaveToStream(Stream);
}

void TControl3D::SaveFile(const std::string& FileName)
{
  // Made whole first, so a failing save never touches the file.
  TMemoryStream bytes;
  SaveStream(bytes, false);
  WriteModelFileBytes(FileName, bytes.Bytes());
}

void TControl3D::SaveXmlStream(TStream& Stream)
{
  TXml3DFile doc(DS());
  doc.WriteHeader();
  pugi::xml_node article = doc.ArticleNode();
  FArticle->SaveToXml(article);
  if (!FEstimateData.empty()) {
    pugi::xml_node estimate = doc.EstimateNode();
    pugi::xml_document parsed;
    // InnerXml may have produced several top-level nodes, which only a fragment parse accepts: two
    // sibling elements come back as two children. Text that does not parse is kept as plain text.
    if (parsed.load_string(FEstimateData.c_str(), pugi::parse_default | pugi::parse_fragment))
      for (pugi::xml_node child : parsed.children())
        estimate.append_copy(child);
    else
      estimate.text().set(FEstimateData.c_str());
  }
  doc.SaveList(static_cast<const T3DObjectList*>(Model()), doc.ModelNode());
  DS()->Camera()->SaveToXml(doc.CameraNode(true));
  doc.SaveToStream(Stream);
}

void TControl3D::SaveXmlFile(const std::string& FileName)
{
  TMemoryStream bytes;
  SaveXmlStream(bytes);
  WriteModelFileBytes(FileName, bytes.Bytes());
}

// ---- selection and view ----

void TControl3D::SelectAll()
{
  Model()->UnPickAll();
  for (int i = 0; i < Model()->Count(); ++i) {
    TObject3D* child = (*Model())[i];
    if (IsExactly(child, &TModelLimits::ClassInfo))
      continue;
    if (!child->Is<TLayer3D>()) {
      // The options may name another object to be selected in place of this one; only objects that
      // stand for themselves are taken.
      if (FActionOptions->GetSelectObj(child) == child && !IsExactly(child, &TAuxLine3D::ClassInfo) &&
          child->Visible())
        child->SetSelected(true);
      continue;
    }
    if (!child->Visible() || FActionOptions->GetSelectObj(child) != child)
      continue;
    // The layer itself is not selected, only its visible direct children other than auxiliary
    // lines.
    auto* layer = static_cast<T3DObjectList*>(child);
    for (int j = 0; j < layer->Count(); ++j) {
      TObject3D* obj = (*layer)[j];
      if (obj->Visible() && !IsExactly(obj, &TAuxLine3D::ClassInfo))
        obj->SetSelected(true);
    }
  }
}

void TControl3D::ViewAll() { DS()->ViewAll(-1, false); }

void TControl3D::RemoveEmptyLists(T3DObjectList* Root)
{
  // Backwards, so that a child leaving the list shifts no index still to be visited.
  for (int i = Root->Count() - 1; i >= 0; --i) {
    TObject3D* child = (*Root)[i];
    if (!child->IsList())
      continue;
    auto* list = static_cast<T3DObjectList*>(child);
    // Inner lists go first: a list holding nothing but an empty list becomes empty itself and is
    // freed as well. Root stays even when empty.
    RemoveEmptyLists(list);
    if (list->Count() == 0)
      list->Free();
  }
}

namespace {

// One view of an arrangement. The edges are fractions of the whole area, from 0 to 1; Copy makes a
// new view start from the active view's draw mode and camera.
struct TViewportPlace {
  double Left, Bottom, Right, Top;
  TProjection3d Projection;
  TModelDrawMode DrawMode;
  bool Copy;
};

void Place(TViewport3D* View, const TViewportPlace& P)
{
  View->SetLeft(P.Left);
  View->SetBottom(P.Bottom);
  View->SetRight(P.Right);
  View->SetTop(P.Top);
}

} // namespace

void TControl3D::ConfigureViewports(TDesigner3D* DS, TViewportConfigMode Mode)
{
  TViewport3D* active = DS->ActiveViewport();
  // The active view is the only one kept and becomes the first place; the rest are deleted from
  // the end, so the indices below stay valid.
  for (int i = DS->ViewportCount() - 1; i >= 0; --i)
    if (DS->GetViewports(i) != active)
      DS->DeleteViewport(DS->GetViewports(i));
  active->SetMaximized(false);

  constexpr double Third = 1.0 / 3, TwoThirds = 2.0 / 3;
  std::vector<TViewportPlace> places;
  bool keepActive = false;
  switch (Mode) {
  case vcmSingle:
    places = {{0, 0, 1, 1, p3dNone, dmShade, false}};
    // The projection and draw mode in this row are not applied: the single view keeps what it had.
    keepActive = true;
    break;
  case vcmVSplit:
    places = {{0, 0, 0.5, 1, p3dLeft, dmShade, false}, {0.5, 0, 1, 1, p3dFront, dmShade, true}};
    break;
  case vcmHSplit:
    places = {{0, 0, 1, 0.5, p3dTop, dmShade, false}, {0, 0.5, 1, 1, p3dFront, dmShade, true}};
    break;
  case vcmFour:
    places = {{0, 0, 0.5, 0.5, p3dFront, dmVisibleAndHideLine, false},
              {0.5, 0, 1, 0.5, p3dRight, dmLines, true},
              {0, 0.5, 0.5, 1, p3dTop, dmLines, true},
              {0.5, 0.5, 1, 1, p3dPerspective, dmShadeAndLines, true}};
    break;
  case vcmOverview:
    // The second view lies over the full-size first one, on the strip from 0.8 to 1 across and 0
    // to 0.2 up.
    places = {{0, 0, 1, 1, p3dTop, dmLines, false}, {0.8, 0, 1, 0.2, p3dPerspective, dmShadeAndLines, false}};
    break;
  case vcmOneAndThree:
    places = {{0, 0, 0.7, 1, p3dTop, dmLines, false},
              {0.7, 0, 1, Third, p3dPerspective, dmShadeAndLines, true},
              {0.7, Third, 1, TwoThirds, p3dRight, dmLines, true},
              {0.7, TwoThirds, 1, 1, p3dFront, dmLines, true}};
    break;
  }
  // The two splits set projections only: their views keep the active draw mode.
  Place(active, places[0]);
  const bool splitKeepsDrawMode = Mode == vcmVSplit || Mode == vcmHSplit;
  if (!keepActive) {
    active->Camera()->SetProjection(places[0].Projection);
    if (!splitKeepsDrawMode)
      active->SetDrawMode(places[0].DrawMode);
  }
  for (size_t i = 1; i < places.size(); ++i) {
    const TViewportPlace& p = places[i];
    TViewport3D* view = DS->AddViewport();
    // The copy is taken after the active view got its new settings, and the row then overrides it.
    // In vcmFour the second view copies dmVisibleAndHideLine but ends with dmLines and p3dRight;
    // in a split the copied draw mode stays.
    if (p.Copy) {
      view->SetDrawMode(active->DrawMode());
      view->Camera()->Assign(active->Camera());
    }
    Place(view, p);
    view->Camera()->SetProjection(p.Projection);
    if (!splitKeepsDrawMode)
      view->SetDrawMode(p.DrawMode);
  }
  DS->ViewAll(-1, false);
}
