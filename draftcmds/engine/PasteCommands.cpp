#include "draftcmds/engine/PasteCommands.h"

#include "draft2d/base/NumberTexts.h"
#include "draft2d/editor/BlockEdits.h"
#include "draft2d/editor/Editor2D.h"
#include "draft2d/editor/Selection.h"
#include "draft2d/editor/SnapPoints.h"
#include "draft2d/editor/View2D.h"
#include "draft2d/elements/EditHelpers.h"
#include "draft2d/files/RWFiles.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/DraftServices.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"
#include "draft2d/model/Otkat.h"
#include "draft2d/model/ShapeList.h"
#include "draftcmds/edit/CopySteps.h"
#include "draftcmds/engine/Engine.h"
#include "draftcmds/engine/ExtClipboard.h"
#include "draftcmds/svg/SvgImport.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/List3D.h"
#include "kernel3d/Material.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/Object3D.h"
#include "services/Dialogs.h"
#include "services/Localization.h"
#include "settings/FileDialogKinds.h"
#include "settings/MainForm.h"
#include "settings/MvrParams.h"

#include <algorithm>
#include <cmath>

namespace {

// A typed scale factor reaches the command through the engine: the command that made
// the field may be gone when the value arrives.
template <class C>
void OnKoefTyped(const std::shared_ptr<IDynFloat>& Koef, TCommandEngine& E)
{
  if (Koef)
    Koef->SetOnChange([&E](IDynControl*) {
      if (auto* c = dynamic_cast<C*>(E.CurrentCommand()))
        c->KoefTyped();
    });
}

void Enable(const std::shared_ptr<IDynFloat>& Field, bool Value)
{
  if (Field)
    Field->SetEnabled(Value);
}

std::string LowerExt(const std::string& FileName)
{
  const size_t slash = FileName.find_last_of('/');
  const size_t dot = FileName.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return {};
  std::string e = FileName.substr(dot);
  std::transform(e.begin(), e.end(), e.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
  return e;
}

TDraftModel& ModelOf(TcmCommand& C) { return C.Engine().Editor2D().Model; }
TEditorContext& ContextOf(TcmCommand& C) { return C.Engine().Editor2D().Context; }

TOblBufer* CurrentLayer(TcmCommand& C)
{
  const uint16_t layer = ContextOf(C).SloyTek;
  return layer < ModelOf(C).OblSloi.size() ? ModelOf(C).OblSloi[layer] : nullptr;
}

// Every element of the buffer is to be placed into the current layer.
void OwnToCurrentLayer(TcmCommand& C, TOblBufer& Buffer, bool Deep)
{
  TOblBufer* layer = CurrentLayer(C);
  for (int i = 0; i < Buffer.Count(); ++i) {
    TElement* e = Buffer.Items(i);
    e->AdresObl = layer;
    if (Deep)
      if (TOblBufer* inner = e->Inner())
        OwnToCurrentLayer(C, *inner, true);
  }
}

// The base point of the selection comes first: pick mode 2.
void InstallBasePointPick(TcmCommand& C)
{
  TCommandEngine& e = C.Engine();
  e.SetPickMode([&e](bool Log) { BasePointPickProc(e, Log); }, 2);
}

// The texts of Buffer from OldScale to the current scale, their heights when the user
// says so (asked only when the buffer holds texts).
void RescaleTexts(T2DEditor& Ed, TOblBufer& Buffer, double OldScale)
{
  const bool heights =
      HoldsTexts(Buffer) && TDialogs2D::MsgDlgQuest(TranslateText("Масштабировать высоту текста?"));
  struct TAnswer {
    bool& Where;
    bool Saved;
    ~TAnswer() { Where = Saved; }
  } answer{Ed.ScaleTexts, Ed.ScaleTexts};
  Ed.ScaleTexts = heights;
  TEditorGuard<bool> flag(&TEditorContext::ScaleTextHeights, heights);
  if (const auto& rescale = DraftServices().RescaleTextsInList)
    rescale(Buffer, false, OldScale);
}

// A scale factor typed into Koef: below 0.001 the previous one comes back; a changed
// factor rescales the texts of OblSelect from the previous one, with the view scale
// set to the new factor meanwhile.
void ApplyPasteScale(TcmCommand& C, IDynFloat& Koef, double& OldMstb)
{
  double k = Koef.GetValue();
  if (k < 0.001) {
    k = OldMstb;
    Koef.SetValue(k);
  }
  if (std::fabs(k - OldMstb) < 0.001)
    return;
  T2DEditor& ed = C.Engine().Editor2D();
  struct TRestore {
    double& Where;
    double Saved;
    ~TRestore() { Where = Saved; }
  } restore{ed.Context.Drafting.MstbTek, ed.Context.Drafting.MstbTek};
  ed.Context.Drafting.MstbTek = k;
  RescaleTexts(ed, ed.Model.OblSelect, OldMstb);
  OldMstb = k;
}

void DeleteSelectionOfView(TCommandEngine& E)
{
  TDraftModel& m = E.Editor2D().Model;
  if (TOtkat* undo = TekOtkat())
    undo->Open();
  if (m.WidTek) {
    TDelModeGuard detach;
    DeleteSelectedInView(*m.WidTek);
  }
}

void ClearUndoPending()
{
  if (TOtkat* undo = TekOtkat())
    undo->es = false;
}

void RefreshHost(TCommandEngine& E)
{
  if (IMainForm* host = E.Host())
    host->UpdateControls();
}

void AddPasteFields(TcmCommand& C, std::shared_ptr<IDynFloat>& Angle, std::shared_ptr<IDynFloat>& Koef)
{
  Angle = C.AddFloat(TranslateText("&Fi"));
  Koef = C.AddFloat(TranslateText("&M"));
  if (Koef)
    Koef->SetValue(1.0);
  Enable(Angle, false);
  Enable(Koef, false);
}

} // namespace

bool HoldsTexts(const TOblBufer& Buffer)
{
  return SumCountElems(Buffer.CountElems(), MakeElemTypes({ElemText, ElemFramedText, ElemTextBlock})) > 0;
}

// --- paste at a point --------------------------------------------------------------

void TcmOperPasteOnPoint::AfterCreate()
{
  TcmCommand::AfterCreate();
  AddPasteFields(*this, Angle, Koef);
  Placement.Angle = Angle;
  Placement.Koef = Koef;
  OnKoefTyped<TcmOperPasteOnPoint>(Koef, Engine());
}

void TcmOperPasteOnPoint::GetPrompt(std::string& Text)
{
  Text = TranslateText("Укажите положение точки привязки фрагмента");
}

void TcmOperPasteOnPoint::ComDrawProc(bool Log)
{
  TcmCommand::ComDrawProc(Log);
  OperPasteOnPointDrawProc(*this, Placement, Log);
  Engine().SetCommandStep(1);
}

void TcmOperPasteOnPoint::KeyDown(int& Key, TShiftState Shift)
{
  if (Key == 27) {
    CmdCancel = true;
    ComDrawProc(false);
    ComDrawProc(false);
  }
  TcmCommand::KeyDown(Key, Shift);
}

void TcmOperPasteOnPoint::KoefTyped()
{
  if (Koef)
    ApplyPasteScale(*this, *Koef, OldMstb);
}

void TcmOperCopyOnPoint::AfterCreate()
{
  TcmOperPasteOnPoint::AfterCreate();
  InstallBasePointPick(*this);
}

void TcmOperCopyOnPoint::GetPrompt(std::string& Text) { Text = TranslateText("Укажите точку привязки копии"); }

// --- the clipboard -------------------------------------------------------------------

void TscmClipboardCopy::AfterCreate()
{
  TcmCommand::AfterCreate();
  InstallBasePointPick(*this);
}

void TscmClipboardCopy::ComDrawProc(bool Log)
{
  TcmCommand::ComDrawProc(Log);
  T2DEditor& ed = Engine().Editor2D();
  CmdFinish = Engine().ExtClipboard().SaveObjectsFRW(ed.Model.OblSelect);
}

void TscmClipboardCut::AfterCreate()
{
  TcmCommand::AfterCreate();
  if (Engine().Editor2D().Model.OblSelect.Count() == 0) {
    CmdFinish = true;
    return;
  }
  InstallBasePointPick(*this);
}

void TscmClipboardCut::ComDrawProc(bool Log)
{
  TcmCommand::ComDrawProc(Log);
  T2DEditor& ed = Engine().Editor2D();
  CmdFinish = Engine().ExtClipboard().SaveObjectsFRW(ed.Model.OblSelect);
  if (!CmdFinish)
    return;
  DeleteSelectionOfView(Engine());
  RepaintChild2D(ed);
  ClearUndoPending();
  ed.Model.OblSelect.AllClear();
}

void TscmDeleteSelected::AfterCreate()
{
  TcmCommandRunOnce::AfterCreate();
  Run(Engine());
}

void TscmDeleteSelected::Run(TCommandEngine& Engine)
{
  T2DEditor& ed = Engine.Editor2D();
  if (ed.Model.OblSelect.Count() == 0 || Engine.CurrentCommandClass() != CmdClass::Default)
    return;
  DeleteSelectionOfView(Engine);
  ed.Model.OblSelect.AllClear();
  if (ed.Model.ShapeList2D)
    ed.Model.ShapeList2D->Cleer();
  RepaintChild2D(ed);
  ClearUndoPending();
  RefreshHost(Engine);
}

// --- fragment files ------------------------------------------------------------------

std::string FragmentFileName(const std::string& Chosen)
{
  return LowerExt(Chosen) == ".frw" ? Chosen : Chosen + ".frw";
}

void TscmFragmentSave::AfterCreate()
{
  TcmCommand::AfterCreate();
  InstallBasePointPick(*this);
}

void TscmFragmentSave::GetPrompt(std::string& Text) { Text = TranslateText("Укажите точку привязки фрагмента"); }

void TscmFragmentSave::ComDrawProc(bool Log)
{
  TcmCommand::ComDrawProc(Log);
  if (!Log || !FFileName.empty() || FSaving)
    return;
  // Repaints the dialog causes do not come in here again.
  FSaving = true;
  struct TDone {
    bool& Flag;
    ~TDone() { Flag = false; }
  } done{FSaving};
  std::string name;
  if (GetFileName)
    name = GetFileName();
  else if (!SaveFileDialog(SFRW, name))
    name.clear();
  if (!name.empty()) {
    FFileName = FragmentFileName(name);
    TEditorContext& c = ContextOf(*this);
    const Pnt base = c.KomPnt[3];
    try {
      TRWFiles::WriteFrgToFile(ModelOf(*this).OblSelect, FFileName, FrgPlacementOf(c));
      c.KomPnt[3] = base;
      if (OnSaveFragment)
        OnSaveFragment();
    } catch (const std::exception& e) {
      c.KomPnt[3] = base;
      TDialogs2D::MsgDlg(e.what());
    }
  }
  CmdFinish = true;
}

void TscmFragmentPasteNoExec::AfterCreate()
{
  TcmCommand::AfterCreate();
  AddPasteFields(*this, Angle, Koef);
  Placement.Angle = Angle;
  Placement.Koef = Koef;
  OnKoefTyped<TscmFragmentPasteNoExec>(Koef, Engine());
  OldMstb = 1.0;
}

void TscmFragmentPasteNoExec::ComDrawProc(bool Log)
{
  TcmCommand::ComDrawProc(Log);
  FragmentPasteNoExecDrawProc(*this, FFileOpened, Placement, Log);
  Engine().SetCommandStep(1);
}

void TscmFragmentPasteNoExec::KoefTyped()
{
  if (Koef)
    ApplyPasteScale(*this, *Koef, OldMstb);
}

void TscmFragmentPasteNoExec::Opened(bool Ok)
{
  FFileOpened = Ok;
  Enable(Angle, Ok);
  Enable(Koef, Ok);
  if (!Ok)
    CmdFinish = true;
}

bool TscmFragmentPasteNoExec::OpenFRW(const std::string& FileName)
{
  if (LowerExt(FileName) != ".frw") {
    Opened(false);
    return false;
  }
  T2DEditor& ed = Engine().Editor2D();
  TEditorContext& c = ed.Context;
  TOblBufer& sel = ed.Model.OblSelect;
  bool ok = false;
  try {
    if (const TOblBufer* layer = CurrentLayer(*this))
      sel.Color = layer->Color;
    double mm = 1;
    ok = TRWFiles::ReadFrgFromFileMstb(ed.Context, FileName, sel, mm);
    if (!ok) {
      std::string text = c.PendingMessage;
      c.PendingMessage.clear();
      if (text.empty())
        text = TranslateText("Не удалось прочитать файл") + " " + FileName;
      TDialogs2D::MsgDlg(text);
      sel.AllClear();
    } else {
      sel.DeleteMebelElems();
      if (std::fabs(mm - c.Drafting.MstbTek) >= 0.001) {
        TNotDrawGuard quiet;
        struct TBase {
          Pnt& Where;
          Pnt Saved;
          ~TBase() { Where = Saved; }
        } keep{c.KomPnt[3], c.KomPnt[3]};
        RescaleTexts(ed, sel, mm);
      }
    }
  } catch (...) {
    // A partly read or partly rescaled buffer is never placed.
    sel.AllClear();
    ok = false;
  }
  Opened(ok);
  return ok;
}

bool TscmFragmentPasteNoExec::OpenLDW(const std::string& FileName)
{
  if (LowerExt(FileName) != ".ldw") {
    Opened(false);
    return false;
  }
  T2DEditor& ed = Engine().Editor2D();
  TDraftModel& m = ed.Model;
  TOblBufer& sel = m.OblSelect;
  sel.AllClear();
  TOblOkn* previous = m.OknTek;
  bool ok = false;
  {
    std::unique_ptr<TOblOkn> sheet;
    try {
      sheet = CreateOblOkn();
      m.OknTek = sheet.get();
      ok = TRWFiles::ReadLDWFromFile(ed.Context, FileName, *sheet);
      if (!ok) {
        TEditorContext& c = ed.Context;
        const std::string reason = c.PendingMessage.empty() ? TranslateText("файл не прочитан") : c.PendingMessage;
        c.PendingMessage.clear();
        TDialogs2D::MsgDlg(FileName + ": " + reason);
      }
      for (int v = 1; ok && v < sheet->Count(); ++v) {
        TOblWid& view = *sheet->Items(v);
        // What was gathered before the view, scaled by 1 / the view's scale about the
        // origin: once for the view, however many layers it has.
        if (sel.Count() > 0 && view.MstbW != 0 && std::fabs(view.MstbW - 1) > 1e-12) {
          TOblBufer scaled{ScratchLayerNumber};
          TNotDrawGuard quiet;
          AffinSelectedToObl({0, 0}, {0, 0}, true, &scaled, true, 1 / view.MstbW, 0);
          sel.AllClear();
          sel.AddList(scaled, false);
        }
        for (int l = 1; l < view.Count(); ++l)
          sel.AddList(*view.Items(l), true);
      }
      if (ok)
        sel.DeleteMebelElems();
    } catch (...) {
      // A partly gathered buffer is never placed.
      sel.AllClear();
      ok = false;
    }
    m.OknTek = previous;
    sheet.reset();
  }
  if (m.OknTek == previous && previous)
    previous->Activate();
  TOblBufer* layer = CurrentLayer(*this);
  for (int i = 0; i < sel.Count(); ++i) {
    TElement* e = sel.Items(i);
    e->AdresObl = layer;
    if (layer && e->ColorEl.PoSloy)
      e->ColorEl.Color = layer->Color;
  }
  Opened(ok);
  return ok;
}

void TscmFragmentPaste::AfterCreate()
{
  TscmFragmentPasteNoExec::AfterCreate();
  std::string name;
  if (!OpenFileDialog(OFRW, name) || name.empty()) {
    CmdFinish = true;
    return;
  }
  OpenFRW(name);
}

void TscmSheetPaste::AfterCreate()
{
  TscmFragmentPasteNoExec::AfterCreate();
  std::string name;
  if (!OpenFileDialog(OLDW, name) || name.empty()) {
    CmdFinish = true;
    return;
  }
  OpenLDW(name);
}

// --- SVG -------------------------------------------------------------------------------

double SvgQualityFromText(const std::string& Text)
{
  double v = SvgDefaultQuality;
  return SvgTryStrToFloat(Text, v) ? v : SvgDefaultQuality;
}

void TscmImportSVG::AfterCreate()
{
  TscmFragmentPasteNoExec::AfterCreate();
  std::string name;
  if (!OpenFileDialog(OSVG, name) || name.empty()) {
    CmdFinish = true;
    return;
  }
  std::string answer = "50";
  double quality = SvgDefaultQuality;
  if (TDialogs::InputQuery(TranslateText("Настройка импорта"), TranslateText("Точность аппроксимации [0..100]"),
                           answer))
    quality = SvgQualityFromText(answer);
  ImportFile(name, quality);
}

bool TscmImportSVG::ImportFile(const std::string& FileName, double Quality)
{
  T2DEditor& ed = Engine().Editor2D();
  TOblBufer& sel = ed.Model.OblSelect;
  TNotDrawGuard quiet;
  sel.AllClear();
  TSVGImporter2D importer(sel);
  importer.Quality = Quality;
  const bool ok = importer.LoadFromFile(FileName);
  if (!ok) {
    sel.AllClear();
    // The reader's reason names the file.
    TDialogs2D::MsgDlg(TranslateText("Не удалось импортировать SVG") + ": " + importer.ErrorText());
  }
  Opened(ok);
  return ok;
}

void TscmImportSVG::ComDrawProc(bool Log)
{
  OwnToCurrentLayer(*this, ModelOf(*this).OblSelect, true);
  TscmFragmentPasteNoExec::ComDrawProc(Log);
}

// --- blocks ----------------------------------------------------------------------------

void TscmBlockAdd::AfterCreate()
{
  TcmCommandRunOnce::AfterCreate();
  MakeBlockFromSelection(Engine().Editor2D());
  RefreshHost(Engine());
}

void TscmBlockSelectByName::AfterCreate()
{
  TcmCommandRunOnce::AfterCreate();
  if (Engine().BlocksWindow)
    Engine().BlocksWindow(BlockModeSelect);
  RefreshHost(Engine());
}

// --- clipboard paste -------------------------------------------------------------------

void TscmClipboardPaste::AfterCreate()
{
  TcmOperPasteOnPoint::AfterCreate();
  T2DEditor& ed = Engine().Editor2D();
  if (!Engine().ExtClipboard().IsFRWor3DAvailable()) {
    CmdFinish = true;
    return;
  }
  ed.Model.OblSelect.AllClear();
  bool was3D = false;
  bool ok = false;
  {
    TNotDrawGuard quiet;
    ok = LoadClipboard(was3D);
  }
  if (!ok) {
    CmdFinish = true;
    return;
  }
  if (ed.UpdateSelectedPanels)
    ed.UpdateSelectedPanels(false);
  if (was3D)
    ComDrawProc(false);
  CmdFirstRun = true;
}

bool TscmClipboardPaste::LoadClipboard(bool& Was3D)
{
  T2DEditor& ed = Engine().Editor2D();
  Was3D = !Engine().ExtClipboard().IsFRWAvailable();
  if (!Was3D)
    return Engine().ExtClipboard().LoadObjectsFRW(ed.Model.OblSelect);
  return LoadObjects3D();
}

bool TscmClipboardPaste::LoadObjects3D()
{
  TCommandEngine& e = Engine();
  if (!e.ObjectViews) {
    // The drawing generator has not installed its drawers: nothing to draw the view with.
    Hint(TranslateText("Вставка трёхмерных объектов недоступна"), imkError);
    return false;
  }
  TMvrParams* settings = MvrParams();
  TMvrModelViewParams local;
  TMvrModelViewParams& p = settings ? settings->ClipboardPasteParams() : local;
  p.ClearInterfaceParams();
  p.InterCaption.clear();
  p.InterWithGagSizes = false;
  p.InterWithObjInBlocks = true;
  p.InterWithMstbView = false;
  p.InterWithMstbFast = false;
  p.InterPositions = true;
  p.ShowGabaritSizes = false;
  p.DrawMstb = 1;
  p.FastenerScale = 1;
  if (!e.ClipboardPasteParamsDialog || !e.ClipboardPasteParamsDialog(p))
    return false;

  T2DEditor& ed = e.Editor2D();
  TEditorContext& c = ed.Context;
  const double savedMstb = c.Drafting.MstbTek;
  struct TRestore {
    double& Where;
    double Saved;
    ~TRestore() { Where = Saved; }
  } restore{c.Drafting.MstbTek, savedMstb};

  auto designer = std::make_unique<TDesigner3D>();
  if (settings)
    designer->SetC3D(settings->GLPar().C3DExperimental);
  TList3D objects;
  std::unique_ptr<IObjectViewDrawer> drawer = e.ObjectViews->CreateCameraDrawer();
  if (!drawer)
    return false;
  const bool positions = p.DrawPositions();
  std::unique_ptr<ICommandProgress> progress;
  if (e.Window() && e.ProgressWindow)
    progress = e.ProgressWindow(TranslateText("Вставка из буфера обмена"), positions ? 2 : 1);
  const auto cancelled = [&progress] { return progress && progress->Cancel(); };
  if (IMainForm* host = e.Host())
    if (TMaterialList* materials = host->GetMaterialList())
      designer->MtList()->AddList(*materials);
  Hint(TranslateText("Загрузка..."), imkInfo);

  if (!Engine().ExtClipboard().LoadObjects3D(*designer, objects, true))
    return false;
  for (int i = 0; i < objects.Count(); ++i)
    objects.Items(i)->SetOwner(designer->Model());
  if (settings)
    designer->SetModelAccuracy(settings->GLPar().SmoothArc);
  designer->Model()->Build();
  designer->ViewAll(0, false);
  designer->Update();
  if (cancelled())
    return false;

  drawer->SetParams(p);
  drawer->OnProgress = [&cancelled] { return !cancelled(); };
  TMatrix4 view = IdentityMatrix;
  if (!drawer->Draw(*designer, objects, view, *designer->Model()) || cancelled())
    return false;
  if (progress)
    progress->NextProgress();
  if (positions && drawer->CheckNeededPositions(p) && !cancelled())
    drawer->AlignAndDrawSPC();
  if (cancelled())
    return false;

  const TVector3d origin = TransformPointPerspective(TVector3d{0, 0, 0}, view);
  c.KomPnt[3] = Pnt{origin.x, origin.y};
  ed.Model.OblSelect.CopyObl(drawer->Buffer());
  return true;
}

void TscmClipboardPaste::ComDrawProc(bool Log)
{
  OwnToCurrentLayer(*this, ModelOf(*this).OblSelect, false);
  TcmOperPasteOnPoint::ComDrawProc(Log);
}

// --- registration ----------------------------------------------------------------------

void RegisterPasteCommands(TCommandEngine& E)
{
  E.Register<TcmOperPasteOnPoint>("TcmOperPasteOnPoint");
  E.Register<TcmOperCopyOnPoint>(CmdClass::CopyOnPoint);
  E.Register<TscmClipboardPaste>(CmdClass::ClipboardPaste);
  E.Register<TscmClipboardCopy>(CmdClass::ClipboardCopy);
  E.Register<TscmClipboardCut>(CmdClass::ClipboardCut);
  E.Register<TscmDeleteSelected>(CmdClass::DeleteSelected);
  E.Register<TscmFragmentSave>("TscmFragmentSave");
  E.Register<TscmFragmentPasteNoExec>(CmdClass::FragmentPasteNoExec);
  E.Register<TscmFragmentPaste>(CmdClass::FragmentPaste);
  E.Register<TscmSheetPaste>(CmdClass::SheetPaste);
  E.Register<TscmImportSVG>("TscmImportSVG");
  E.Register<TscmBlockAdd>("TscmBlockAdd");
  E.Register<TscmBlockSelectByName>("TscmBlockSelectByName");
  E.Register<TscmFragmentSaveBLF>("TscmFragmentSaveBLF");
}
