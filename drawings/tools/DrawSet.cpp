// drawset: makes the drawing set of a model file without a screen, as a test driver.
// The usage text below says what it takes; the exit codes are those of TExit.
//
// With --folder every drawing that would open in a window is written as a sheet file
// "<caption>.ldw" into DIR; with --library the set, the model with it, goes into the
// document library. Text outputs (the specification texts, dBase tables, workbooks, the
// GOST file, the partner order and the extended workbook) go into the text folder, which
// is DIR or the library's folder. The settings dialog is not shown; the comparison step
// drills and numbers new parts unasked; messages go to stderr, questions take their
// default answer.
#include "drawings/tools/HeadlessDrawingSet.h"

#include "draftcmds/engine/Workbench.h"
#include "drawings/settings/CreateDrawingsParams.h"
#include "drawings/partner/PartnerExchange.h"
#include "furniture/FurnitureModel.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "kernel3d/CSG.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/SolidBody.h"
#include "services/Dialogs.h"
#include "settings/MvrParams.h"
#include "settings/SettingsFolders.h"

#include <QGuiApplication>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

namespace {

enum TExit : int { exOk = 0, exUsage = 1, exModel = 2, exSet = 3, exEmpty = 4 };

const char* const UsageText =
    "usage: drawset MODEL.b3d (--folder DIR | --library FILE.bln) [options]\n"
    "Makes the drawing set of the model file without a screen.\n"
    "  --folder DIR        each drawing as a sheet DIR/<caption>.ldw, text outputs in DIR\n"
    "  --library FILE.bln  the model and its drawings into the library (made when missing),\n"
    "                      text outputs beside it\n"
    "  --settings DIR      the settings folder: its CreateDrawings.xml gives the set's\n"
    "                      settings, and the run writes them back there\n"
    "  --formats LIST      the specification outputs, a comma list of ldw, txt, dbf, xls,\n"
    "                      gost, xml, extxls, or none (default: as the settings say)\n"
    "  --assemblies        the assembly drawing of the whole model as well\n"
    "  --help              this text\n"
    "Exit codes: 0 done, 1 bad arguments, 2 the model file could not be read,\n"
    "3 the set could not be made or written, 4 the model holds no parts to draw.\n";

int Usage(const std::string& Fault)
{
  std::fprintf(stderr, "drawset: %s\n%s", Fault.c_str(), UsageText);
  return exUsage;
}

// The bits of a --formats list; false when a name is unknown (named in Bad).
bool ParseFormats(const std::string& List, TSpecifFileFormats& Formats, std::string& Bad)
{
  static const struct {
    const char* Name;
    TSpecifFileFormat Format;
  } names[] = {{"ldw", ffLDW}, {"txt", ffTXT}, {"dbf", ffDBF},       {"xls", ffXLS},
               {"gost", ffGOST}, {"xml", ffXML}, {"extxls", ffExtXLS}};
  unsigned bits = 0;
  size_t from = 0;
  while (from <= List.size()) {
    const size_t comma = std::min(List.find(',', from), List.size());
    const std::string name = List.substr(from, comma - from);
    from = comma + 1;
    if (name == "none" && List == "none")
      break;
    bool known = false;
    for (const auto& n : names)
      if (name == n.Name) {
        bits |= SpecifFormat(n.Format);
        known = true;
      }
    if (!known) {
      Bad = name;
      return false;
    }
  }
  Formats = TSpecifFileFormats(bits);
  return true;
}

// Whether the model holds a body a drawing could show: a fastener's own bodies are
// drawn with its holes, never as parts.
bool HoldsParts(const T3DObjectList& List)
{
  for (int i = 0; i < List.Count(); ++i) {
    const TObject3D* o = List[i];
    if (o->Is<TFastener>())
      continue;
    if (o->Is<TSolidBody>() || o->Is<TCSGOperation>())
      return true;
    if (o->IsList() && HoldsParts(static_cast<const T3DObjectList&>(*o)))
      return true;
  }
  return false;
}

} // namespace

int main(int argc, char** argv)
{
  std::string model, folder, library, settingsFolder, formatList;
  bool assemblies = false, formatsGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool valued = a == "--folder" || a == "--library" || a == "--settings" || a == "--formats";
    if (valued && i + 1 >= argc)
      return Usage(a + " needs a value");
    if (a == "--help") {
      std::fputs(UsageText, stdout);
      return exOk;
    } else if (a == "--folder")
      folder = argv[++i];
    else if (a == "--library")
      library = argv[++i];
    else if (a == "--settings")
      settingsFolder = argv[++i];
    else if (a == "--formats") {
      formatList = argv[++i];
      formatsGiven = true;
    } else if (a == "--assemblies")
      assemblies = true;
    else if (a.rfind("--", 0) == 0)
      return Usage("unknown option " + a);
    else if (!model.empty())
      return Usage("one model file only: " + a);
    else
      model = a;
  }
  if (model.empty())
    return Usage("no model file given");
  if (folder.empty() == library.empty())
    return Usage(folder.empty() ? "neither --folder nor --library given" : "--folder and --library together");
  TSpecifFileFormats formats{};
  std::string badFormat;
  if (formatsGiven && !ParseFormats(formatList, formats, badFormat))
    return Usage("unknown format \"" + badFormat + "\" in --formats");
  std::error_code ec;
  if (!std::filesystem::is_regular_file(model, ec)) {
    std::fprintf(stderr, "drawset: %s: %s\n", model.c_str(),
                 std::filesystem::exists(model, ec) ? "not a file" : "no such file");
    return exModel;
  }

  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv); // the drafting font measures through Qt
  RegisterFurnitureClasses();
  // The model first: a file that does not load leaves nothing behind.
  std::unique_ptr<TModelFileDocument> document;
  try {
    document = std::make_unique<TModelFileDocument>(model);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "drawset: %s: not a readable model file: %s\n", model.c_str(), e.what());
    return exModel;
  }
  for (const std::string& failure : document->BuildFailures())
    std::fprintf(stderr, "drawset: %s: %s\n", model.c_str(), failure.c_str());
  // An unnamed article takes its file's name, as the 3D window names it on saving: the
  // outputs are named after the article and none may become a hidden file.
  if (TFurnArticle* article = document->Article(); article && article->Name().empty())
    article->SetName(std::filesystem::path(model).stem().string());
  // An empty set is no success: said before anything is made.
  if (!HoldsParts(*document->Model())) {
    std::fprintf(stderr, "drawset: %s: the model holds no parts to draw\n", model.c_str());
    return exEmpty;
  }
  const std::filesystem::path out =
      folder.empty() ? std::filesystem::absolute(library).parent_path() : std::filesystem::absolute(folder);
  std::string stage = "the settings folder " + settingsFolder;
  try {
    if (!settingsFolder.empty()) {
      std::filesystem::create_directories(settingsFolder);
      SetSettingsFolder(settingsFolder);
    }
    stage = "the output folder " + out.string();
    std::filesystem::create_directories(out);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "drawset: %s: %s\n", stage.c_str(), e.what());
    return exSet;
  }

  TMvrParams settings("", false);
  SetMvrParams(&settings);
  // Partner orders carry the version of the program that made them.
  PartnerExchangeHooks().ProgramVersion = [] { return std::string(KD_PROGRAM_VERSION); };
  std::unique_ptr<IDialogUI> dialogs = MakePrintedDialogs(stderr);
  IDialogUI* previousDialogs = TDialogs::SetUI(dialogs.get());
  int result = exOk;
  int sheets = 0;
  try {
    THeadlessSetRun run;
    run.Folder = folder.empty() ? std::string() : out.string();
    run.Library = library.empty() ? std::string() : std::filesystem::absolute(library).string();
    run.TextFolder = out;
    run.Assemblies = assemblies;
    if (formatsGiven)
      run.Formats = formats;
    TDrawingMaker maker;
    THeadlessDrawingWindows windows(maker.Workbench().Editor());
    stage = "the set of " + model;
    sheets = MakeHeadlessDrawingSet(maker, windows, std::move(document), run);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "drawset: %s: %s\n", stage.c_str(), e.what());
    result = exSet;
  }
  TDialogs::SetUI(previousDialogs);
  FreeCreateDrawingsParams();
  PartnerExchangeHooks() = TPartnerExchangeHooks{};
  SetMvrParams(nullptr);
  if (result == exOk && !folder.empty())
    std::printf("sheets %d in %s\n", sheets, out.string().c_str());
  else if (result == exOk)
    std::printf("library %s\n", library.c_str());
  return result;
}
