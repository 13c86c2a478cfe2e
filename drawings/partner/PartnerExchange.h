// Orders for a partner's accounting and production system: an XML document of the
// model (project, product, blocks, parts, fittings, bands, facings, holes, grooves) in
// which every item carries what the estimate library answered for it, and the record
// ("PSDataExchange") in which the estimate library gives those answers. The extended
// workbook made from the same document lives in PartnerWorkbook.h.
#pragma once

#include "platform/SeamEntries.h"

#include <pugixml.hpp>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class IEstimate;
class IEstimateServices;
class ILibrary;
class TDrawingObj;
class TFurnArticle;
class THoleDrilling;
class TMessageList;
class TModel3D;
class TObject3D;
class TCustomSpecifObj;

// ---- the exchange record ----------------------------------------------------------------

struct TPSDataExchangeMaterial {
  int ID = 0;
  std::string Name, Code, MatType, CountStr, EdIzm;
  double Length = 0, Width = 0, Thickness = 0;
  // Only a panel's material writes its thickness.
  bool isPanel = false;
  double Price = 0, Cost = 0, Coef = 0;
  std::string ModeRound;
  double ValueRound = 0;
  std::string ClassM, Note, Sync_External;

  void LoadFrom(const pugi::xml_node& Node);
  void SaveTo(pugi::xml_node Node) const;
};

class TPSDataExchangeMaterials {
public:
  explicit TPSDataExchangeMaterials(bool ModeAttend = false) : FIsAttend(ModeAttend) {}
  bool IsAttend() const { return FIsAttend; }
  // The element name of an item.
  const char* ItemName() const { return FIsAttend ? "СопутствующийМатериал" : "Материал"; }
  // Every child of Node is an item, whatever its name.
  void LoadFrom(const pugi::xml_node& Node);
  void SaveTo(pugi::xml_node Node) const;

  std::vector<std::unique_ptr<TPSDataExchangeMaterial>> Items;

private:
  bool FIsAttend;
};

struct TPSDataExchangeOper {
  std::string Name, Code, CountStr, EdIzm;
  double Price = 0, Cost = 0, Labor = 0;
  std::string ModeRound;
  double ValueRound = 0;
  std::string ClassO, Note, Sync_External;

  void LoadFrom(const pugi::xml_node& Node);
  void SaveTo(pugi::xml_node Node) const;
};

class TPSDataExchangeOpers {
public:
  static constexpr const char* ItemName = "СдельнаяОперация";
  void LoadFrom(const pugi::xml_node& Node);
  void SaveTo(pugi::xml_node Node) const;

  std::vector<std::unique_ptr<TPSDataExchangeOper>> Items;
};

class TPSDataExchange {
public:
  TPSDataExchange() : FAttendMaterials(true) {}
  // An empty text leaves the record empty; a text that is no XML raises EDrawingError
  // naming the parser's reason.
  void LoadFromString(const std::string& Value);
  std::string WriteToString() const;

  TPSDataExchangeMaterials& Materials() { return FMaterials; }
  TPSDataExchangeOpers& Opers() { return FOpers; }
  TPSDataExchangeMaterials& AttendMaterials() { return FAttendMaterials; }
  const std::string& Price() const { return FPrice; }
  void SetPrice(std::string Value) { FPrice = std::move(Value); }

private:
  TPSDataExchangeMaterials FMaterials;
  TPSDataExchangeOpers FOpers;
  TPSDataExchangeMaterials FAttendMaterials;
  std::string FPrice;
};

// ---- number texts -------------------------------------------------------------------------

// A number of the exchange: a point or a comma before the fraction, blanks around it;
// anything else reads as 0.
double PSTextNumber(std::string_view Text);
// At most three decimals, trailing zeros dropped, always a point: 1.5 gives "1.5".
std::string PSNumberText(double Value);
// At most 8 significant digits, a point and never an exponent.
std::string PSFloatText(double Value);
// A count kept as text with its decimal separator turned into the current one.
std::string PSCountText(const std::string& Count);

// Pins the process's decimal separator to a point for its life (the export's numbers
// and counts are read back by other programs); the former settings come back however
// the scope is left.
class TPointSeparatorGuard {
public:
  TPointSeparatorGuard();
  ~TPointSeparatorGuard();
  TPointSeparatorGuard(const TPointSeparatorGuard&) = delete;
  TPointSeparatorGuard& operator=(const TPointSeparatorGuard&) = delete;

private:
  char FSeparator;
};

// ---- what the program fills in ------------------------------------------------------------

struct TPartnerExchangeHooks {
  // The program's file version text, as its about window shows it.
  std::function<std::string()> ProgramVersion;
};
TPartnerExchangeHooks& PartnerExchangeHooks();
std::span<const TSeamEntry<TPartnerExchangeHooks>> RequiredPartnerExchangeHooks();

// ---- the exporter ---------------------------------------------------------------------------

// What an export reads of a 3D document: its model, its article and its estimate data
// (drawings/widgets/ reads them of a 3D control).
struct TPSExportSource {
  TModel3D* Model = nullptr;
  TFurnArticle* Article = nullptr;
  std::string EstimateData;
};

class TPSExporter {
public:
  TPSExporter();
  ~TPSExporter();
  TPSExporter(const TPSExporter&) = delete;
  TPSExporter& operator=(const TPSExporter&) = delete;

  // Where the exporter says once that the estimate library is absent (the order is
  // then written without prices, materials and operations); none: not said.
  void SetMessages(TMessageList* Messages) { FMessages = Messages; }
  // The reason the estimate library was not there in the last export; empty when it was.
  const std::string& EstimateMissing() const { return FEstimateMissing; }
  // What the host offers the estimate library; handed over to every estimate started.
  void SetEstimateServices(std::shared_ptr<IEstimateServices> Services) { FServices = std::move(Services); }

  // The XML document into FileName and, with the active set's storage in the library,
  // into DrawingsLibrary's active folder. File and library errors pass.
  void ExportToFile(const TPSExportSource& Source, THoleDrilling* AHoleDrilling, ILibrary* DrawingsLibrary,
                    const std::string& FileName);
  // The extended workbook made from the same document into FileName, whose extension
  // becomes ".xlsx" (the workbook's format); the name written is returned.
  std::string ExportToXLSFile(const TPSExportSource& Source, THoleDrilling* AHoleDrilling,
                              ILibrary* DrawingsLibrary, const std::string& FileName);

  // The project written into Doc (its root and the settings' target node); the
  // estimate is started and closed around it.
  void BuildDocument(const TPSExportSource& Source, THoleDrilling* AHoleDrilling, pugi::xml_document& Doc);

private:
  void StartEstimate();
  void CloseEstimate() noexcept;
  void WriteProject(pugi::xml_node Node);
  void WriteArticle(pugi::xml_node Product);
  void WriteContainer(TObject3D* C, pugi::xml_node Node);
  void WriteObject(TDrawingObj& D, TCustomSpecifObj* S, pugi::xml_node Node);
  void WriteParts(TObject3D* C, pugi::xml_node List);
  void WriteAssemblies(TObject3D* C, pugi::xml_node List);
  void WriteSubContainers(TObject3D* C, pugi::xml_node List);
  void WritePanelData(TDrawingObj& D, TCustomSpecifObj& S, pugi::xml_node Node);
  void WriteCladdings(TDrawingObj& D, pugi::xml_node Node);
  // The estimate's answer for D's object, its count taken as Count.
  void AskEstimate(TDrawingObj& D, int Count, TPSDataExchange& Answer);
  bool IsContainer(const TObject3D* Obj) const;
  int OrderCount() const;

  TPSExportSource FSource;
  THoleDrilling* FHoleDrilling = nullptr;
  std::shared_ptr<IEstimate> FEstimate;
  bool FEstimateSended = false;
  bool FDraftBlockAsBlock = false;
  TMessageList* FMessages = nullptr;
  std::string FEstimateMissing;
  bool FMissingSaid = false;
  std::shared_ptr<IEstimateServices> FServices;
};
