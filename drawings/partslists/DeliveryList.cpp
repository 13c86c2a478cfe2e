/*
 * Builds one delivery list for a whole project out of the tables of its models. MakeDeliveryList
 * collects the model files, runs a fresh maker on each through MakeModelDeliveryTables, and lets
 * all runs append to one table list. The number of tables a run added is kept with its model, and
 * SetDeliveryHeaders uses these counts to tell whose table is whose, so the list must stay in
 * model order until then. After that the project's own tables go to the front, and the list is cut
 * into groups and sent to the drawing, workbook and text outputs.
 */
#include "drawings/partslists/DeliveryList.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/base/NumberTexts.h"
#include "drawings/settings/CreateDrawingsParams.h"
#include "drawings/DrawingError.h"
#include "drawings/settings/DrawingSetPartsLists.h"
#include "drawings/maker/ModelFileDocuments.h"
#include "drawings/partslists/PartsListExports.h"
#include "drawings/partslists/PartsListSheets.h"
#include "drawings/partslists/PartsListTables.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnitureModel.h"
#include "kernel3d/Model3D.h"
#include "persistence/Library.h"
#include "projects/ProjectFile.h"
#include "services/Dialogs.h"
#include "services/Localization.h"
#include "settings/MainForm.h"
#include "settings/MvrParams.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <functional>
#include <iomanip>
#include <locale>
#include <set>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TCreateDrawingsParams& Params() { return CreateDrawingsParams(); }
TCrDrawingParSpecif& Specif() { return ActiveSet().Specif; }

// A maker of the list's own, standing in for the process's one while it lives; the one
// in place before is back afterwards, untouched.
struct TFreshMaker {
  explicit TFreshMaker(std::shared_ptr<IMainForm> Host) : Previous(SetDrawingMaker(&Maker))
  {
    Maker.Host = std::move(Host);
  }
  // The previous maker is put back before the members are destroyed, so the process never points
  // at a dead Maker. Instances must therefore end in the reverse order of their creation.
  ~TFreshMaker() { SetDrawingMaker(Previous); }
  TFreshMaker(const TFreshMaker&) = delete;
  TFreshMaker& operator=(const TFreshMaker&) = delete;

  // Must stay declared before Previous: members are built in this order, and the initializer of
  // Previous already installs the address of Maker.
  TDrawingMaker Maker;
  TDrawingMaker* Previous;
};

// The list's one document lent to the maker of one model, which drops it after its run.
class TBorrowedDocument : public IDrawingSetDocument {
public:
  // Holds a reference and owns nothing, so destroying the wrapper leaves the real document open
  // for the next model. The document has to outlive the wrapper.
  explicit TBorrowedDocument(IDrawingSetDocument& Document) : FDocument(Document) {}
  TModel3D* Model() const override { return FDocument.Model(); }
  TFurnArticle* Article() const override { return FDocument.Article(); }
  int32_t UID() const override { return FDocument.UID(); }
  TUndo3D* Undo() const override { return FDocument.Undo(); }
  void SaveToLibraryPath(const std::string& Path) override { FDocument.SaveToLibraryPath(Path); }
  std::string EstimateData() const override { return FDocument.EstimateData(); }
  void SetEstimateData(const std::string& Data) override { FDocument.SetEstimateData(Data); }
  void Repaint() override { FDocument.Repaint(); }
  void Show() override { FDocument.Show(); }

private:
  IDrawingSetDocument& FDocument;
};

std::unique_ptr<IDrawingSetDocument> BorrowedDocument(IDrawingSetDocument& Document)
{
  return std::make_unique<TBorrowedDocument>(Document);
}

// The kind of a table is told by the type of its adapter; without an adapter the cast gives null
// and the answer is false. The project's own tables carry this adapter too.
bool IsPanelDelivery(const TSpecificTable& T)
{
  return dynamic_cast<const TOutInfoFormatPanelDeliveryList*>(T.ColumnAdapter) != nullptr;
}
bool IsAssemblyDelivery(const TSpecificTable& T)
{
  return dynamic_cast<const TOutInfoFormatAssemblyDeliveryList*>(T.ColumnAdapter) != nullptr;
}

// A material name stands only where a run of equal names starts.
void ShowMaterialOnce(TSpecificTable& Table)
{
  if (!Table.ColumnAdapter)
    return;
  const TSpecifTableContent content = SpecifTableContent(Table);
  const std::vector<std::pair<int, int>> kinds = SpecifColumnKinds(content, *Table.ColumnAdapter);
  // At least one row counts as heading, even if the adapter reports none.
  const int first = std::max(1, Table.ColumnAdapter->MaxRowCount());
  for (int c = 0; c < int(kinds.size()) && c < Table.ColCount(); ++c) {
    if (kinds[size_t(c)].first != octMaterial)
      continue;
    // Holds the last name seen in the column, not the last one left standing: A, A, B, A becomes
    // A, blank, B, A. A cell that was blank from the start ends the run, so the name after it is
    // shown again.
    std::string last;
    for (int r = first; r < Table.RowCount(); ++r) {
      const std::string cell = Table.Cells(c, r);
      if (cell == last)
        Table.SetCells(c, r, std::string());
      else
        last = cell;
    }
  }
}

void AddModelLines(TSpecificTable& T, const TTableHeader& M, const std::string& ProjectName,
                   const std::string& ProjectOrder)
{
  T.AddHeaderLine(TranslateText("Заказ"), ProjectOrder);
  T.AddHeaderLine(TranslateText("Проект"), ProjectName);
  T.AddHeaderLine(TranslateText("Изделие"), M.Name);
  T.AddHeaderLine(TranslateText("Обозначение в проекте"), M.Sign);
  T.AddHeaderLine(TranslateText("Количество"), std::to_string(M.Count));
}

// The modification date of a file in the user's short date form; empty without one.
std::string FileDate(const std::string& FileName)
{
  if (FileName.empty())
    return {};
  // The type and the time are both read through one descriptor, so they belong to the same file
  // even if the path is replaced meanwhile. A directory gives an empty date.
  const int fd = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return {};
  struct stat st {};
  const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  ::close(fd);
  if (!ok)
    return {};
  std::tm tm{};
  const std::time_t t = st.st_mtime;
  localtime_r(&t, &tm);
  std::ostringstream out;
  try {
    out.imbue(std::locale(""));
  } catch (const std::runtime_error&) {
    // An unknown locale in the environment: the classic form.
  }
  out << std::put_time(&tm, "%x");
  return out.str();
}

// Adds a table for Node and, by recursion, one for each nested project below it. An item with
// items of its own counts as a nested project, any other as a product, and only direct items are
// counted. When the file list cannot be made, the whole branch is left out.
void AddInformationTables(TSpecificTableList& Tables, TProjectFile& Node, int Depth, const std::string& ProjectName)
{
  if (!Node.CreateListAllFiles(false, {}, false))
    return;
  const TCrDrawingParSpecif& specif = Specif();
  auto t = std::make_unique<TSpecificTable>(2, 4);
  const std::string caption = TranslateText("Информация о проекте");
  t->AddHeaderLine(caption, Node.Sign().empty() ? ProjectName : Node.Sign());
  t->BlockName = t->TableName = caption;
  int files = 0, projects = 0;
  for (int i = 0; i < Node.Count(); ++i)
    (Node.Items(i)->Count() > 0 ? projects : files) += 1;
  t->SetCells(0, 1, TranslateText("Дата создания"));
  t->SetCells(1, 1, FileDate(Node.ProjectName()));
  t->SetCells(0, 2, TranslateText("Количество изделий в проекте"));
  t->SetCells(1, 2, std::to_string(files));
  t->SetCells(0, 3, TranslateText("Количество вложенных проектов"));
  t->SetCells(1, 3, std::to_string(projects));
  t->ColumnAdapter = &specif.OutInfoFormatPanelDeliveryList;
  // Depth serves as the insert position, which puts these tables ahead of the models' ones; the
  // clamp keeps the iterator within the list.
  const size_t at = std::min(Tables.size(), size_t(Depth));
  Tables.insert(Tables.begin() + std::ptrdiff_t(at), t->MakeCopy());
  for (int i = 0; i < Node.Count(); ++i)
    if (Node.Items(i)->Count() > 0)
      AddInformationTables(Tables, *Node.Items(i), Depth + 1, ProjectName);
}

// Appends the tree depth first, a parent directly above its items, with four spaces of indent per
// level: an item at depth 2 starts after 8 spaces. The old row count is the index of the new row,
// so the heading in row 0 stays.
void AddStructureRows(TSpecificTable& T, const TProjectFile& Node, int Depth)
{
  for (int i = 0; i < Node.Count(); ++i) {
    const TProjectFile* item = Node.Items(i);
    const int row = T.RowCount();
    T.SetRowCount(row + 1);
    T.SetCells(0, row, std::string(size_t(4 * Depth), ' ') + item->Name());
    T.SetCells(1, row, std::to_string(item->CountFile()));
    T.SetCells(2, row, item->Sign());
    if (item->Count() > 0)
      AddStructureRows(T, *item, Depth + 1);
  }
}

} // namespace

std::string DeliveryListText(const std::string& ProjectName)
{
  return TranslateText("Комплектовочная ведомость") + "_" +
         (ProjectName.empty() ? TranslateText("Проект без имени") : ProjectName);
}

// Matches tables to models purely by position, so Tables must hold the models' tables in model
// order and nothing in front of them. With counts of 2, 0 and 3, tables 0 and 1 go to the first
// model and 2 to 4 to the third. Tables beyond the sum of the counts keep their headers.
void SetDeliveryHeaders(TSpecificTableList& Tables, const std::vector<TTableHeader>& Models,
                        const std::string& ProjectName, const std::string& ProjectOrder, bool isDrawMaterial)
{
  size_t model = 0;
  int inModel = 0;
  for (auto& t : Tables) {
    while (model < Models.size() && inModel >= Models[model].CountTable) {
      ++model;
      inModel = 0;
    }
    if (model >= Models.size())
      break;
    const TTableHeader& m = Models[model];
    const bool first = inModel == 0;
    ++inModel;
    t->Caption.clear();
    t->Header.clear();
    if (IsPanelDelivery(*t)) {
      if (first)
        AddModelLines(*t, m, ProjectName, ProjectOrder);
      t->AddHeaderLine({}, TranslateText("Панели и профили"));
      if (!isDrawMaterial)
        ShowMaterialOnce(*t);
    } else if (IsAssemblyDelivery(*t)) {
      // A model whose first table is an assembly one, having no panel table before it, gets its
      // lines here.
      if (first)
        AddModelLines(*t, m, ProjectName, ProjectOrder);
      t->AddHeaderLine({}, TranslateText("Крепеж, фурнитура, сборки"));
    }
    // MakeDeliveryList later names the groups, and with them sheets and text files, by this field.
    t->BlockName = m.Name;
  }
}

void AddProjectTables(TSpecificTableList& Tables, TProjectFile& Project, const std::string& ProjectName)
{
  AddInformationTables(Tables, Project, 0, ProjectName);
  // The first letter is a Latin C in the stored caption.
  const std::string caption = TranslateText("Cтруктура проекта");
  auto t = std::make_unique<TSpecificTable>(3, 1);
  t->AddHeaderLine(caption, ProjectName);
  t->BlockName = t->TableName = caption;
  t->SetCells(0, 0, TranslateText("Наименование"));
  t->SetCells(1, 0, TranslateText("Количество"));
  t->SetCells(2, 0, TranslateText("Обозначение"));
  if (Project.CreateListAllFiles(false, {}, false))
    AddStructureRows(*t, Project, 0);
  t->ColumnAdapter = &Specif().OutInfoFormatPanelDeliveryList;
  // Inserted last and at the front, so the structure table ends up before the information tables.
  Tables.insert(Tables.begin(), t->MakeCopy());
}

// Runs the specification step for the maker's current document and appends the resulting tables to
// the caller's list. Returns how many were added, which is 0 when the setup does not go through.
// The scope guards undo the run in reverse order of their declaration: copies first, then progress
// and library, then the host run.
int TDrawingMaker::MakeModelDeliveryTables(TSpecificTableList& Tables)
{
  TRunScope run(*this);
  if (!SetupArtPosAndDrill())
    return 0;
  BeforeMake();
  AskHiddenObjects();
  IMainForm* host = BeginHostRun();
  TEditorScope scope(MakerEditorContext(*this));
  FSavedLibraryName.clear();
  const size_t before = Tables.size();
  TScopeExit closing([&] { EndHostRun(host); });
  FMaterials->SetOnlySelected(false);
  FDrawingObjects->Clear();
  FDrawingObjects->AddObjects(FModel, !CreateDrawingsParamsStore().DraftBlockIsAsm());
  FSheetObj->Child3D_UID = FDocument ? FDocument->UID() : 0;
  FSheetObj->FurnInfo = FArticle;
  // Declared before the library and the progress are opened, so an exception in between still
  // closes what is open. FProgressOpen tells whether there is a progress to close.
  TScopeExit release([&] {
    FCreatingProgress = nullptr;
    if (FProgressOpen)
      WindowSide()->CloseProgress();
    FProgressOpen = false;
    FDrawingsLibrary.reset();
  });
  if (ActiveSet().SaveToLibrary) {
    OpenDrawingsLibrary();
    if (FDrawingsLibrary) {
      FCreatingProgress =
          UI().OpenProgress(TranslateText("Процесс выполнения"), TranslateText("Сохранение чертежей в библиотеку"));
      FProgressOpen = true;
    }
  }
  {
    // Set up before the loop that makes the copies, so that a throw halfway is undone as well.
    // Panels leave FButtsSpecif before their copies go, the reverse of how they were entered.
    TScopeExit copies([&] {
      for (int i = 0; i < FDrawingObjects->Count(); ++i) {
        TDrawingObj* d = FDrawingObjects->Items(i);
        if (d->Obj()->Is<TFurnPanel>())
          FButtsSpecif->RemoveObj(*d->Obj());
        d->DeleteCopy();
      }
    });
    for (int i = 0; i < FDrawingObjects->Count(); ++i) {
      TDrawingObj* d = FDrawingObjects->Items(i);
      d->MakeCopy();
      if (d->Obj()->Is<TFurnPanel>())
        FButtsSpecif->AddObj(*d->Obj());
    }
    TSpecificTableList a, b;
    // The step is an installed callback; without it the model simply yields no tables. Of the two
    // lists it fills, the delivery list takes the first.
    if (Steps.MakeSpecifications)
      Steps.MakeSpecifications(*this, *FDrawingObjects, a, b);
    for (const auto& t : a)
      Tables.push_back(t->MakeCopy());
  }
  // Has to come before the function ends, as the release guard drops the library.
  SaveLibrary();
  return int(Tables.size() - before);
}

void TDrawingMaker::MakeDeliveryList(const std::string& ProjectName, const std::string& ProjectOrder,
                                     TProjectFile& ProjectFile, bool isDrawMaterial, bool isFormStructureProject)
{
  TCreateDrawingsParams& params = Params();
  // Set ahead of the model runs, since each of them reads this setting when it collects its
  // drawing objects.
  CreateDrawingsParamsStore().SetDraftBlockIsAsm(!Specif().DraftBlockIsBlock);
  // The process's maker is the caller's, with what the program installed on it (its
  // settings dialog): the list runs makers of its own and only borrows the host.
  const std::shared_ptr<IMainForm> host = DrawingMaker().Host;
  const std::string project = ProjectName.empty() ? TranslateText("Проект без имени") : ProjectName;
  const std::string listText = DeliveryListText(ProjectName);

  std::vector<TTableHeader> models;
  if (ProjectFile.CreateListAllFiles(false, "/", true)) {
    ProjectFile.FirstFile();
    while (!ProjectFile.EofFiles()) {
      if (TProjectFile* f = ProjectFile.CurrentFile()) {
        // Filled in two stages: path, sign and count here, the article's name and the number of
        // tables after the model's run.
        TTableHeader h;
        h.Path = f->FullName();
        h.Sign = f->Sign();
        h.Count = f->CountFile();
        models.push_back(h);
      }
      ProjectFile.NextFile();
    }
  }

  TSpecificTableList tables;
  if (!models.empty()) {
    // One document, made by the window side, reads every model in turn.
    std::unique_ptr<IModelFileDocument> document = NewModelFileDocument();
    for (TTableHeader& m : models) {
      params.CountInZakaz = m.Count;
      std::string error;
      if (!document->OpenFile(m.Path, error)) {
        TDialogs::MsgBox(TranslateFmt("Не удалось открыть модель \"%s\": %s", TFormatArgs{m.Path, error}));
        // A model that cannot be opened is reported and adds no tables; the others still go
        // through.
        continue;
      }
      // Nothing of one model's run reaches the next.
      TFreshMaker made(host);
      made.Maker.SetDocument(BorrowedDocument(*document));
      // Declared after the maker, so the borrowed document is dropped while the maker is still
      // alive.
      TScopeExit detach([&made] { made.Maker.SetDocument(nullptr); });
      m.CountTable = made.Maker.MakeModelDeliveryTables(tables);
      // Read now because the next OpenFile puts another model in the same document.
      m.Name = document->Article() ? document->Article()->Name() : std::string();
    }
  }

  // The outputs are made by a fresh maker that holds the project's library.
  TFreshMaker fresh(host);
  TDrawingMaker& maker = fresh.Maker;
  TEditorScope scope(MakerEditorContext(maker));
  // Must precede AddProjectTables, which inserts at the front and would shift the positions the
  // headers are matched by.
  SetDeliveryHeaders(tables, models, project, ProjectOrder, isDrawMaterial);
  if (isFormStructureProject)
    AddProjectTables(tables, ProjectFile, project);
  TCrDrawingParSpecif& specif = Specif();
  if (params.ProjectDrawings && !params.LibPath.empty()) {
    std::error_code ec;
    maker.FDrawingsLibrary = std::filesystem::exists(params.LibPath, ec)
                                 ? GetLibManager().OpenLibrary(params.LibPath, false)
                                 : GetLibManager().CreateLibrary(params.LibPath);
    maker.FDrawingsLibrary->SetActivePath(params.ActivePath);
  }
  TScopeExit release([&maker] { maker.FDrawingsLibrary.reset(); });
  // A borrowed pointer, null unless project drawings are wanted and a library path is set; the
  // outputs below are handed it either way.
  ILibrary* lib = maker.FDrawingsLibrary.get();

  // Groups: each starts at a part table of the delivery format.
  std::vector<std::vector<TSpecificTable*>> groups;
  // With P for a table of the panel format and A for another, P A P P A gives the groups P A, P
  // and P A. The first table opens a group whatever its kind, so no group is ever empty and
  // front() is valid.
  for (size_t i = 0; i < tables.size(); ++i) {
    if (groups.empty() || IsPanelDelivery(*tables[i]))
      groups.emplace_back();
    groups.back().push_back(tables[i].get());
  }
  // A group is named after the model its tables came from (the project's own tables
  // carry their table name there), so that a model without tables does not shift the
  // names of the groups after it.
  auto groupName = [&](int i) -> std::string { return groups[size_t(i)].front()->BlockName; };

  // Names of files join texts from the project and its models: each part is made a
  // valid file name so that nothing lands outside the text folder.
  const std::string folder = SettingsTextFolder();
  const std::string fileText = ValidFileName(listText, false);
  auto sheet = [&](const std::vector<TSpecificTable*>& Tables, const std::string& Name) {
    OutputSpecificationSheet(maker, Tables, listText, Name);
  };
  // Declared after the library's release, so that it goes first: files still gathered
  // when an exception leaves are written while the library is open.
  TSpecifTextFiles texts;
  // Text files already begun. If two groups are both named X, the first starts the file with a
  // false flag at k = 0, and the second finds the name here and passes true for all its tables.
  std::set<std::string> written;
  for (int i = 0; i < int(groups.size()); ++i) {
    const std::string name = groupName(i);
    if (specif.HasFormat(ffLDW) && !specif.OutPutLDWinOneFile)
      sheet(groups[size_t(i)], name);
    if (specif.HasFormat(ffTXT) && !specif.OutPutTXTinOneFile) {
      // Groups of one name (the information tables of nested projects, two models of
      // one product) share their file rather than write over each other.
      const std::string file = folder + fileText + "_" + ValidFileName(name, false) + ".txt";
      for (size_t k = 0; k < groups[size_t(i)].size(); ++k)
        texts.AddTXT(*groups[size_t(i)][k], lib, file, k > 0 || written.count(file) > 0, {});
      written.insert(file);
    }
  }
  std::vector<TSpecificTable*> all;
  for (const auto& t : tables)
    all.push_back(t.get());
  if (specif.HasFormat(ffLDW) && specif.OutPutLDWinOneFile)
    sheet(all, listText);
  if (specif.HasFormat(ffXLS))
    OutputSpecificationWorkbook(lib, all, fileText, params.ActivePath + fileText + ".xlsx", folder);
  if (specif.HasFormat(ffTXT) && specif.OutPutTXTinOneFile)
    for (size_t k = 0; k < all.size(); ++k)
      texts.AddTXT(*all[k], lib, folder + fileText + ".txt", k > 0, {});
  // The gathered texts go out before the library is saved, since AddTXT was given the library as
  // well.
  texts.Write();
  if (params.ProjectDrawings && lib)
    lib->Save();
}
