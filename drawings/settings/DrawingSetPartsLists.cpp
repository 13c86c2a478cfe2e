/*
 * Turns the objects of a drawing set into specification tables and writes them out. Two lists run
 * through it: A feeds the sheets, text files and workbooks, B the dBase files. Table makers push
 * to both in pairs, so lists of equal length stay aligned index by index. Part tables come from
 * the drawing objects grouped by material, assembly and fitting tables from a walk over the
 * maker's current model. Block-wise runs put a temporary model into the maker, run the same steps
 * and relabel the result. Output follows once the lists are filled, except for the GOST file,
 * which is written during making.
 */
#include "drawings/settings/DrawingSetPartsLists.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/base/NumberTexts.h"
#include "draftcmds/engine/Workbench.h"
#include "drawings/settings/CreateDrawingsParams.h"
#include "drawings/drawers/DrawingCalc.h"
#include "drawings/partslists/PartsListExports.h"
#include "drawings/partslists/PartsListObjects.h"
#include "drawings/partslists/PartsListSheets.h"
#include "drawings/partslists/PartsListTables.h"
#include "drawings/partslists/SaveToXls.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnitureModel.h"
#include "furniture/ImportedMesh.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/ObjectList3D.h"
#include "persistence/Library.h"
#include "persistence/TempFile.h"
#include "services/Localization.h"
#include "settings/MaterialName.h"

#include <cstdio>
#include <filesystem>
#include <functional>

using DrawingRules::TDrawingCalc;

namespace {

// Untranslated, as the parts-list dialog and the GOST writer look for it.
const char* const CaptionPrefix = "Спецификация на";

TCreateDrawingsParams& Params() { return CreateDrawingsParams(); }
TCrDrawingParSpecif& Specif() { return ActiveSet().Specif; }
// On: semi-finished products are read as blocks.
bool DraftBlockSwitch() { return !CreateDrawingsParamsStore().DraftBlockIsAsm(); }
// In this mode the tables of list A take the delivery-list column formats and the separate
// otKromka table is left out.
bool DeliveryMode() { return Params().Mode() == TDrawingMode::dmSpecifProject; }


// Without an article the three labels still go in with empty values, so the header has three lines
// either way.
void AddStandardHeader(TSpecificTable& Table, const TFurnArticle* Article)
{
  Table.AddHeaderLine(TranslateText("Заказ"), Article ? Article->OrderName : std::string());
  Table.AddHeaderLine(TranslateText("Изделие"), Article ? Article->Name() : std::string());
  Table.AddHeaderLine(TranslateText("Артикул изделия"), Article ? Article->Code : std::string());
}

// TableName gets the bare text while the caption line gets the prefix as well; the output
// functions put the prefix in front of TableName themselves where a name needs it.
std::unique_ptr<TSpecificTable> HeadedTable(const std::string& Text, const TFurnArticle* Article)
{
  auto t = std::make_unique<TSpecificTable>(0, 0);
  t->AddCaptionLine(std::string(CaptionPrefix) + " " + Text);
  AddStandardHeader(*t, Article);
  t->TableName = Text;
  return t;
}

// A copy of Table with the column format it goes into the list with.
void PutCopy(TSpecificTableList& List, const TSpecificTable& Table, const TOutInfoFormat* Format)
{
  auto copy = std::make_unique<TSpecificTable>(0, 0);
  copy->Assign(Table);
  // The table holds a pointer, not a copy of the format. The formats passed here are members of
  // the active set's specification options, so those options must outlive the lists, and a format
  // edited before output shows up in tables already made.
  copy->ColumnAdapter = Format;
  List.push_back(std::move(copy));
}

// The GOST file of one MakeSpecifications: every table after the first is appended,
// and the file is written once when its tables are made.
struct TGostFile {
  std::string Name;
  // Also tells whether any table was written: it turns true with the first Write, and
  // MakeSetSpecifications makes GOST sheets only then.
  bool Append = false;
  TSpecifTextFiles Files;
  void Write(TSpecificTable& Table)
  {
    Files.AddSPC(Table, Name, Append);
    Append = true;
  }
};

// Makes up to two tables from L: kind 0 for entries that are not otKromka, kind 1 for those that
// are. L is passed whole both times; the kind is told to the fill functions by the last argument
// or by the choice of FillTableButts. Material is used only when Split is on.
void MakePartTables(TDrawingMaker& Maker, TSpecifObjList& L, bool Split, const std::string& Material,
                    TSpecificTableList& A, TSpecificTableList& B, TGostFile& Gost)
{
  TCrDrawingParSpecif& specif = Specif();
  const TFurnArticle* article = Maker.FurnInfo();
  for (int kind = 0; kind < 2; ++kind) {
    if (kind == 1 && DeliveryMode())
      break;
    // Looks for one entry of this kind, so that no table consisting of captions alone is made.
    // With three panels and no otKromka entry, kind 0 stops at the first panel and kind 1 is
    // skipped. An empty L makes nothing.
    bool any = false;
    for (int i = 0; i < L.Count() && !any; ++i)
      any = (L[i]->ObjType == otKromka) == (kind == 1);
    if (!any)
      continue;
    std::string text;
    // A split table is named after its material, since there may be one per material. An unsplit
    // run has at most one table of each kind, so a general name is enough.
    if (Split) {
      const std::string name = ExtractMaterialName(Material);
      text = kind == 0 ? name : TranslateText("листовые облицовки кромок") + " " + name;
    } else {
      text = TranslateText(kind == 0 ? "панели и профили" : "листовые облицовки");
    }
    // Chosen for list A only. The dBase table below keeps OutInfoFormatPanel in both modes.
    TOutInfoFormat& format = DeliveryMode() ? static_cast<TOutInfoFormat&>(specif.OutInfoFormatPanelDeliveryList)
                                            : static_cast<TOutInfoFormat&>(specif.OutInfoFormatPanel);
    {
      std::unique_ptr<TSpecificTable> t = HeadedTable(text, article);
      if (kind == 0)
        TTableSpecifExport::FillTable(*t, L, ffLDW, format, false);
      else
        TTableSpecifExport::FillTableButts(*t, L);
      PutCopy(A, *t, kind == 0 ? static_cast<const TOutInfoFormat*>(&format) : &specif.OutInfoFormatSpecifButts);
    }
    {
      // Filled anew rather than copied from the first table, because the fill depends on the
      // target format and, in delivery mode, on other columns.
      std::unique_ptr<TSpecificTable> t = HeadedTable(text, article);
      TTableSpecifExport::FillTable(*t, L, ffDBF, specif.OutInfoFormatPanel, kind == 1);
      PutCopy(B, *t,
              kind == 0 ? static_cast<const TOutInfoFormat*>(&specif.OutInfoFormatPanel)
                        : &specif.OutInfoFormatSpecifButts);
    }
    if (Maker.SpecifPass().Has(ffGOST)) {
      std::unique_ptr<TSpecificTable> t = HeadedTable(text, article);
      TTableSpecifExport::FillTable(*t, L, ffGOST, specif.OutInfoFormatGOST, kind == 1);
      Gost.Write(*t);
    }
  }
}

// M owns an entry for each added object, L borrows those entries by material. With splitting, L is
// emptied, sorted and turned into tables once per material; without it, L gathers all materials
// and is turned into tables once at the end. Entries whose material is missing from the maker's
// list or is not marked Specific reach no table.
void MakeMaterialSpecifications(TDrawingMaker& Maker, TDrawingObjects& Objects, TSpecificTableList& A,
                                TSpecificTableList& B, TGostFile& Gost)
{
  TCrDrawingParSpecif& specif = Specif();
  const bool split = Maker.SpecifPass().SplitMaterial;
  TSpecifObjList m(true);
  TSpecifObjList l(false);
  m.PlasticAutoRotate = specif.PlasticAutoRotate;
  m.DraftBlockIsBlock = DraftBlockSwitch();
  for (int i = 0; i < Objects.Count(); ++i) {
    TDrawingObj* d = Objects.Items(i);
    TSpecifObjData data;
    data.Obj = d->Obj();
    data.Count = d->Count();
    TDrilledHoles holes;
    // Drilling is looked up by the original object, although the entry itself refers to Obj(),
    // which can be a copy. An object without drilling leaves data.Holes as it was.
    if (TBodyDrillInfo* info = Maker.HoleDrilling().Bodies().FindBodyInfo(d->OriginalObj())) {
      for (int h = 0; h < info->Holes().Count(); ++h)
        holes.push_back(info->Holes()[h]);
      // The hole list lives for one pass of the loop, so this pointer is good only during the
      // AddObject call below.
      data.Holes = &holes;
    }
    m.AddObject(data);
  }
  m.CountInZakaz(Params().OrderCount());
  // The order of the material list decides the order of the split tables.
  const TMaterials& materials = Maker.Materials().MaterialList();
  for (int k = 0; k < materials.Count(); ++k) {
    const TDrawingMaterial& material = materials.Items(k);
    if (!material.Specific)
      continue;
    if (split)
      l.Clear();
    // Runs from the last entry to the first, so before sorting L holds the entries of a material
    // in reverse order.
    for (int i = m.Count() - 1; i >= 0; --i)
      if (m[i]->Material == material.Name)
        l.Add(std::unique_ptr<TCustomSpecifObj>(m[i]));
    if (split && l.Count() > 0) {
      l.SortList(specif.SortType);
      MakePartTables(Maker, l, true, material.Name, A, B, Gost);
    }
  }
  // Needs no test for an empty L: MakePartTables then finds no entry of either kind.
  if (!split) {
    l.SortList(specif.SortType);
    MakePartTables(Maker, l, false, {}, A, B, Gost);
  }
  // L only refers to M's entries.
  l.Clear();
}

enum class TCollect { Fittings, Assemblies, Meshes };

// Decides where the collector stops descending. A draft block counts as an assembly only when the
// settings do not read it as a block; otherwise the walk goes through it like any other group.
bool IsAssemblyList(const TObject3D* O, bool DraftAsAssembly)
{
  return O->Is<TFurnAsm>() || O->Is<TAsmKit>() || (DraftAsAssembly && O->Is<TDraftBlock>());
}

// Positioned objects go to P, the others to Q; neither list owns what it gets until
// the entries move into the merged list.
struct TAssemblyCollector {
  TSpecifObjList P{false};
  TSpecifObjList Q{false};
  bool DraftAsAssembly = false;
  bool SkipUnselected = false;
  bool Hidden = false;

  // Frees entries that were not handed over, for instance when an exception comes before MoveInto.
  // After MoveInto both lists are empty and nothing is deleted twice.
  ~TAssemblyCollector()
  {
    for (TSpecifObjList* list : {&P, &Q})
      for (int i = 0; i < list->Count(); ++i)
        delete list->Items(i);
  }

  // Selection is tested on the collected object itself, not on the groups above it. ByArtPos
  // records whether the object has a position text and picks the list with it.
  void Add(TObject3D* O)
  {
    if (SkipUnselected && !O->Selected())
      return;
    TSpecifObjData data;
    data.Obj = O;
    data.ByArtPos = !O->ArtPos().empty();
    (data.ByArtPos ? P : Q).AddObject(data);
  }

  // Walks the tree below Root depth first; Root itself is not tested. A null Root or one that is
  // not an object list yields nothing. Repeated calls with other kinds add to the same two lists.
  void Collect(const TObject3D* Root, TCollect Kind)
  {
    const auto* list = dynamic_cast<const T3DObjectList*>(Root);
    if (!list)
      return;
    for (int i = 0; i < list->Count(); ++i) {
      TObject3D* o = (*list)[i];
      // Skipping a hidden group skips its whole content too, even children that are visible
      // themselves.
      if (!o || (!Hidden && !o->Visible()))
        continue;
      const bool asmList = IsAssemblyList(o, DraftAsAssembly);
      switch (Kind) {
      case TCollect::Fittings:
        if (auto* f = dynamic_cast<TFastener*>(o)) {
          // A fastener not meant for the estimate is dropped without looking inside it. Assemblies
          // are not entered either, so fittings within an assembly are not listed on their own
          // beside it.
          if (f->ForEstimate())
            Add(o);
        } else if (!asmList) {
          Collect(o, Kind);
        }
        break;
      case TCollect::Assemblies:
        if (asmList)
          Add(o);
        else
          Collect(o, Kind);
        break;
      case TCollect::Meshes:
        // Meshes inside an assembly are passed over, since the assembly is listed as a whole.
        if (o->Is<TImportedMesh>())
          Add(o);
        else if (!asmList)
          Collect(o, Kind);
        break;
      }
    }
  }

  // All entries into R, P's before Q's; P and Q are left empty.
  void MoveInto(TSpecifObjList& R)
  {
    // R must own its entries, as it takes over the pointers here. Clearing the source lists right
    // after the transfer keeps the destructor from freeing the same entries.
    for (TSpecifObjList* list : {&P, &Q}) {
      for (int i = 0; i < list->Count(); ++i)
        R.Add(std::unique_ptr<TCustomSpecifObj>(list->Items(i)));
      list->Clear();
    }
  }
};

// Empties C into one owning list and makes one table for A and B from it. C has nothing left
// afterwards, which is why the caller builds a new collector for the next table.
void MakeAssemblyTable(TDrawingMaker& Maker, TAssemblyCollector& C, const std::string& Text, TSpecificTableList& A,
                       TSpecificTableList& B, TGostFile& Gost)
{
  TCrDrawingParSpecif& specif = Specif();
  TSpecifObjList r(true);
  r.DraftBlockIsBlock = DraftBlockSwitch();
  // Sorting by position needs the two lists apart: positioned entries come first by position, the
  // rest follow by name. Positions 2 and 1 with unpositioned b and a give 1, 2, a, b. Any other
  // order is applied to the merged list, where the two groups mix.
  if (specif.SortAssemblyType == sstPosit) {
    C.P.SortList(sstPosit);
    C.Q.SortList(sstName);
    C.MoveInto(r);
  } else {
    C.MoveInto(r);
    r.SortList(specif.SortAssemblyType);
  }
  r.CountInZakaz(Params().OrderCount());
  if (r.Count() == 0)
    return;
  TOutInfoFormat& format = DeliveryMode() ? static_cast<TOutInfoFormat&>(specif.OutInfoFormatAssemblyDeliveryList)
                                          : static_cast<TOutInfoFormat&>(specif.OutInfoFormatAssembly);
  std::unique_ptr<TSpecificTable> t = HeadedTable(Text, Maker.FurnInfo());
  TTableSpecifExport::FillTableAssembly(*t, r, format);
  PutCopy(A, *t, &format);
  PutCopy(B, *t, &specif.OutInfoFormatAssembly);
  if (Maker.SpecifPass().Has(ffGOST)) {
    std::unique_ptr<TSpecificTable> g = HeadedTable(Text, Maker.FurnInfo());
    TTableSpecifExport::FillTable(*g, r, ffGOST, specif.OutInfoFormatGOST, false);
    Gost.Write(*g);
  }
}

// Works on the maker's current model, not on the drawing objects, so in a block-wise run it sees
// the block's temporary model. Without a model it makes nothing.
void MakeAssemblySpecifications(TDrawingMaker& Maker, TSpecificTableList& A, TSpecificTableList& B, TGostFile& Gost)
{
  TCrDrawingParSpecif& specif = Specif();
  const TObject3D* model = Maker.Model();
  if (!model)
    return;
  auto collector = [&] {
    auto c = std::make_unique<TAssemblyCollector>();
    c->DraftAsAssembly = !DraftBlockSwitch();
    c->P.DraftBlockIsBlock = c->Q.DraftBlockIsBlock = DraftBlockSwitch();
    // Unselected objects are left out only when the drawings are made for a selection and the
    // specification is not set to cover all objects.
    c->SkipUnselected = Params().MakeForSelected && !specif.SpecificForAllObjects;
    c->Hidden = ActiveSet().AddHiddenObjects;
    return c;
  };
  // The combined table replaces the two separate ones: with this option on, ForAssembly and
  // ForFastener have no effect, which keeps objects from being listed twice.
  if (specif.ForAsmFast) {
    auto c = collector();
    c->Collect(model, TCollect::Fittings);
    c->Collect(model, TCollect::Assemblies);
    c->Collect(model, TCollect::Meshes);
    MakeAssemblyTable(Maker, *c, TranslateText("крепеж, фурнитуру, сборки"), A, B, Gost);
    return;
  }
  if (specif.ForAssembly) {
    auto c = collector();
    // Imported meshes have no option of their own; they go into the table of assemblies.
    c->Collect(model, TCollect::Assemblies);
    c->Collect(model, TCollect::Meshes);
    MakeAssemblyTable(Maker, *c, TranslateText("сборки"), A, B, Gost);
  }
  if (specif.ForFastener) {
    auto c = collector();
    c->Collect(model, TCollect::Fittings);
    MakeAssemblyTable(Maker, *c, TranslateText("крепеж, фурнитуру"), A, B, Gost);
  }
}

// Lists the checked blocks that lie below K at any depth. The single column starts with its title
// in row 0, and each block found adds a row.
void AddHierarchyTable(TDrawingMaker& Maker, TBlockModel& K, TSpecificTableList& A, TSpecificTableList& B)
{
  TCrDrawingParSpecif& specif = Specif();
  TBlockModelList& blocks = Maker.ModelList();
  auto t = std::make_unique<TSpecificTable>(1, 1);
  const std::string caption = K.Caption();
  t->AddCaptionLine(TranslateText("Список слоев и блоков"));
  t->AddHeaderLine(TranslateText("Заказ"), Maker.FurnInfo() ? Maker.FurnInfo()->OrderName : std::string());
  t->AddHeaderLine(TranslateText("Изделие"), caption);
  t->AddHeaderLine(TranslateText("Габариты блока"), K.BlockSize());
  t->BlockName = caption;
  t->TableName = TranslateText("список слоев и блоков");
  t->SetCells(0, 0, TranslateText("Наименование блока"));
  for (int i = 0; i < blocks.Count(); ++i) {
    TBlockModel* b = blocks.Items(i);
    if (!b->Checked())
      continue;
    // Starts at the parent, so K does not list itself. The climb ends at a null parent, so parent
    // links must not form a ring.
    for (TBlockModel* up = b->Parent(); up; up = up->Parent())
      if (up == &K) {
        t->SetRowCount(t->RowCount() + 1);
        t->SetCells(0, t->RowCount() - 1, b->Caption());
      }
  }
  // Only the title row is there: K has no checked block below it and gets no table.
  if (t->RowCount() <= 1)
    return;
  PutCopy(A, *t, &specif.OutInfoFormatHierarchyBlock);
  PutCopy(B, *t, &specif.OutInfoFormatHierarchyBlock);
}

// Clones the block's objects into a temporary model, makes the usual tables from it and then gives
// the new tables the block's header. The declaration order matters: locals are destroyed in
// reverse, so restore clears the objects and returns the previous model to the maker while ds
// still exists.
void BlockSpecifications(TDrawingMaker& Maker, TBlockModel& Block, TSpecificTableList& A, TSpecificTableList& B)
{
  TDesigner3D ds;
  TDrawingObjects objects;
  TModel3D* previous = Maker.Model();
  // The block's model dies with this step: the maker gets its own model back.
  TScopeExit restore([&] {
    objects.Clear();
    Maker.SetModel(previous);
  });
  // A block whose list was freed gives an empty model and thus no part or assembly tables, though
  // its hierarchy table is still possible.
  if (TList3D* list = Block.Model())
    for (int i = 0; i < list->Count(); ++i)
      ds.Model()->Add(list->Items(i)->CloneWithID(&ds));
  ds.Model()->Build();
  Maker.SetModel(ds.Model());
  objects.AddObjects(ds.Model(), DraftBlockSwitch());
  if (Specif().HierarchyBlock)
    AddHierarchyTable(Maker, Block, A, B);
  // Taken after the hierarchy table, which already has its block header; only tables from this
  // index on are relabelled below.
  const size_t from = A.size();
  {
    // Undoes the loop below when the inner scope ends, also on an exception. Panels leave both
    // butt lists before DeleteCopy, the reverse of the order in which they were copied and
    // registered.
    TScopeExit copies([&] {
      for (int i = 0; i < objects.Count(); ++i) {
        TDrawingObj* d = objects.Items(i);
        if (d->Obj()->Is<TFurnPanel>()) {
          Maker.ButtsDrawing().RemoveObj(*d->Obj());
          Maker.ButtsSpecif().RemoveObj(*d->Obj());
        }
        d->DeleteCopy();
      }
    });
    for (int i = 0; i < objects.Count(); ++i) {
      TDrawingObj* d = objects.Items(i);
      d->MakeCopy();
      if (d->Obj()->Is<TFurnPanel>()) {
        Maker.ButtsDrawing().AddObj(*d->Obj());
        Maker.ButtsSpecif().AddObj(*d->Obj());
      }
    }
    MakeSetSpecifications(Maker, objects, A, B);
  }
  const std::string caption = Block.Caption();
  const std::string order = Maker.FurnInfo() ? Maker.FurnInfo()->OrderName : std::string();
  // Relies on A and B having grown in pairs, so that B[i] is the dBase counterpart of A[i]. The
  // article header made earlier gives way to order, block caption and block size, and BlockName is
  // what the output later groups by.
  for (size_t i = from; i < A.size(); ++i)
    for (TSpecificTable* t : {A[i].get(), i < B.size() ? B[i].get() : nullptr}) {
      if (!t)
        continue;
      t->Header.clear();
      t->AddHeaderLine(TranslateText("Заказ"), order);
      t->AddHeaderLine(TranslateText("Изделие"), caption);
      t->AddHeaderLine(TranslateText("Габариты блока"), Block.BlockSize());
      t->BlockName = caption;
    }
}

void OutputSheet(TDrawingMaker& Maker, const std::vector<TSpecificTable*>& Tables, const std::string& Name)
{
  OutputSpecificationSheet(Maker, Tables, Name, Name);
}

// Runs of consecutive tables of one BlockName.
std::vector<std::vector<TSpecificTable*>> GroupByBlock(const TSpecificTableList& A)
{
  // Tables of blocks X, X, Y give the groups {X, X} and {Y}. No group is empty, so callers may use
  // front(). Neighbouring blocks with equal captions end up in one group.
  std::vector<std::vector<TSpecificTable*>> groups;
  for (const auto& t : A) {
    if (groups.empty() || groups.back().front()->BlockName != t->BlockName)
      groups.emplace_back();
    groups.back().push_back(t.get());
  }
  return groups;
}

// The pointers stay owned by List and are valid only while it keeps its tables.
std::vector<TSpecificTable*> Pointers(const TSpecificTableList& List)
{
  std::vector<TSpecificTable*> out;
  for (const auto& t : List)
    out.push_back(t.get());
  return out;
}

void OutputSheets(TDrawingMaker& Maker, const TSpecificTableList& A, bool BlockWise)
{
  const TCrDrawingParSpecif& specif = Specif();
  const std::string prefix = std::string(CaptionPrefix) + " ";
  // One file takes precedence over block-wise output: all tables then share a single sheet,
  // whatever their block.
  if (specif.OutPutLDWinOneFile) {
    OutputSheet(Maker, Pointers(A), TDrawingCalc::FormatSpecifName("000", TranslateText("Спецификации"), Maker.FurnInfo()));
  } else if (!BlockWise) {
    for (const auto& t : A)
      OutputSheet(Maker, {t.get()}, TDrawingCalc::FormatSpecifName("000", prefix + t->TableName, Maker.FurnInfo()));
  } else {
    for (const auto& group : GroupByBlock(A))
      OutputSheet(Maker, group,
                  TDrawingCalc::FormatSpecifName("000", prefix + group.front()->BlockName, Maker.FurnInfo()));
  }
}

// Queues all tables first and writes at the end. The append flag must be false for the first table
// of a file and true for the later ones. Without block-wise output and without the one-file
// option, each table gets a file named after it.
void OutputTexts(TDrawingMaker& Maker, const TSpecificTableList& A, bool BlockWise)
{
  const TCrDrawingParSpecif& specif = Specif();
  ILibrary* lib = Maker.DrawingsLibrary();
  const std::string folder = Maker.TextFolder();
  const std::string prefix = std::string(CaptionPrefix) + " ";
  const std::string oneFile = folder + SpecificationFileName(Maker, TranslateText("Спецификации")) + ".txt";
  TSpecifTextFiles files;
  if (!BlockWise) {
    for (size_t i = 0; i < A.size(); ++i) {
      if (specif.OutPutTXTinOneFile)
        files.AddTXT(*A[i], lib, oneFile, i > 0, {});
      else
        files.AddTXT(*A[i], lib, folder + SpecificationFileName(Maker, prefix + A[i]->TableName) + ".txt", false,
                     {});
    }
    files.Write();
    return;
  }
  bool first = true;
  for (const auto& group : GroupByBlock(A)) {
    const std::string& block = group.front()->BlockName;
    const std::string file =
        specif.OutPutTXTinOneFile ? oneFile : folder + SpecificationFileName(Maker, prefix + block) + ".txt";
    for (size_t i = 0; i < group.size(); ++i) {
      // In one file each block ends with a line that names it.
      const std::string end = specif.OutPutTXTinOneFile && i + 1 == group.size()
                                  ? TranslateText("Конец блока") + " " + block
                                  : std::string();
      // For groups of two tables and one table, a common file gets the flags false, true, true;
      // separate block files get false, true and then false, as the second file starts afresh.
      files.AddTXT(*group[i], lib, file, specif.OutPutTXTinOneFile ? !first : i > 0, end);
      first = false;
    }
  }
  files.Write();
}

void OutputWorkbooks(TDrawingMaker& Maker, const TSpecificTableList& A)
{
  const std::string name = SpecificationFileName(Maker, TranslateText("Спецификации"));
  ILibrary* lib = Maker.DrawingsLibrary();
  // Without a library the library name stays empty, which does no harm:
  // OutputSpecificationWorkbook tests the library pointer before it uses the name.
  OutputSpecificationWorkbook(lib, Pointers(A), name, lib ? lib->ActivePath() + name + ".xlsx" : std::string(),
                              Maker.TextFolder());
}

// Writes one file per table. The type of the column format picks the writer, so a new kind of
// format put into B needs a branch here; a table with no matching format is passed over.
void OutputDbf(TDrawingMaker& Maker, const TSpecificTableList& B)
{
  ILibrary* lib = Maker.DrawingsLibrary();
  const std::string prefix = std::string(CaptionPrefix) + " ";
  for (const auto& t : B) {
    // A table of block "Box" named "сборки" gives "Box Спецификация на сборки"; without a block
    // the text is just "сборки".
    const std::string text = t->BlockName.empty() ? t->TableName : t->BlockName + " " + prefix + t->TableName;
    const std::string file = Maker.TextFolder() + SpecificationFileName(Maker, text) + ".dbf";
    const TOutInfoFormat* f = t->ColumnAdapter;
    if (dynamic_cast<const TOutInfoFormatPanel*>(f) || dynamic_cast<const TOutInfoFormatSpecifButts*>(f) ||
        dynamic_cast<const TOutInfoFormatHierarchyBlock*>(f))
      TTableSpecifExport::SaveToDBF(*t, lib, file, false);
    else if (dynamic_cast<const TOutInfoFormatAssembly*>(f))
      TTableSpecifExport::SaveToDBFAssembly(*t, lib, file, false);
  }
}

} // namespace

// ---- blocks ----

TBlockModel::TBlockModel(std::string AName, TBlockModel* AParent)
    : FModel(std::make_unique<TList3D>()), FName(std::move(AName)), FParent(AParent)
{
}

TBlockModel::~TBlockModel() = default;

std::string TBlockModel::Caption()
{
  // The separator starts empty so that nothing precedes the outermost name, and is set after that
  // name. Names Case and Drawer with the separator "_" give "Case_Drawer". An empty option joins
  // the names directly. A value from SetSeparator is overwritten by this call.
  FSeparator.clear();
  std::vector<const TBlockModel*> chain;
  for (const TBlockModel* b = this; b; b = b->FParent)
    chain.push_back(b);
  std::string caption;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    caption += FSeparator + (*it)->FName;
    if (FSeparator.empty())
      FSeparator = Specif().SeparatorBlocks;
  }
  return caption;
}

// After FreeModel the object is dropped silently, as there is no list to take it.
void TBlockModel::Add(TObject3D* Obj)
{
  if (FModel)
    FModel->Add(Obj);
}

void TBlockModel::Add(const TBlockModel& Block)
{
  if (!FModel || !Block.FModel)
    return;
  for (int i = 0; i < Block.FModel->Count(); ++i)
    FModel->Add(Block.FModel->Items(i));
}

// The copy has a list of its own but refers to the same objects and the same parent; nothing is
// cloned. A freed list stays freed in the copy, so the list made by the constructor has to be
// reset.
std::unique_ptr<TBlockModel> TBlockModel::MakeCopy() const
{
  auto copy = std::make_unique<TBlockModel>(FName, FParent);
  if (!FModel)
    copy->FModel.reset();
  else
    copy->Add(*this);
  copy->FBlockSize = FBlockSize;
  copy->FVisible = FVisible;
  copy->FSeparator = FSeparator;
  return copy;
}

// Keeps the size as finished text with two decimals: 600, 720.5 and 18 give "600.00 x 720.50 x
// 18.00 мм" with a point as decimal sign and the text untranslated.
void TBlockModel::SetBlockSize(double X, double Y, double Z)
{
  char x[64], y[64], z[64];
  std::snprintf(x, sizeof x, "%.2f", X);
  std::snprintf(y, sizeof y, "%.2f", Y);
  std::snprintf(z, sizeof z, "%.2f", Z);
  FBlockSize = TranslateFmt("%s x %s x %s мм", TFormatArgs{std::string(x), std::string(y), std::string(z)});
}

// The returned pointer survives later additions, because the vector moves the unique_ptr and not
// the block. It ends with Clear, as do the parent links that point to the block.
TBlockModel* TBlockModelList::Add(std::unique_ptr<TBlockModel> Block)
{
  FItems.push_back(std::move(Block));
  return FItems.back().get();
}

// The list is created on first use, so callers need no null test.
TBlockModelList& TDrawingMaker::ModelList()
{
  if (!FModelList)
    FModelList = std::make_unique<TBlockModelList>();
  return *FModelList;
}

// ---- the steps ----

void OutputSpecificationWorkbook(ILibrary* Library, const std::vector<TSpecificTable*>& Tables,
                                 const std::string& Name, const std::string& LibraryName, const std::string& Folder)
{
  const TCreateDrawingsParamsSet& set = ActiveSet();
  const bool toLibrary = set.SaveToLibrary && (set.TxtSaveMode == txtsmToLibrary || set.TxtSaveMode == txtsmToAll);
  // A set that does not save into the library goes to disk whatever TxtSaveMode says. With
  // txtsmToAll and library saving on, both branches run and the workbook is built twice.
  const bool toDisk = !set.SaveToLibrary || set.TxtSaveMode == txtsmToDisk || set.TxtSaveMode == txtsmToAll;
  if (toLibrary) {
    TTempFolder temp("kd_spec");
    TSaveToXLS xls(Name, temp.Path());
    for (TSpecificTable* t : Tables)
      xls.Add(*t);
    xls.Write();
    std::error_code ec;
    // The old workbook is deleted only once the new file exists without an error, so a failed
    // write leaves the library as it was. The error_code overload reports a failed file check as
    // false instead of throwing.
    if (Library && !xls.IsError() && std::filesystem::exists(xls.FileName(), ec)) {
      // A set made again into its library replaces its workbook, as its drawings.
      if (Library->FileExists(LibraryName))
        Library->DeleteFile(LibraryName);
      Library->AddFile(xls.FileName(), LibraryName);
    }
  }
  if (toDisk) {
    TSaveToXLS xls(Name, Folder);
    for (TSpecificTable* t : Tables)
      xls.Add(*t);
    xls.Write();
  }
}

TEditorContext& MakerEditorContext(TDrawingMaker& Maker) { return Maker.Workbench().Editor().Context; }

void OutputSpecificationSheet(TDrawingMaker& Maker, const std::vector<TSpecificTable*>& Tables,
                              const std::string& Caption, const std::string& Name)
{
  TEditorScope scope(Maker.Workbench().Editor().Context);
  std::shared_ptr<ISpecificSheet> made = Maker.SheetMaker().NewSheet(Caption);
  // A sheet of another type gets no tables and is neither saved nor shown.
  auto* sheet = dynamic_cast<TSpecificSheet*>(made.get());
  if (!sheet)
    return;
  for (TSpecificTable* source : Tables) {
    auto* t = dynamic_cast<TSpecificTable*>(sheet->NewTable().get());
    if (!t)
      continue;
    t->Assign(*source);
    // Set apart from Assign, as in PutCopy, so that the sheet's table uses the same column format
    // as its source.
    t->ColumnAdapter = source->ColumnAdapter;
  }
  sheet->DrawAction();
  if (ILibrary* lib = Maker.DrawingsLibrary())
    sheet->SaveToLibrary(*lib, ValidFileName(Name, false));
  else
    sheet->CreateWindow(Name);
}

std::string SpecificationFileName(TDrawingMaker& Maker, const std::string& Text)
{
  return ValidFileName(TDrawingCalc::FormatSpecifName("000", Text, Maker.FurnInfo()), false);
}

// Appends to A and B without clearing them, which lets the block-wise run collect several blocks
// in the same lists.
void MakeSetSpecifications(TDrawingMaker& Maker, TDrawingObjects& Objects, TSpecificTableList& A,
                           TSpecificTableList& B)
{
  TCrDrawingParSpecif& specif = Specif();
  // Tables measure their texts in the maker's own drafting context.
  TEditorScope scope(Maker.Workbench().Editor().Context);
  Maker.DoProgress(TranslateText("Создание спецификаций..."), 0);
  Maker.SheetMaker().SetTablesInBlocks(specif.TablesInBlocks);
  Maker.ButtsSpecif().UnCheckAllButts();
  TGostFile gost;
  gost.Name = Maker.TextFolder() + SpecificationFileName(Maker, TranslateText("Спецификации")) + ".spc";
  // The part tables need both objects and at least one material marked for specification. The
  // assembly step below runs regardless, as it reads the model and not Objects.
  if (Objects.Count() > 0 && Maker.Materials().MaterialList().SpecificCount() > 0)
    MakeMaterialSpecifications(Maker, Objects, A, B, gost);
  MakeAssemblySpecifications(Maker, A, B, gost);
  // MakeGostSheets gets just the file name, so the queued tables must be written out before it is
  // called.
  gost.Files.Write();
  if (Maker.SpecifPass().Has(ffGOST) && gost.Append)
    Maker.MakeGostSheets(gost.Name);
  Maker.DoProgress({}, 100);
}

void MakeBlockSpecifications(TDrawingMaker& Maker, TSpecificTableList& A, TSpecificTableList& B)
{
  TEditorScope scope(MakerEditorContext(Maker));
  TBlockModelList& blocks = Maker.ModelList();
  for (int i = 0; i < blocks.Count(); ++i)
    BlockSpecifications(Maker, *blocks.Items(i), A, B);
}

// Must run after the tables are made. Block grouping affects sheets and texts only; the workbook
// takes all of A at once and dBase output writes B table by table. GOST has no branch here because
// its file is written with the tables.
void OutputSpecifications(TDrawingMaker& Maker, TSpecificTableList& A, TSpecificTableList& B)
{
  const TSpecifPass pass = Maker.SpecifPass();
  TEditorScope scope(Maker.Workbench().Editor().Context);
  const bool blockWise = Specif().ModelBlocks();
  if (pass.Has(ffLDW))
    OutputSheets(Maker, A, blockWise);
  if (pass.Has(ffTXT))
    OutputTexts(Maker, A, blockWise);
  if (pass.Has(ffXLS))
    OutputWorkbooks(Maker, A);
  if (pass.Has(ffDBF))
    OutputDbf(Maker, B);
}

void InstallSpecificationSteps(TDrawingSetSteps& Steps)
{
  Steps.MakeSpecifications = MakeSetSpecifications;
  Steps.MakeBlockSpecifications = MakeBlockSpecifications;
  Steps.OutputSpecifications = OutputSpecifications;
}
