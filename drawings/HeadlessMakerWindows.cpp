/*
 * Stands in for drawing windows with records in memory, each holding a caption, a document and an
 * info block. NewWindow hands a record out as an opaque handle, which the other calls cast back to
 * reach the record. Writing to a file or to a library makes the window's document the editor's
 * current one, OknTek, and puts the former one back even when the write throws. Records are not
 * removed before the destructor, so handles stay valid until then.
 */
#include "drawings/HeadlessMakerWindows.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/base/NumberTexts.h"
#include "draft2d/editor/Editor2D.h"
#include "draft2d/files/RWFiles.h"
#include "draft2d/model/OblOkn.h"
#include "persistence/Library.h"
#include "persistence/MvrStream.h"
#include "persistence/Stream.h"
#include "persistence/XBSDoc.h"

// The sheets' version, as drawings write them.
constexpr int SheetVersion = 100;

struct THeadlessMakerWindows::TWindow {
  std::string Caption;
  std::unique_ptr<TOblOkn> Document;
  TXBSDoc Info{"DrawingInfo"};
};

THeadlessMakerWindows::THeadlessMakerWindows(T2DEditor& Editor) : FEditor(Editor) {}

THeadlessMakerWindows::~THeadlessMakerWindows()
{
  // The documents are emptied while the editor scope is open; FWindows itself is destroyed only
  // after the body. The editor must therefore outlive this object.
  TEditorScope scope(FEditor.Context);
  for (auto& w : FWindows)
    w->Document->AllClear();
}

// The opaque window handles the maker sees are the windows kept here.
THeadlessMakerWindows::TWindow& THeadlessMakerWindows::Of(TCustomChild& W) { return *reinterpret_cast<TWindow*>(&W); }

void THeadlessMakerWindows::WriteSheets(const std::filesystem::path& Folder)
{
  TEditorScope scope(FEditor.Context);
  TOblOkn* const saved = FEditor.Model.OknTek;
  for (auto& w : FWindows) {
    FEditor.Model.OknTek = w->Document.get();
    try {
      // The file name comes from the caption alone, so captions must still differ after
      // ValidFileName for each window to have its own file.
      TRWFiles::WriteOblToFile(FEditor.Context, *w->Document,
                               (Folder / (ValidFileName(w->Caption, false) + ".ldw")).string(), SheetVersion, true);
    } catch (...) {
      FEditor.Model.OknTek = saved;
      throw;
    }
  }
  FEditor.Model.OknTek = saved;
}

void THeadlessMakerWindows::SaveWindowToLibrary(TCustomChild& W, ILibrary& Library, const std::string& Name)
{
  TEditorScope scope(FEditor.Context);
  TOblOkn* const saved = FEditor.Model.OknTek;
  TMemoryStream stream;
  FEditor.Model.OknTek = Of(W).Document.get();
  try {
    // The writer ends with this block, before the stream is rewound and read.
    TMvrStreamWrapper writer(&stream);
    TRWFiles::WriteOblToStream(FEditor.Context, *Of(W).Document, writer, SheetVersion, true);
  } catch (...) {
    FEditor.Model.OknTek = saved;
    throw;
  }
  FEditor.Model.OknTek = saved;
  // The old entry goes only after the write has succeeded; a write that throws leaves the library
  // untouched.
  if (Library.FileExists(Name))
    Library.DeleteFile(Name);
  stream.SetPosition(0);
  Library.AddFromStream(Name, stream);
}

bool THeadlessMakerWindows::ComparePanels(THoleDrilling& Drilling, TModel3D&, TUndo3D*)
{
  Drilling.DrillHoles();
  return true;
}

// -1 means the info block holds no ObjUID.
int32_t THeadlessMakerWindows::WindowObjectID(TCustomChild& W) { return Of(W).Info.ReadInteger("ObjUID", -1); }

int32_t THeadlessMakerWindows::WindowDrawingType(TCustomChild& W)
{
  return Of(W).Info.ReadInteger("DrawingObjType", 0);
}

TXBSDoc& THeadlessMakerWindows::WindowDrawingInfo(TCustomChild& W) { return Of(W).Info; }

std::string THeadlessMakerWindows::WindowCaption(TCustomChild& W) { return Of(W).Caption; }

void THeadlessMakerWindows::SetWindowCaption(TCustomChild& W, const std::string& Caption) { Of(W).Caption = Caption; }

TCustomChild* THeadlessMakerWindows::NewWindow(const std::string& Caption)
{
  TEditorScope scope(FEditor.Context);
  auto w = std::make_unique<TWindow>();
  w->Caption = Caption;
  w->Document = std::make_unique<TOblOkn>("", 1.0);
  FWindows.push_back(std::move(w));
  // The handle is the address of the heap record, not of the vector's slot, so adding windows does
  // not move it. It is no real TCustomChild and must only be passed back here.
  return reinterpret_cast<TCustomChild*>(FWindows.back().get());
}

TOblOkn& THeadlessMakerWindows::WindowDocument(TCustomChild& W) { return *Of(W).Document; }

TEditorContext& THeadlessMakerWindows::WindowEditor(TCustomChild&) { return FEditor.Context; }

TXBSDoc& THeadlessMakerWindows::DrawingInfo(TCustomChild& W) { return Of(W).Info; }
