/*
 * Lays filled tables out on one drawing buffer and passes the result to a window, a library or the
 * host's printing. A TSheetList makes the sheets and gives each its settings, and a sheet makes
 * its own tables, which have to be filled before the sheet is drawn. BuildDrawing draws each table
 * into that table's buffer, shifts it into place and passes it on to the sheet's current buffer.
 * IsEmpty looks at this buffer and not at the table list, so showing or saving does nothing while
 * the buffer has no elements.
 */
#include "drawings/partslists/PartsListSheets.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"
#include "persistence/TempFile.h"
#include "platform/Exception.h"
#include "services/Dialogs.h"
#include "services/Localization.h"
#include "settings/FileDialogKinds.h"
#include "settings/MainForm.h"
#include "settings/MvrParams.h"

#include <filesystem>
#include <stdexcept>

namespace {

constexpr const char* SheetFileName = "SpecificSheet";

// The temporary folder of the settings, or a failure to report.
std::string SettingsTempFolder()
{
  TMvrParams* params = MvrParams();
  return params ? params->Paths().WinTempDir() : std::string();
}

} // namespace

TSpecificSheet::TSpecificSheet(TDrawingObj* DrawingObj, TEditorContext& Editor, TDraftModel& Model)
    : TCustomDrawing(DrawingObj, Editor, Model)
{
}

void TSpecificSheet::SetTablesInBlocks(bool Value)
{
  FTablesInBlocks = Value;
  for (const auto& t : FItems)
    t->SetTablesInBlocks(Value);
}

// Only the pointer is kept, here and in each table, so the format must outlive them.
void TSpecificSheet::SetColumnAdapter(const TOutInfoFormat* Value)
{
  FColumnAdapter = Value;
  for (int i = 0; i < CountTables(); ++i)
    GetItem(i).ColumnAdapter = Value;
}

// The at call throws std::out_of_range for a bad Index before erase, which has undefined behaviour
// on such an iterator.
void TSpecificSheet::DeleteTable(int Index)
{
  (void)FItems.at(size_t(Index));
  FItems.erase(FItems.begin() + std::ptrdiff_t(Index));
}

std::shared_ptr<ISpecificTable> TSpecificSheet::NewTable()
{
  TEditorScope scope(EditorContext());
  auto t = std::make_shared<TSpecificTable>(0, 0);
  // A new table starts with the sheet's present settings; later changes reach it through the two
  // setters.
  t->TablesInBlocks = FTablesInBlocks;
  t->ColumnAdapter = FColumnAdapter;
  FItems.push_back(t);
  return t;
}

TSpecificTable& TSpecificSheet::GetItem(int Index) const
{
  auto* t = dynamic_cast<TSpecificTable*>(FItems.at(size_t(Index)).get());
  if (!t)
    throw Exception("");
  return *t;
}

bool TSpecificSheet::IsEmpty() const
{
  TOblBufer* b = OblOkn().TekBufer();
  return !b || b->Count() == 0;
}

void TSpecificSheet::BuildDrawing()
{
  TOblBufer* sheet = OblOkn().TekBufer();
  if (!sheet)
    return;
  sheet->AllClear();
  OblOkn().SetNewMstb(Scalling);
  EditorContext().Drafting.MstbTek = Scalling;
  // The cursor marks where the last table ended. With an offset of 20, two stacked tables 50 high
  // get their tops at -20 and -90; two side by side and 100 wide get their left edges at 20 and
  // 140.
  T2DPoint cursor{0, 0};
  for (int i = 0; i < CountTables(); ++i) {
    TSpecificTable& t = GetItem(i);
    // Clearing the table's own buffer first keeps a second build from doubling its elements.
    t.DrBufer().AllClear();
    t.Draw();
    const TBoundRect2P r = t.Gabarits();
    const double left = std::min(r.BottomLeft.x, r.TopRight.x);
    const double top = std::max(r.BottomLeft.y, r.TopRight.y);
    if (HorizOrientation) {
      t.DrBufer().MoveElements(cursor.x - left + TablesOffset, cursor.y - top, false);
      cursor.x += r.Width() + TablesOffset;
    } else {
      t.DrBufer().MoveElements(cursor.x - left, cursor.y - top - TablesOffset, false);
      cursor.y -= r.Height() + TablesOffset;
    }
    t.DrawTo(*sheet);
  }
  if (sheet->Count() == 0)
    return;
  Pnt p1{}, p2{};
  sheet->Gabarit(p1, p2);
  // Gabarit answers paper lengths; the move takes them back to the sheet's units.
  sheet->MoveElements(Pnt{-p1.xp, -p1.yp}, true);
}

void TSpecificSheet::SaveToLibrary(ILibrary& ALibrary, const std::string& AName)
{
  if (IsEmpty())
    return;
  TCustomDrawing::SaveToLibrary(ALibrary, AName);
}

void TSpecificSheet::CreateWindow(const std::string& Name)
{
  if (IsEmpty() || !WindowMaker)
    return;
  WindowMaker(*this, Name);
}

void TSpecificSheet::DrawSheet()
{
  // This runs first because CreateWindow makes no window while the buffer is empty.
  DrawAction();
  CreateWindow(Caption);
}

void TSpecificSheet::Print()
{
  DrawAction();
  std::string file;
  std::string reason;
  const std::string folder = SettingsTempFolder();
  if (folder.empty()) {
    reason = TranslateText("Временная папка не найдена.");
  } else {
    try {
      TTempFile temp(SheetFileName, folder);
      temp.Close();
      SaveToFile(temp.Path());
      // The print program reads the file after this call has returned.
      file = temp.Release();
    } catch (const std::exception& e) {
      reason = e.what();
    }
  }
  // An empty name stands for both a missing folder and a failed save; reason tells the user which
  // it was.
  if (file.empty()) {
    TDialogs::ErrBox(TranslateFmt("Ошибка создания временного файла: %s.", reason) + "\n\r" +
                     TranslateText("Сохраните файл в другую папку"));
    std::string name = std::string(SheetFileName) + ".ldw";
    if (!SaveFileDialog(SLDW, name))
      return;
    try {
      SaveToFile(name);
    } catch (const std::exception& e) {
      TDialogs::ErrBox(e.what());
      return;
    }
    file = name;
  }
  std::error_code ec;
  if (!std::filesystem::exists(file, ec))
    return;
  if (const std::shared_ptr<IMainForm> host = MainFormInterface())
    host->PrintSheetFile(file);
}

// ---- TSheetList

std::shared_ptr<ISpecificSheet> TSheetList::NewSheet(const std::string& Caption)
{
  // The settings are copied at this moment, so changing the list's block flag or WindowMaker later
  // does not reach sheets already made.
  auto s = std::make_shared<TSpecificSheet>(FDrawingObj, FEditor, FModel);
  s->Caption = Caption;
  s->SetTablesInBlocks(FTablesInBlocks);
  s->WindowMaker = WindowMaker;
  FItems.push_back(s);
  return s;
}

TSpecificSheet& TSheetList::GetItem(int Index) const
{
  auto* s = dynamic_cast<TSpecificSheet*>(FItems.at(size_t(Index)).get());
  if (!s)
    throw Exception("");
  return *s;
}
