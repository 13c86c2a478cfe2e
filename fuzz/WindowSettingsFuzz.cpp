// Fuzz target of the window settings "Kandrivel.xml": the main window reads any input
// as its settings (a damaged one is told once, kept beside and replaced by the
// defaults), and the preview window reads its part of them. The windows are made on
// the offscreen platform, with settings and documents in a folder of this process.
#include "FuzzInputFile.h"
#include "app/FormKandrivel.h"
#include "app/MainWindow.h"
#include "app/preview/BoxSetupFile.h"
#include "app/preview/FormBoxPreview.h"
#include "boxes/BoxesSetupParams.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "persistence/XBSDoc.h"
#include "services/DialogAnswerer.h"
#include "settings/CommandLine.h"
#include "settings/SettingsFolders.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

TFrmKandrivel& MainForm()
{
  static TFrmKandrivel* form = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's run-time folder too, else it makes one in the temporary folder and leaves it.
    const std::string runtime = FuzzFolder() + "runtime";
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    qputenv("XDG_RUNTIME_DIR", runtime.c_str());
    static int argc = 1;
    static char name[] = "fuzz_window_settings";
    static char* argv[] = {name, nullptr};
    new TKandrivelApplication(argc, argv);
    for (const char* sub : {"settings", "documents", "config"})
      std::filesystem::create_directories(FuzzFolder() + sub);
    SetSpecialFolderPath(CSIDL_PERSONAL, FuzzFolder() + "documents/");
    SetSpecialFolderPath(CSIDL_APPDATA, FuzzFolder() + "config/");
    SetSettingsFolder(FuzzFolder() + "settings/");
    SetCommandLineArgs(std::vector<std::string>{});
    RegisterFurnitureClasses();
    TDialogAnswerer answers;
    return new TFrmKandrivel;
  }();
  return *form;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  TFrmKandrivel& form = MainForm();
  TDialogAnswerer answers;
  const std::string file = FuzzNamedFile("Kandrivel.xml", data, size);
  if (file.empty())
    return 0;
  form.LoadFormSettingsFile(file);
  if (answers.Messages.size() > 1)
    std::abort();
  if (form.RecentFiles().size() > static_cast<size_t>(RecentFilesMaxCount))
    std::abort();
  TXBSDoc saved;
  form.SaveFormSettings(saved);

  TXBSDoc doc;
  try {
    doc.LoadFromFile(file);
  } catch (const Exception&) {
    return 0;
  }
  if (TXBSNode* node = doc.FindNode("PreviewParams")) {
    TFormPreviewBox preview(node);
    const TBoxesSetupParams& setup = preview.BoxesSetupParams();
    if (setup.BoxCount < 1 || setup.BoxCount > MaxPreviewBoxCount)
      std::abort();
    TXBSDoc back;
    preview.SaveToRoot(&back);
  }
  QCoreApplication::processEvents(); // what the windows left to the event loop
  return 0;
}
