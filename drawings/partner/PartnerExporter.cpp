// The order document of a model for the partner's system and the asking of the
// estimate library about each of its items.
#include "drawings/partner/PartnerExchange.h"
#include "drawings/partner/PartnerWorkbook.h"

#include "drawings/settings/CreateDrawingsParams.h"
#include "drawings/drawers/DrawingCalc.h"
#include "drawings/DrawingError.h"
#include "drawings/sheets/DrawingObjects.h"
#include "drawings/drawers/DrawingSizes.h"
#include "drawings/partslists/PartsListObjects.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnitureModel.h"
#include "furniture/HoleBodies.h"
#include "furniture/Holes.h"
#include "furniture/ImportedMesh.h"
#include "furniture/ModelFile.h"
#include "kernel3d/CSG.h"
#include "kernel3d/Construction3D.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/Layer3D.h"
#include "kernel3d/LightSource.h"
#include "kernel3d/List3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/ObjectClone3D.h"
#include "kernel3d/Pyramid.h"
#include "kernel3d/Trajectory.h"
#include "kernel3d/Trajectory2D.h"
#include "persistence/Library.h"
#include "persistence/ReplaceFile.h"
#include "persistence/Stream.h"
#include "persistence/XBSNode.h"
#include "services/Localization.h"
#include "services/MessageList.h"
#include "settings/MakerLibraries.h"
#include "settings/MaterialName.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>

namespace {

// dynamic_cast of a null pointer is null, so a null Obj is of no kind rather than an error.
template <class T>
bool Is(const TObject3D* Obj)
{
  return dynamic_cast<const T*>(Obj) != nullptr;
}

// The kind name of an object for the partner; empty for kinds it does not know.
std::string ObjectTypeName(const TObject3D* O)
{
  // The first match wins, so a class must be tested above its own bases. The words are also
  // compared as text later: WriteContainer writes box sizes for "Блок" and "Полуфабрикат",
  // WriteObject for "Сборка" and "Полуфабрикат", so changing a word changes more than a label.
  if (Is<TModel3D>(O))
    return "Модель";
  if (Is<TModelLimits>(O))
    return "Габаритная рамка";
  if (Is<TLayer3D>(O))
    return "Слой";
  // A kit is an assembly too: its own name is asked first.
  if (Is<TAsmKit>(O))
    return "Комплект сборок";
  if (Is<TFurnAsm>(O))
    return "Сборка";
  if (Is<TDraftBlock>(O))
    return "Полуфабрикат";
  if (const auto* b = dynamic_cast<const TFurnBlock*>(O))
    return b->IsFastener() ? "Составная фурнитура" : "Блок";
  if (Is<TFurnPanel>(O))
    return "Панель";
  if (Is<TExtrusionBody>(O))
    return "Профиль";
  if (Is<T2DRotationBody>(O))
    return "Тело вращения";
  if (Is<T2DTrajectoryBody>(O))
    return "Контур по траектории";
  if (Is<TCSGOperation>(O))
    return "Операции с телами";
  // Called without a list, FillElements only answers whether the fitting has elements. WriteParts
  // and WriteAssemblies ask the same question to decide which of them writes it.
  if (const auto* f = dynamic_cast<const TFastener*>(O))
    return f->FillElements(nullptr) ? "Составная фурнитура" : "Фурнитура";
  if (Is<TAuxLine3D>(O))
    return "Вспомогательная линия";
  if (Is<TFastenerHole>(O))
    return "Отверстие";
  if (Is<T3DObjectClone>(O))
    return "Копия объекта";
  if (Is<TSphere3D>(O))
    return "Сфера";
  if (Is<TPyramid3D>(O))
    return "Пирамида";
  if (Is<TImportedMesh>(O))
    return "Импортированный 3D объект";
  if (Is<TPlane3DObject>(O))
    return "Вспомогательный элемент";
  if (Is<TLightSource>(O))
    return "Источник света";
  return {};
}

// Indexed by the number of the block's VirdoType, so the order must follow that enumeration.
// WriteVirdoType writes nothing for a number outside the table.
const char* const VirdoTypeNames[] = {"Нет",
                                      "По умолчанию",
                                      "Дверь левая",
                                      "Дверь правая",
                                      "Дверь откидная",
                                      "Дверь подъемная",
                                      "Дверь купе левая",
                                      "Дверь купе правая",
                                      "Ящик",
                                      "Опора",
                                      "Ручка",
                                      "Фасад"};

// Appends even when Node has a child of that name already. For a node that may have been written
// before, such as the product's, SetText is the one to use.
pugi::xml_node AddText(pugi::xml_node Node, const char* Name, const std::string& Value)
{
  pugi::xml_node child = Node.append_child(Name);
  child.text().set(Value.c_str());
  return child;
}

// Writes or replaces the child's text.
void SetText(pugi::xml_node Node, const char* Name, const std::string& Value)
{
  pugi::xml_node child = Node.child(Name);
  if (!child)
    child = Node.append_child(Name);
  child.text().set(Value.c_str());
}

void WriteUserProperties(TObject3D* O, pugi::xml_node Node)
{
  const int n = O->GetUserPropCount();
  // No properties, no list element: WriteObject takes the element's presence as the sign that they
  // are written already.
  if (n <= 0)
    return;
  pugi::xml_node list = Node.append_child("ПользовательскиеСвойства");
  for (int i = 0; i < n; ++i) {
    pugi::xml_node p = list.append_child("Свойство");
    AddText(p, "Имя", O->GetUserPropertyName(i));
    AddText(p, "Значение", O->GetUserProperty(TVariant(i)).AsString());
  }
}

void WriteVirdoType(const TObject3D* O, pugi::xml_node Node)
{
  const auto* block = dynamic_cast<const TAnimBlock3D*>(O);
  if (!block)
    return;
  const int type = static_cast<int>(block->VirdoType());
  if (type >= 0 && type < static_cast<int>(std::size(VirdoTypeNames)))
    AddText(Node, "ТипДляВирдо", VirdoTypeNames[type]);
}

void WriteSizes(TObject3D* O, pugi::xml_node Node)
{
  // The extents of the object's box: x from -300 to 300 gives a width of 600.
  const TVector3d size = O->GetGabMax() - O->GetGabMin();
  AddText(Node, "Ширина", PSFloatText(size.x));
  AddText(Node, "Высота", PSFloatText(size.y));
  AddText(Node, "Глубина", PSFloatText(size.z));
}

void WriteMaterialParts(const std::string& Material, pugi::xml_node Node)
{
  AddText(Node, "Наименование", ExtractMaterialName(Material));
  const std::string code = ExtractMaterialArticle(Material);
  // Written even when empty, whereas WriteContainer leaves out an empty code.
  AddText(Node, "Код", code);
}

const char* TextureName(TFurnTextureOrientation T)
{
  switch (T) {
  case ftoNone:
    return "Не задана";
  case ftoHorizontal:
    return "Горизонтальная";
  case ftoVertical:
    return "Вертикальная";
  default:
    // Callers test for null and then leave the texture element out.
    return nullptr;
  }
}

void WriteBands(const TSpecifButtList& Bands, const char* Name, double PanelThickness, pugi::xml_node Node)
{
  // The list element appears even for a side without bands.
  pugi::xml_node list = Node.append_child(Name);
  for (int i = 0; i < Bands.Count(); ++i) {
    const TSpecifButt* b = Bands.Items(i);
    if (!b)
      continue;
    pugi::xml_node band = list.append_child("Кромка");
    WriteMaterialParts(b->Material, band);
    // The overhang counts at both ends: a band of 600 with an overhang of 20 is written as 640.
    AddText(band, "Длина", PSNumberText(b->Length + 2 * b->Overhung));
    // A sheet band is as wide as the panel is thick. For the others -1 is no real width and goes
    // out as 0.
    const double width = b->ButtType == fbtSheet ? PanelThickness : (b->Width == -1 ? 0.0 : b->Width);
    AddText(band, "Ширина", PSNumberText(width));
    AddText(band, "Толщина", PSNumberText(b->Thickness));
    AddText(band, "Обозначение", b->Sign);
  }
}

void WriteSizesOfEntry(const TSpecifObject3D& S, pugi::xml_node Node)
{
  AddText(Node, "Длина", PSNumberText(S.GabRaspilWidth));
  AddText(Node, "Ширина", PSNumberText(S.GabRaspilHeight));
  AddText(Node, "Длина_детали_без_облицовки", PSNumberText(S.GabDetailNotKromkaWidth));
  AddText(Node, "Ширина_детали_без_облицовки", PSNumberText(S.GabDetailNotKromkaHeight));
  AddText(Node, "Длина_готовой_детали", PSNumberText(S.GabDetailWidth));
  AddText(Node, "Ширина_готовой_детали", PSNumberText(S.GabDetailHeight));
}

// The entries of a parts list with the drawing object each was first made from.
struct TPartEntries {
  TSpecifObjList List;
  std::map<const TCustomSpecifObj*, TDrawingObj*> First;

  // emplace never replaces, so when AddObject returns an entry that is in the map already, First
  // keeps the object it was first made from. The map holds bare pointers, so D must stay alive
  // until the entries have been written.
  void Add(TDrawingObj& D, int Count, bool ByArtPos)
  {
    TSpecifObjData data;
    data.Obj = D.Obj();
    data.Count = Count;
    data.ByArtPos = ByArtPos;
    const int before = List.Count();
    if (TCustomSpecifObj* entry = List.AddObject(data))
      First.emplace(entry, &D);
    // The elements a fitting lists are entries of their own, asked through the fitting;
    // facings and sheet bands go with their panel's element instead.
    for (int i = before; i < List.Count(); ++i)
      if (dynamic_cast<TSpecifFastener*>(List[i]))
        First.emplace(List[i], &D);
  }
};

// WriteParts and WriteCladdings call this on a list that is still empty, so that everything added
// is handled under these modes. WriteAssemblies leaves them out on purpose of its merging rule.
void PartnerMode(TSpecifObjList& List)
{
  List.ModeForPartnerSoft = true;
  List.SaveButtsForPartnerSoft = true;
  List.DraftBlockIsBlock = false;
  if (const TCreateDrawingsParams* p = CreateDrawingsParamsStore().Current())
    if (const TCreateDrawingsParamsSet* set = const_cast<TCreateDrawingsParams*>(p)->ActiveSet())
      List.PlasticAutoRotate = set->Specif.PlasticAutoRotate;
}


} // namespace

TPSExporter::TPSExporter() = default;

TPSExporter::~TPSExporter()
{
  CloseEstimate();
}

int TPSExporter::OrderCount() const
{
  const TCreateDrawingsParams* p = CreateDrawingsParamsStore().Current();
  // Without drawing settings the order is for one product.
  return p ? p->OrderCount() : 1;
}

// The answer steers more than the walk: for a container AskEstimate sends the children and calls
// EstimateContainer, and WriteObject leaves out the main and attendant materials. Draft blocks
// depend on FDraftBlockAsBlock, so BuildDocument sets that before anything is written.
bool TPSExporter::IsContainer(const TObject3D* Obj) const
{
  return Is<TModel3D>(Obj) || Is<TFurnBlock>(Obj) || Is<TLayer3D>(Obj) ||
         IsDraftBlockAsBlock(Obj, FDraftBlockAsBlock);
}

// An estimate left from before is closed, and FEstimateSended is reset so that the new one gets
// the estimate data. Only EMakerLibraryError turns into an export without prices; other exceptions
// pass to the caller. FMissingSaid is not reset, which limits the warning to one for the
// exporter's life, while FEstimateMissing is set anew by each export.
void TPSExporter::StartEstimate()
{
  CloseEstimate();
  FEstimateSended = false;
  FEstimateMissing.clear();
  try {
    CallRunEstimate(FEstimate);
    if (FEstimate && FServices)
      FEstimate->SetServices(FServices);
  } catch (const EMakerLibraryError& e) {
    // The failure may come after FEstimate was filled, for instance from SetServices. With the
    // pointer empty, AskEstimate and WriteProject take their path without an estimate.
    FEstimate.reset();
    FEstimateMissing = e.what();
    if (FMessages && !FMissingSaid)
      FMessages->Msg(TranslateFmt("%s: заказ для партнёра записан без цен, материалов и операций", FEstimateMissing),
                     imkWarning);
    FMissingSaid = true;
  }
}

// Runs from the destructor and while BuildDocument handles an exception, so nothing may escape
// from it. The pointer is dropped even when Close fails, so a later call does not close the same
// estimate again.
void TPSExporter::CloseEstimate() noexcept
{
  if (!FEstimate)
    return;
  try {
    FEstimate->Close();
  } catch (...) {
    // A library failing while it ends has nothing left to spoil.
  }
  FEstimate.reset();
}

// Packs the object into a model file in memory, with a "ModelInfo" node describing what is sent,
// and loads the text the estimate library returns into Answer. Without an estimate Answer stays as
// the caller made it: empty, which gives an empty price and lists without items.
void TPSExporter::AskEstimate(TDrawingObj& D, int Count, TPSDataExchange& Answer)
{
  if (!FEstimate)
    return;
  TObject3D* obj = D.OriginalObj();
  TXBS3DFile doc(obj->DS());
  doc.SetName("ObjectList");
  doc.SetCompress(true);
  TXBSNode* info = doc.FindOrCreate("ModelInfo");
  const bool container = IsContainer(obj);
  const bool model = Is<TModel3D>(obj);
  // WriteProject asks about the model twice, through WriteContainer and then through WriteObject;
  // the flag sends the estimate data with the first question only. The second WriteProject of
  // BuildDocument talks to the same estimate, so it does not send them again.
  if (model && !FEstimateSended) {
    info->WriteString("EstimateData", FSource.EstimateData);
    FEstimateSended = true;
  }
  info->WriteString("FurnInfoName", FSource.Article ? FSource.Article->NameWithCode() : std::string());
  TList3D listed;
  if (container) {
    // The list test in the loop condition lets a container that is no T3DObjectList go out without
    // children.
    const auto* list = dynamic_cast<const T3DObjectList*>(obj);
    for (int i = 0; list && i < list->Count(); ++i) {
      TObject3D* child = (*list)[i];
      TXBSNode* o = info->NodeNew("ObjectInfo");
      o->WriteString("ObjectFullName", DrawingRules::TDrawingCalc::FormatSpecifName(DrawingRules::TDrawingCalc::GetObjArtPosFormat(*child), child->Name(), FSource.Article));
      o->WriteInteger("ObjectUID", child->UID());
      o->WriteInteger("PositionCount", OrderCount());
      listed.Add(child);
    }
  } else {
    TXBSNode* o = info->NodeNew("ObjectInfo");
    o->WriteString("ObjectFullName", DrawingRules::TDrawingCalc::FormatDrawingName(DrawingRules::TDrawingCalc::GetObjArtPosFormat(*obj), obj->Name(), FSource.Article));
    o->WriteInteger("ObjectUID", obj->UID());
    // With 2 products ordered and a Count of 3 the object is sent as 6 pieces.
    o->WriteInteger("PositionCount", OrderCount() * Count);
    // The holes must be in D's list by now; WriteParts fills an empty list from FHoleDrilling
    // before it calls WriteObject.
    D.HoleList().SaveToXBS(o->NodeNew("DrilledHoleList"));
    // The model's own object: a working copy is of a class no reader knows.
    listed.Add(obj);
  }
  if (model)
    doc.SaveList(&listed, doc.ModelNode());
  else
    doc.SaveListGCS(&listed, doc.ModelNode());
  auto stream = std::make_shared<TMemoryStream>();
  doc.SaveToStream(*stream);
  // Writing moved the position, and the estimate has to read from the start.
  stream->SetPosition(0);
  const std::string answer = container ? FEstimate->EstimateContainer(stream) : FEstimate->EstimateObject(stream);
  Answer.LoadFromString(answer);
}

// Writes the whole order into Node: the product first, then what the estimate gives for the items
// added by hand. It can run twice on one estimate, for the new document and for the settings'
// SpecificXML node. Without an estimate the lists of added items are still written, empty.
void TPSExporter::WriteProject(pugi::xml_node Node)
{
  // The document's node has this name already; a node from the settings may come with another.
  Node.set_name("Проект");
  const TFurnArticle* article = FSource.Article;
  AddText(Node, "Наименование", article ? article->OrderName : std::string());
  AddText(Node, "Номер", article ? article->OrderCode : std::string());
  const auto& version = PartnerExchangeHooks().ProgramVersion;
  // The hook may be unset, and calling an empty std::function would throw.
  AddText(Node, "Версия", version ? version() : std::string());
  pugi::xml_node product = Node.append_child("Изделие");
  WriteContainer(FSource.Model, product);
  // Has to follow WriteContainer, which appends its fields. WriteArticle then replaces the name
  // and the count in place; the other way round both would stand in the node twice.
  WriteArticle(product);
  TPSDataExchange added;
  if (FEstimate)
    added.LoadFromString(FEstimate->EstimateAddedItems(FSource.EstimateData));
  pugi::xml_node manual = Node.append_child("ДобавленоВручную");
  added.Materials().SaveTo(manual.append_child("Материалы"));
  // Written item by item because the list's own SaveTo would name each element by ItemName instead
  // of "Операция".
  pugi::xml_node opers = manual.append_child("Операции");
  for (const auto& o : added.Opers().Items)
    o->SaveTo(opers.append_child("Операция"));
  added.AttendMaterials().SaveTo(manual.append_child("СопутствующиеМатериалы"));
}

void TPSExporter::WriteArticle(pugi::xml_node Product)
{
  const TFurnArticle* a = FSource.Article;
  SetText(Product, "Наименование", a ? a->Name() : std::string());
  SetText(Product, "Артикул", a ? a->Code : std::string());
  SetText(Product, "Заказ", a ? a->OrderName : std::string());
  SetText(Product, "Количество", std::to_string(OrderCount()));
  std::string developer;
  if (TCreateDrawingsParams* p = CreateDrawingsParamsStore().Current())
    if (TCreateDrawingsParamsSet* set = p->ActiveSet())
      developer = set->Shtamp.ValRazrab;
  SetText(Product, "Разработчик", developer);
}

// Writes one container and, through WriteSubContainers, those nested in it. The element list holds
// parts first, then assemblies, then nested containers. The price comes from the estimate's answer
// for the container's children, with a count of 1.
void TPSExporter::WriteContainer(TObject3D* C, pugi::xml_node Node)
{
  const std::string type = ObjectTypeName(C);
  AddText(Node, "Наименование", ExtractMaterialName(C->Name()));
  const std::string code = ExtractMaterialArticle(C->Name());
  if (!code.empty())
    AddText(Node, "Код", code);
  AddText(Node, "ТипОбъекта", type);
  AddText(Node, "Количество", std::to_string(OrderCount()));
  AddText(Node, "Позиция", C->ArtPos());
  {
    TDrawingObj d(C);
    d.MakeCopy();
    TPSDataExchange answer;
    AskEstimate(d, 1, answer);
    AddText(Node, "Цена", answer.Price());
  }
  WriteUserProperties(C, Node);
  WriteVirdoType(C, Node);
  if (type == "Блок" || type == "Полуфабрикат")
    WriteSizes(C, Node);
  pugi::xml_node list = Node.append_child("СписокЭлементов");
  WriteParts(C, list);
  WriteAssemblies(C, list);
  WriteSubContainers(C, list);
  // Only the model gets this second step into its own node. With no list entry WriteObject adds
  // the operations and skips the price, sizes and count.
  if (Is<TModel3D>(C)) {
    TDrawingObj d(C);
    WriteObject(d, nullptr, Node);
  }
}

// Gathers the parts of C, turns them into list entries and writes one "Объект" for each entry with
// a source object. The entries are made from the working copies, while the estimate is asked about
// the originals, so the copies must last until the final WriteObject; hence DeleteObjsCopy comes
// at the very end.
void TPSExporter::WriteParts(TObject3D* C, pugi::xml_node List)
{
  TDrawingObjects parts;
  parts.ModeForPartnerSoft = true;
  parts.AddObjectList(C, false, false, true, true, false);
  if (const auto* list = dynamic_cast<const T3DObjectList*>(C)) {
    for (int i = 0; i < list->Count(); ++i) {
      TObject3D* child = (*list)[i];
      const auto* fitting = dynamic_cast<const TFastener*>(child);
      // Imported meshes and estimate fittings are added one by one. A fitting with elements is
      // passed over, since WriteAssemblies takes exactly those, so a fitting does not get into
      // both lists.
      if (Is<TImportedMesh>(child) || (fitting && fitting->ForEstimate() && !fitting->FillElements(nullptr)))
        parts.AddObject(child, true);
    }
  }
  parts.MakeObjsCopy();
  TPartEntries entries;
  PartnerMode(entries.List);
  for (int i = 0; i < parts.Count(); ++i)
    entries.Add(*parts.Items(i), parts.Items(i)->Count(), true);
  for (int i = 0; i < entries.List.Count(); ++i) {
    TCustomSpecifObj* s = entries.List[i];
    const auto first = entries.First.find(s);
    if (first == entries.First.end())
      continue; // a facing or a sheet band: written with its panel
    TDrawingObj& d = *first->second;
    // Holes already in the list are kept. The drilling is searched by the original object, not by
    // its copy. This must come before WriteObject, which sends the holes to the estimate and
    // writes them for a panel.
    if (FHoleDrilling && d.HoleList().Count() == 0)
      if (TBodyDrillInfo* info = FHoleDrilling->Bodies().FindBodyInfo(d.OriginalObj()))
        d.HoleList().AddList(info->Holes());
    WriteObject(d, s, List.append_child("Объект"));
  }
  parts.DeleteObjsCopy();
}

void TPSExporter::WriteAssemblies(TObject3D* C, pugi::xml_node List)
{
  const auto* list = dynamic_cast<const T3DObjectList*>(C);
  if (!list)
    return;
  std::vector<TObject3D*> assemblies;
  // Set by any fitting or assembly that has a position, even by a fitting that is not collected
  // below. One position among ten children is enough to have all assemblies added by position.
  bool positioned = false;
  for (int i = 0; i < list->Count(); ++i) {
    TObject3D* child = (*list)[i];
    const auto* fitting = dynamic_cast<const TFastener*>(child);
    const bool asAssembly = Is<TFurnAsm>(child) || IsDraftBlockAsAssembly(child, FDraftBlockAsBlock);
    if (fitting || asAssembly)
      positioned = positioned || !child->ArtPos().empty();
    if ((fitting && fitting->ForEstimate() && fitting->FillElements(nullptr)) || asAssembly)
      assemblies.push_back(child);
  }
  // The entries keep bare pointers to these objects, so this vector owns them until the last entry
  // is written.
  std::vector<std::unique_ptr<TDrawingObj>> objects;
  // Assemblies merge as a parts list does (by position when they have any, else by
  // name), not by the partner rule of the parts.
  TPartEntries entries;
  entries.List.DraftBlockIsBlock = FDraftBlockAsBlock;
  for (TObject3D* a : assemblies) {
    objects.push_back(std::make_unique<TDrawingObj>(a));
    entries.Add(*objects.back(), 1, positioned);
  }
  for (int i = 0; i < entries.List.Count(); ++i) {
    TCustomSpecifObj* s = entries.List[i];
    const auto first = entries.First.find(s);
    if (first != entries.First.end())
      WriteObject(*first->second, s, List.append_child("Объект"));
  }
}

// Layers, blocks and draft blocks treated as blocks go to WriteContainer, which calls this method
// again for their children; the recursion ends at a container with no such child. The tests run
// from top to bottom and the first that fits gives the element name.
void TPSExporter::WriteSubContainers(TObject3D* C, pugi::xml_node List)
{
  const auto* list = dynamic_cast<const T3DObjectList*>(C);
  if (!list)
    return;
  for (int i = 0; i < list->Count(); ++i) {
    TObject3D* child = (*list)[i];
    const char* name = nullptr;
    if (Is<TLayer3D>(child))
      name = "Слой";
    else if (IsDraftBlockAsBlock(child, FDraftBlockAsBlock))
      name = "Полуфабрикат";
    else if (const auto* b = dynamic_cast<const TFurnBlock*>(child))
      name = b->IsFastener() ? "Сборка" : "Блок";
    if (name) {
      WriteContainer(child, List.append_child(name));
      continue;
    }
    // A fitting that lists its elements is an assembly of one fitting per element.
    std::vector<std::string> elements;
    const auto* fitting = dynamic_cast<const TFastener*>(child);
    // Given a list, FillElements also fills in the element names. A fitting with three of them
    // becomes a block of three fittings, written as one "Сборка".
    if (!fitting || !fitting->FillElements(&elements))
      continue;
    // The block is freed at the end of this pass of the loop, so nothing may keep a pointer to it
    // or its fittings after WriteContainer returns.
    std::unique_ptr<TFurnBlock> block = TObject3D::Create<TFurnBlock>(child->DS());
    block->SetName(child->Name());
    for (const std::string& element : elements)
      TObject3D::CreateOwned<TFastener>(block.get())->SetName(element);
    WriteContainer(block.get(), List.append_child("Сборка"));
  }
}

// Writes the list entry S with D as the object behind it. S is null only for the model, whose Node
// WriteContainer has filled already, which is why the type goes through SetText. The estimate is
// asked first, since the price, the main material, the operations and the attendant materials all
// come from that one answer.
void TPSExporter::WriteObject(TDrawingObj& D, TCustomSpecifObj* S, pugi::xml_node Node)
{
  TObject3D* obj = D.OriginalObj();
  const std::string type = ObjectTypeName(obj);
  SetText(Node, "ТипОбъекта", type);
  TPSDataExchange answer;
  AskEstimate(D, S ? S->Count : D.Count(), answer);
  if (S)
    SetText(Node, "Цена", answer.Price());
  const bool container = IsContainer(obj);
  auto* panel = dynamic_cast<TFurnPanel*>(obj);
  if (S) {
    WriteMaterialParts(S->Name, Node);
    if (auto* s3 = dynamic_cast<TSpecifObject3D*>(S)) {
      WriteSizesOfEntry(*s3, Node);
      if (panel) {
        // The base and all facings together: 16 with two facings of 0.5 gives 17.
        double total = s3->Thickness;
        for (int i = 0; i < panel->Plastics().Count(); ++i)
          total += panel->Plastics().Plastics(i)->Thickness;
        AddText(Node, "ОбщаяТолщина", PSNumberText(total));
      }
      // The first material of the answer counts as the main one. It is marked here because its
      // SaveTo, called further down, writes a thickness only with isPanel set; the value is the
      // entry's, not the one in the answer.
      if (!container && !answer.Materials().Items.empty()) {
        answer.Materials().Items.front()->isPanel = true;
        answer.Materials().Items.front()->Thickness = s3->Thickness;
      }
    }
    // The entry counts the pieces of one product: 4 pieces in an order of 2 products give 8.
    AddText(Node, "Количество", std::to_string(OrderCount() * S->Count));
    AddText(Node, "Позиция", S->Position);
    if (auto* sp = dynamic_cast<TSpecifCustomPanel*>(S)) {
      if (const char* texture = TextureName(sp->TextureOrientation))
        AddText(Node, "ОриентацияТекстуры", texture);
      // WriteBands uses this as the width of sheet bands. An entry whose object is no TFurnPanel
      // falls back on its own thickness.
      const double thickness = panel ? panel->GetZThickness() : sp->Thickness;
      WriteBands(sp->ButtsLeft, "СписокКромок1", thickness, Node);
      WriteBands(sp->ButtsRight, "СписокКромок2", thickness, Node);
      WriteBands(sp->ButtsBottom, "СписокКромок3", thickness, Node);
      WriteBands(sp->ButtsTop, "СписокКромок4", thickness, Node);
      WriteBands(sp->ButtsOther, "СписокКромокСМЧертеж", thickness, Node);
    }
  }
  if (panel) {
    pugi::xml_node holes = Node.append_child("Отверстия");
    auto* drawn = dynamic_cast<TFurnPanel*>(D.Obj());
    TDrillHoleList local;
    local.AddList(D.HoleList());
    if (drawn)
      TransformHolesToPanel(HolesOf(local), *drawn);
    // Hole positions are counted from the lower corner of the contour's box: with the contour
    // starting at x = -300, a hole at x = -250 is written as 50. The working object's contour is
    // used when that is a panel, otherwise the original's.
    T2DPoint low{0, 0}, high{0, 0};
    (drawn ? drawn : panel)->Contour().Gabarits(low, high);
    for (int i = 0; i < local.Count(); ++i) {
      const TDrilledHole& h = *local[i];
      pugi::xml_node e = holes.append_child("Отверстие");
      AddText(e, "ПозицияX", PSNumberText(h.Position().x - low.x));
      AddText(e, "ПозицияY", PSNumberText(h.Position().y - low.y));
      AddText(e, "ПозицияZ", PSNumberText(h.Position().z));
      AddText(e, "Диаметр", PSNumberText(h.Diameter()));
      if (THoleType::IsSkvoznHole(h)) {
        AddText(e, "Тип", "Сквозное");
      } else {
        AddText(e, "Тип", "Глухое");
        AddText(e, "Глубина", PSNumberText(h.Depth()));
      }
      AddText(e, "НаправлениеX", PSNumberText(h.Direction().x));
      AddText(e, "НаправлениеY", PSNumberText(h.Direction().y));
      AddText(e, "НаправлениеZ", PSNumberText(h.Direction().z));
    }
    static const char* const kinds[] = {"Не задан", "Дверь", "Столешница"};
    const int kind = static_cast<int>(panel->Kind());
    // A kind outside the three names gives an empty text, so the element is there for every panel.
    AddText(Node, "ТипПанели", kind >= 0 && kind < 3 ? kinds[kind] : "");
  }
  if (type == "Сборка" || type == "Полуфабрикат")
    WriteSizes(obj, Node);
  if (!container && !answer.Materials().Items.empty())
    answer.Materials().Items.front()->SaveTo(Node.append_child("ОсновнойМатериал"));
  if (panel) {
    // Grooves are counted by name and sign together: two cuts with the same pair give one "Паз"
    // with a count of 2, while a different sign gets its own. The map also sorts them, so the
    // output does not depend on the order of cuts in the panel.
    std::map<std::pair<std::string, std::string>, int> cuts;
    for (int i = 0; i < panel->Cuts().Count(); ++i) {
      const TFurnCut* cut = panel->Cuts().Cuts(i);
      ++cuts[{cut->Name, cut->Sign}];
    }
    pugi::xml_node grooves = Node.append_child("СписокПазов");
    for (const auto& [key, count] : cuts) {
      pugi::xml_node g = grooves.append_child("Паз");
      AddText(g, "Название", key.first);
      AddText(g, "Обозначение", key.second);
      AddText(g, "Количество", std::to_string(count));
    }
    WriteCladdings(D, Node);
  }
  answer.Opers().SaveTo(Node.append_child("СписокОпераций"));
  if (!container)
    answer.AttendMaterials().SaveTo(Node.append_child("СопутствующиеМатериалы"));
  // The model's element goes into its container's node, which has them already.
  if (!Node.child("ПользовательскиеСвойства"))
    WriteUserProperties(obj, Node);
  if (!Node.child("ТипДляВирдо"))
    WriteVirdoType(obj, Node);
}

// D's original must be a panel: the pointer is used untested, and WriteObject calls this only
// after the same cast succeeded. For each face a temporary clone is cut down to that face's
// facings and run through the parts list code, so the panel in the model keeps all of its own. A
// face without facings still gets its empty element.
void TPSExporter::WriteCladdings(TDrawingObj& D, pugi::xml_node Node)
{
  auto* panel = dynamic_cast<TFurnPanel*>(D.OriginalObj());
  for (int face = 1; face <= 2; ++face) {
    pugi::xml_node list = Node.append_child(face == 1 ? "ОблицовкаПласти1" : "ОблицовкаПласти2");
    // A copy keeping the facings of this face only gives their entries.
    std::unique_ptr<TObject3D> owned = panel->CloneTemp();
    auto* copy = dynamic_cast<TFurnPanel*>(owned.get());
    if (!copy)
      continue;
    struct TKept {
      std::string Material;
      double Thickness, Width;
      TFurnPanelFaceType Side;
      TFurnTextureOrientation Texture;
      double Angle;
    };
    std::vector<TKept> kept;
    for (int i = 0; i < copy->Plastics().Count(); ++i) {
      const TFurnPlastic& p = *copy->Plastics().Plastics(i);
      // True for a front facing on face 1 and for a facing of any other side on face 2, so each
      // facing belongs to exactly one face.
      if ((p.Side == fpfFront) == (face == 1))
        kept.push_back({p.Material, p.Thickness, p.MaterialWidth, p.Side, p.TextureOrientation, p.TextureAngle()});
    }
    // The values went into kept first because clearing the list takes away the facings they were
    // read from.
    copy->Plastics().Clear();
    if (kept.empty())
      continue;
    for (const TKept& k : kept) {
      TFurnPlastic* p = copy->Plastics().Add();
      p->Material = k.Material;
      p->Thickness = k.Thickness;
      p->MaterialWidth = k.Width;
      p->Side = k.Side;
      p->TextureOrientation = k.Texture;
      p->SetTextureAngle(k.Angle);
    }
    TSpecifObjList entries;
    PartnerMode(entries);
    TSpecifPanel source;
    source.LoadFromObject(copy);
    // The position is taken from the original panel, not from the clone.
    source.Position = panel->ArtPos();
    source.LoadSubItemsFromObject(copy, entries);
    for (int i = 0; i < entries.Count(); ++i) {
      auto* e = dynamic_cast<TSpecifPlstic*>(entries[i]);
      // The list may hold entries of other kinds; only facings belong under this element.
      if (!e)
        continue;
      pugi::xml_node f = list.append_child("Пласть");
      WriteMaterialParts(e->Material, f);
      WriteSizesOfEntry(*e, f);
      if (const char* texture = TextureName(e->TextureOrientation))
        AddText(f, "ОриентацияТекстуры", texture);
      AddText(f, "Толщина", PSNumberText(e->Thickness));
      AddText(f, "Количество", std::to_string(e->Count * D.Count()));
    }
  }
}

// FSource takes over the bare pointers, so the model, the article and the drilling must live
// through the call. A missing model is refused before an estimate is started. The draft block mode
// is set before WriteProject because the walk through the model reads it throughout.
void TPSExporter::BuildDocument(const TPSExportSource& Source, THoleDrilling* AHoleDrilling, pugi::xml_document& Doc)
{
  if (!Source.Model)
    throw EDrawingError(TranslateText("Нет модели для выгрузки заказа"));
  FSource = Source;
  FHoleDrilling = AHoleDrilling;
  FDraftBlockAsBlock = !TCreateDrawingsParamsDrawing::DraftBlockIsAsm();
  StartEstimate();
  try {
    WriteProject(Doc.append_child("Проект"));
    // The same project goes into the settings' node, when there is one, while the estimate is
    // still open to answer.
    if (TCreateDrawingsParams* p = CreateDrawingsParamsStore().Current())
      if (p->SpecificXML)
        WriteProject(p->SpecificXML);
  } catch (...) {
    // Closes the library now instead of leaving it open until the next export or the destructor;
    // the error itself goes on to the caller.
    CloseEstimate();
    throw;
  }
  CloseEstimate();
}

namespace {

// The workbook's name ends in ".xlsx": an old ".xls" gains its "x", any other name the
// whole extension (a point inside a name, as in "1.2", is no extension to replace).
std::string WorkbookFileName(const std::string& FileName)
{
  auto endsWith = [&](std::string_view Tail) {
    if (FileName.size() < Tail.size())
      return false;
    // Only the character of the name is lowered, so Tail must be given in lower case. The size
    // test above keeps the start iterator inside the name.
    return std::equal(Tail.begin(), Tail.end(), FileName.end() - std::ptrdiff_t(Tail.size()),
                      [](char T, char C) { return std::tolower(static_cast<unsigned char>(C)) == T; });
  };
  if (endsWith(".xlsx"))
    return FileName;
  // "Order.xls" gives "Order.xlsx" and "Order 1.2" gives "Order 1.2.xlsx".
  return FileName + (endsWith(".xls") ? "x" : ".xlsx");
}

std::string DocumentText(const pugi::xml_document& Doc)
{
  std::ostringstream out;
  Doc.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
  return out.str();
}

} // namespace

void TPSExporter::ExportToFile(const TPSExportSource& Source, THoleDrilling* AHoleDrilling, ILibrary* DrawingsLibrary,
                               const std::string& FileName)
{
  // Must live through BuildDocument, because PSCountText writes counts with the separator current
  // at that moment.
  TPointSeparatorGuard point;
  pugi::xml_document doc;
  BuildDocument(Source, AHoleDrilling, doc);
  // The text is complete before the library or the disk is touched, so an error while building
  // leaves an earlier export as it was.
  const std::string text = DocumentText(doc);
  // Without an active set, or with its SaveToLibrary off, the text goes to disk only. With it on,
  // TxtSaveMode decides: txtsmToAll selects both targets, txtsmToDisk the file alone. The library
  // target also needs a DrawingsLibrary.
  bool disk = true, library = false;
  if (TCreateDrawingsParams* p = CreateDrawingsParamsStore().Current()) {
    const TCreateDrawingsParamsSet* set = p->ActiveSet();
    if (set && set->SaveToLibrary) {
      library = DrawingsLibrary && (set->TxtSaveMode == txtsmToLibrary || set->TxtSaveMode == txtsmToAll);
      disk = set->TxtSaveMode == txtsmToDisk || set->TxtSaveMode == txtsmToAll;
    }
  }
  if (library) {
    const std::string entry =
        DrawingsLibrary->ActivePath() + std::filesystem::path(FileName).filename().string();
    // An entry of the same name is removed first, so a repeated export replaces it.
    if (DrawingsLibrary->FileExists(entry))
      DrawingsLibrary->DeleteFile(entry);
    TMemoryStream stream(text);
    stream.SetPosition(0);
    DrawingsLibrary->AddFromStream(entry, stream);
  }
  if (disk) {
    const int error = WriteFileReplacing(FileName, [&text](std::FILE* F) {
      // A short write returns false, which tells WriteFileReplacing that the content is
      // incomplete.
      return std::fwrite(text.data(), 1, text.size(), F) == text.size();
    });
    if (error != 0)
      throw EDrawingError(TranslateFmt("Не удалось записать файл %s: %s", {FileName, std::string(std::strerror(error))}));
  }
}

// The XML document exists only in memory here, and its "Проект" node is what the workbook is made
// from. The name written can differ from FileName, so a caller that opens the workbook needs the
// returned one.
std::string TPSExporter::ExportToXLSFile(const TPSExportSource& Source, THoleDrilling* AHoleDrilling, ILibrary*,
                                         const std::string& FileName)
{
  pugi::xml_document doc;
  BuildDocument(Source, AHoleDrilling, doc);
  const std::string name = WorkbookFileName(FileName);
  TSpecificXMLtoXLS::Write(doc.child("Проект"), name);
  return name;
}
