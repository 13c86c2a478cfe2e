/*
 * Carries 2D fragments and 3D objects through the editor's clipboard store, each under its own
 * format. Saving serialises into the FClipData stream, which PutClipData hands to the store;
 * loading fills the same stream through GetClipData and parses it. Clipboard errors are thrown by
 * these two helpers and shown to the user by the public load and save methods. The 2D list methods
 * convert to and from a scratch buffer and leave the transfer to the FRW pair, with the base point
 * passed in KomPnt[3] of the editor context.
 */
#include "draftcmds/engine/ExtClipboard.h"

#include "draft2d/base/NumberTexts.h"
#include "draft2d/editor/Editor2D.h"
#include "draft2d/elements/ElemContours.h"
#include "draft2d/files/FrgContours.h"
#include "draft2d/files/RWFiles.h"
#include "draft2d/model/DraftServices.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"
#include "furniture/ModelFile.h"
#include "kernel3d/Camera3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/List3D.h"
#include "kernel3d/Object3D.h"
#include "persistence/GeometryStore.h"
#include "persistence/MvrStream.h"
#include "persistence/Stream.h"
#include "services/Dialogs.h"
#include "services/Localization.h"

#include <cstdio>
#include <random>

namespace {

// Eight upper-case hex digits with leading zeros, so 255 gives 000000FF; the ninth byte holds the
// terminator. Each TExtClipboard draws its own value once, and LoadObjects3D uses it to recognise
// data written by the same object.
std::string RandomPassword()
{
  std::random_device source;
  std::uniform_int_distribution<uint32_t> digits;
  char text[9];
  std::snprintf(text, sizeof text, "%08X", digits(source));
  return text;
}

} // namespace

TExtClipboard::TExtClipboard(T2DEditor& Editor) : FEditor(Editor), FPassword(RandomPassword()) {}

TExtClipboard::~TExtClipboard() = default;

bool TExtClipboard::IsFRWAvailable() const
{
  const IClipboardStore* store = FEditor.Clipboard.get();
  return store && store->Reachable() && store->HasFormat(FrwClipboardFormat);
}

bool TExtClipboard::Is3DAvailable() const
{
  const IClipboardStore* store = FEditor.Clipboard.get();
  return store && store->Reachable() && store->HasFormat(Objects3DClipboardFormat);
}

// Throws EClipboardError when the store is absent, unreachable or lacks the format. FClipData then
// still holds an empty stream, which the callers reset.
void TExtClipboard::GetClipData(const char* Format)
{
  FClipData = std::make_unique<TMemoryStream>();
  const IClipboardStore* store = FEditor.Clipboard.get();
  if (!store || !store->Reachable())
    throw EClipboardError(TranslateText("Can not get access to clipboard data"));
  std::string bytes;
  if (!store->Get(Format, bytes))
    throw EClipboardError(TranslateText("Can not get clipboard data"));
  FClipData->WriteBuffer(bytes.data(), int64_t(bytes.size()));
  // Writing left the position at the end; the readers start from the beginning.
  FClipData->SetPosition(0);
}

void TExtClipboard::PutClipData(const char* Format)
{
  // Taking the stream out first releases it on every path, including the throw below. An empty
  // stream leaves the clipboard as it was.
  std::unique_ptr<TMemoryStream> data = std::move(FClipData);
  if (!data || data->GetSize() == 0)
    return;
  IClipboardStore* store = FEditor.Clipboard.get();
  const std::string bytes(reinterpret_cast<const char*>(data->Memory()), size_t(data->GetSize()));
  if (!store || !store->Reachable() || !store->Put(Format, bytes))
    throw EClipboardError(TranslateText("Can not get access to clipboard data"));
}

void TExtClipboard::ShowClipboardError(const EClipboardError& E)
{
  TDialogs::ErrBox(TranslateFmt("Ошибка буфера обмена Windows: %s", TFormatArgs{std::string(E.what())}));
}

// False means that the buffer was empty. A clipboard failure is shown to the user and still
// returns true.
bool TExtClipboard::SaveObjectsFRW(TOblBufer& AOblBufer)
{
  if (AOblBufer.Count() == 0)
    return false;
  TEditorScope scope(FEditor.Context);
  try {
    FClipData = std::make_unique<TMemoryStream>();
    try {
      TMvrStreamWrapper w(FClipData.get());
      TRWFiles::WriteFrgPayload(AOblBufer, w, FrgPlacementOf(FEditor.Context));
    } catch (...) {
      // What was written goes on the clipboard all the same.
      PutClipData(FrwClipboardFormat);
      // If PutClipData itself throws above, its EClipboardError replaces the first exception and
      // is reported below; otherwise the original one goes on to the caller.
      throw;
    }
    PutClipData(FrwClipboardFormat);
  } catch (const EClipboardError& e) {
    ShowClipboardError(e);
  }
  return true;
}

// Replaces the contents of AOblBufer and leaves the fragment's base point in KomPnt[3]. Returns
// false if the clipboard or the payload cannot be read.
bool TExtClipboard::LoadObjectsFRW(TOblBufer& AOblBufer)
{
  TEditorScope scope(FEditor.Context);
  TEditorContext& c = FEditor.Context;
  c.PendingMessage.clear();
  AOblBufer.AllClear();
  if (const TOblBufer* layer = c.SloyTek < FEditor.Model.OblSloi.size() ? FEditor.Model.OblSloi[c.SloyTek] : nullptr)
    AOblBufer.Color = layer->Color;
  try {
    GetClipData(FrwClipboardFormat);
  } catch (const EClipboardError& e) {
    FClipData.reset();
    ShowClipboardError(e);
    return false;
  }
  std::unique_ptr<TMemoryStream> data = std::move(FClipData);
  TFrgHeader header;
  if (!TRWFiles::ReadFrgPayload(c, *data, AOblBufer, header))
    return false;
  c.KomPnt[3] = header.Base;
  const double mm = header.Mstb;
  // A fragment saved at scale 5 and loaded where MstbTek is 10 goes through the rescaling; equal
  // scales skip it. The question about text height is asked only if the fragment contains texts.
  if (mm != c.Drafting.MstbTek) {
    if (SumCountElems(AOblBufer.CountElems(), MakeElemTypes({ElemText, ElemFramedText, ElemTextBlock})) > 0)
      FEditor.ScaleTexts = TDialogs2D::MsgDlgQuest(TranslateText("Масштабировать высоту текста?"));
    if (const auto& rescale = DraftServices().RescaleTextsInList) {
      TNotDrawGuard quiet;
      TEditorGuard<bool> heights(&TEditorContext::ScaleTextHeights, FEditor.ScaleTexts);
      // Rescaling may use KomPnt[3] as a working point, and the caller needs the fragment's base
      // there.
      const Pnt base = c.KomPnt[3];
      rescale(AOblBufer, false, mm);
      c.KomPnt[3] = base;
    }
    // The answer holds for this load only.
    FEditor.ScaleTexts = false;
  }
  return true;
}

void TExtClipboard::SaveObjects2D(const T2DElemList& Root)
{
  TEditorScope scope(FEditor.Context);
  TOblBufer list(ScratchLayerNumber);
  {
    TNotDrawGuard quiet;
    for (int i = 0; i < Root.Count(); ++i) {
      // One source element may add several to the list. If the list holds 4 and the element adds
      // 3, items 4 to 6 get the colour.
      const int first = list.Count();
      AddT2DElement(list, *Root[i], 1, ColorNotSet);
      // Elements without a colour of their own take their layer's.
      if (Root[i]->Color() == ColorNotSet)
        for (int k = first; k < list.Count(); ++k)
          list.Items(k)->ColorEl = MakePColor(0, true);
    }
  }
  // Set before saving, because the placement written with the fragment is taken from this context.
  FEditor.Context.KomPnt[3] = Pnt{0, 0};
  SaveObjectsFRW(list);
}

void TExtClipboard::LoadObjects2D(T2DElemList& Root)
{
  TEditorScope scope(FEditor.Context);
  TOblBufer list(ScratchLayerNumber);
  if (LoadObjectsFRW(list))
    AppendElemListAboutBase(list, FEditor.Context.KomPnt[3], Root, false);
}

// Pos is stored beside the objects as their reference point, and LoadObjects3D subtracts it again.
// With Pos at x = 100, an object at x = 150 comes back at 50.
void TExtClipboard::SaveObjects3D(TDesigner3D& DS, const TList3D& List, const TVector3d& Pos)
{
  try {
    FClipData = std::make_unique<TMemoryStream>();
    try {
      TXBS3DFile doc(&DS);
      doc.WriteVersion();
      WriteVectorToXBSChild(doc, "Pos", Pos);
      if (const TCamera3D* camera = DS.Camera())
        camera->SaveToXBS(doc.CameraNode(true));
      doc.FurnListNode();
      doc.SaveListGCS(&List, doc.ModelNode());
      doc.SetPassword(FPassword);
      doc.SaveToStream(*FClipData);
    } catch (...) {
      PutClipData(Objects3DClipboardFormat);
      throw;
    }
    PutClipData(Objects3DClipboardFormat);
  } catch (const EClipboardError& e) {
    ShowClipboardError(e);
  }
}

// Appends to List. On a clipboard error the added objects are removed and the earlier ones kept;
// data under another password returns false without a message.
bool TExtClipboard::LoadObjects3D(TDesigner3D& DS, TList3D& List, bool LoadCamera)
{
  // Marks the first new object, both for the shift by Pos and for undoing a failed load.
  const int first = List.Count();
  try {
    GetClipData(Objects3DClipboardFormat);
    std::unique_ptr<TMemoryStream> data = std::move(FClipData);
    TXBS3DFile doc(&DS);
    doc.SetPassword(FPassword);
    // The data may come from any process: whatever its reading raises is the
    // clipboard's error.
    try {
      doc.LoadFromStream(*data);
      // Another program's password: the reader stopped before the first node.
      if (doc.Password() != FPassword)
        return false;
      if (TCamera3D* camera = DS.Camera(); LoadCamera && camera)
        if (TXBSNode* node = doc.CameraNode(false))
          camera->LoadFromXBS(node);
      doc.LoadListGCS(doc.ModelNode(), &List);
    } catch (const Exception& e) {
      // Turns a reading error into the type handled below, so it gets the same clean-up and
      // message as a missing format.
      throw EClipboardError(e.what());
    }
    const TVector3d pos = ReadVectorFromXBSChild(&doc, "Pos");
    for (int i = first; i < List.Count(); ++i)
      List.Items(i)->Translate(-pos);
    return true;
  } catch (const EClipboardError& e) {
    FClipData.reset();
    while (List.Count() > first) {
      // The object is deleted explicitly before its entry is removed; working from the end leaves
      // the indexes of the earlier objects unchanged.
      delete List.Last();
      List.Delete(List.Count() - 1);
    }
    ShowClipboardError(e);
    return false;
  }
}
