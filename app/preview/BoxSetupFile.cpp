/*
 * Reads and writes a box setup document held in memory. LoadFromFile picks the reader by
 * extension: ".box" goes to the importer, while ".boxx" and ".xml" are tried as XBS first and then
 * as XML. The readers start from a default setup, lay the file's values over it and pass the
 * counts through BoundSetupCounts. Saving goes through SaveToNode, which mirrors LoadFromNode, so
 * the two must agree on node names.
 */
#include "app/preview/BoxSetupFile.h"

#include "app/BoxFastenerChooser.h"
#include "boxes/BoxParams.h"
#include "boxes/BoxesImporter.h"
#include "boxes/BoxesLibrary.h"
#include "boxes/BoxesSetupParams.h"
#include "persistence/Stream.h"
#include "persistence/XBSDoc.h"
#include "persistence/XBSError.h"
#include "persistence/XmlFile.h"
#include "services/Localization.h"
#include "services/TextCase.h"

#include <pugixml.hpp>

#include <filesystem>
#include <system_error>

namespace {

// The lower-cased extension of the file's own name, its dot included.
std::string LowerExtension(const std::string& FileName)
{
  return LowerCaseUtf8(std::filesystem::path(FileName).extension().string());
}

} // namespace

std::unique_ptr<TBoxesSetupParams> NewDefaultBoxesSetupParams()
{
  auto setup = std::make_unique<TBoxesSetupParams>();
  setup->SetDefaultsWithRecords();
  return setup;
}

// The limits themselves are accepted: 20 boxes stay 20, while 0 or 21 become 1. A list of 22
// heights is kept, one of 23 is set to none.
void BoundSetupCounts(TBoxesSetupParams& Setup)
{
  if (Setup.BoxCount < 1 || Setup.BoxCount > MaxPreviewBoxCount)
    Setup.BoxCount = 1;
  TBoxesSetupParamsFacade& facade = Setup.Facade();
  for (TBoxesSetupParamsFacadeHeights* list : {&facade.FacadeHeights(), &facade.BoardHeights(), &facade.SysBoxHeights()})
    if (list->Heights.size() > static_cast<size_t>(MaxPreviewHeightsCount))
      list->SetHeightsCount(0);
}

// Defined here, where the types held by the unique_ptr members are complete, as their deletion
// requires.
TBoxesSetupParamsData::TBoxesSetupParamsData() = default;
TBoxesSetupParamsData::~TBoxesSetupParamsData() = default;

void TBoxesSetupParamsData::Clear()
{
  BoxParams.reset();
  SetupParams.reset();
}

bool TBoxesSetupParamsData::LoadFromFile(const std::string& AFileName)
{
  Clear();
  // Clear leaves the error text alone, so an earlier failure's reason is dropped here.
  FLastError.clear();
  std::error_code ec;
  if (!std::filesystem::exists(AFileName, ec)) {
    TXBSDoc empty;
    LoadFromNode(&empty);
    return true;
  }
  // Lower-casing lets "A.BOXX" match ".boxx".
  const std::string ext = LowerExtension(AFileName);
  if (ext == ".box") {
    SetupParams = NewDefaultBoxesSetupParams();
    TBoxesImporter importer(LegacyFastenerConverter());
    bool read = false;
    // An EReadError leaves read false, so a throwing import and one that returns false share the
    // reset below.
    try {
      read = importer.LoadParamsFromFile(AFileName, *SetupParams, BoxParams);
      FLastError = importer.LastError();
    } catch (const EReadError& e) {
      FLastError = e.Message();
    }
    if (!read) {
      // Nothing half-read is kept: the setup's defaults and no drawer type.
      SetupParams = NewDefaultBoxesSetupParams();
      BoxParams.reset();
      return false;
    }
    BoundSetupCounts(*SetupParams);
    return true;
  }
  if (ext != ".boxx" && ext != ".xml") {
    FLastError = TranslateFmt("Файл %s не является файлом установки ящиков", AFileName);
    return false;
  }
  // Returns false so that a caller can set the reason and leave in one statement.
  auto failed = [this, &AFileName](const std::string& Reason) {
    FLastError = TranslateFmt("Не удалось прочитать файл %s: %s", {AFileName, Reason});
    return false;
  };

  bool asXml = false;
  // Handlers are tried in order: EReadError caught above the XBS ones could send a damaged XBS
  // document to the XML reader.
  try {
    TXBSDoc doc;
    doc.LoadFromFile(AFileName);
    LoadFromNode(&doc);
  } catch (const EXBSHeaderError&) {
    asXml = true;
  } catch (const EXBSReadError& e) {
    // Nothing half-read is kept, as for the other forms.
    SetupParams = NewDefaultBoxesSetupParams();
    BoxParams.reset();
    return failed(TranslateFmt("документ XBS повреждён или слишком велик: %s", e.Message()));
  } catch (const EReadError&) {
    asXml = true;
  } catch (const EFileStreamError& e) {
    return failed(e.Message());
  }
  if (!asXml)
    return true;

  // Not an XBS document: the same content as XML.
  SetupParams = NewDefaultBoxesSetupParams();
  try {
    pugi::xml_document xml;
    if (!LoadXmlFile(xml, AFileName, pugi::parse_default))
      return failed(TranslateText("это не документ XBS и не документ XML"));
    const pugi::xml_node root = xml.document_element();
    SetupParams->LoadFromXML(root);
    BoundSetupCounts(*SetupParams);
    // Only the first child is read as the drawer type; an absent or empty section leaves BoxParams
    // null.
    const pugi::xml_node boxes = root.child("BoxParams");
    if (boxes && boxes.first_child())
      BoxParams = TBoxesLibrary::CreateBoxFromNodeXML(boxes.first_child());
  } catch (const EReadError& e) {
    return failed(e.Message());
  } catch (const EFileStreamError& e) {
    return failed(e.Message());
  }
  return true;
}

// The whole document is built in memory first, so an exception while building it leaves the old
// file untouched.
void TBoxesSetupParamsData::SaveToFile(const std::string& AFileName) const
{
  TXBSDoc doc;
  SaveToNode(&doc);
  doc.SaveToFile(AFileName);
}

// Replaces both parts, so pointers taken from SetupParams or BoxParams earlier dangle afterwards.
void TBoxesSetupParamsData::LoadFromNode(TXBSNode* ANode)
{
  Clear();
  BoxLibraryFile = ANode->ReadString("BoxLibraryFile");
  SetupParams = NewDefaultBoxesSetupParams();
  SetupParams->LoadFrom(ANode->FindOrCreate("SetupParams"));
  BoundSetupCounts(*SetupParams);
  TXBSNode* boxes = ANode->FindOrCreate("BoxParams");
  if (boxes->Count() > 0)
    BoxParams = TBoxesLibrary::CreateBoxFromNode(boxes->Nodes(0));
}

void TBoxesSetupParamsData::SaveToNode(TXBSNode* ANode) const
{
  // Whatever the caller's node held is discarded.
  ANode->Clear();
  ANode->WriteInteger("Version", 1);
  if (!BoxLibraryFile.empty())
    ANode->WriteString("BoxLibraryFile", BoxLibraryFile);
  if (SetupParams) {
    TXBSNode* node = ANode->FindOrCreate("SetupParams");
    node->Clear();
    SetupParams->SaveTo(node);
  }
  // Without a drawer type no section is written, and LoadFromNode then gives null again.
  if (BoxParams) {
    TXBSNode* node = ANode->FindOrCreate("BoxParams");
    node->Clear();
    // The child's name comes from the library's name for this box; LoadFromNode passes that child
    // to CreateBoxFromNode.
    BoxParams->SaveTo(node->NodeNew(TBoxesLibrary::GetBoxNodeName(*BoxParams)));
  }
}
