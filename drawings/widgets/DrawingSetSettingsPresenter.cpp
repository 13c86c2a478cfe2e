/*
 * Carries out the commands of a drawing-set settings dialog: it changes the shared settings
 * object, then brings the drawing maker and the view into line with it. Params() fetches that
 * object anew on each call, so no reference to it is kept between commands. Where the active set
 * changes, the order is fixed: the view first writes its controls into the old set, then the
 * settings change, then the maker follows, and last the view reloads. Deleting a set or loading a
 * file leaves out the first step, because the values on screen belong to settings about to go. The
 * remaining functions are stateless conversions between settings values and what the controls
 * show.
 */
#include "drawings/widgets/DrawingSetSettingsPresenter.h"

#include "drawings/DrawingError.h"
#include "drawings/maker/DrawingMaker.h"
#include "services/Dialogs.h"
#include "services/Format.h"
#include "services/Localization.h"
#include "services/NumberText.h"
#include "services/TextCase.h"
#include "settings/FileDialogKinds.h"

#include <pugixml.hpp>

#include <exception>

namespace {

std::string T(const char* Text) { return TranslateText(Text); }

// The file the user chose in a set-file dialog; empty when cancelled.
std::string AskSetFile(TFileDialogRun::TDialogClass Class, const std::string& Start)
{
  TFileDialogRun run;
  run.DialogClass = Class;
  run.Title = TDrawingSetSettingsPresenter::SetFileTitle();
  run.Filter = TDrawingSetSettingsPresenter::SetFileFilter();
  run.DefaultExt = "pdrw";
  run.FileName = Start;
  // Asking about an existing file makes sense for saving alone; when opening, the file is expected
  // to exist.
  run.OverwritePrompt = Class == TFileDialogRun::dcSave;
  if (!RunFileDialog(run))
    return {};
  return run.Files.front();
}

// The values a project run brings from outside; a set file must not change them.
struct TProjectValues {
  bool ProjectDrawings = false;
  bool ShowParams = true;
  std::string ProjectOrderName;
  // A pugixml node is a light handle, not a copy of the tree: the document that owns it must
  // outlive this object.
  pugi::xml_node SpecificXML;

  // Copies the values, so that they outlast the settings object, which LoadSetFile frees between
  // taking and putting back.
  explicit TProjectValues(const TCreateDrawingsParams& P)
      : ProjectDrawings(P.ProjectDrawings), ShowParams(P.ShowParams), ProjectOrderName(P.ProjectOrderName),
        SpecificXML(P.SpecificXML)
  {
  }
  void PutBack(TCreateDrawingsParams& P) const
  {
    P.ProjectDrawings = ProjectDrawings;
    P.ShowParams = ShowParams;
    P.ProjectOrderName = ProjectOrderName;
    P.SpecificXML = SpecificXML;
  }
};

} // namespace

TDrawingSetSettingsPresenter::TDrawingSetSettingsPresenter(TDrawingMaker& Maker, IDrawingSetSettingsView& View)
    : FMaker(Maker), FView(View)
{
}

TCreateDrawingsParams& TDrawingSetSettingsPresenter::Params() { return CreateDrawingsParams(); }

std::vector<std::string> TDrawingSetSettingsPresenter::SetNames() const
{
  TStringList names;
  Params().GetSetList(names);
  return {names.begin(), names.end()};
}

std::string TDrawingSetSettingsPresenter::Caption() const
{
  return T("Создание чертежей и таблиц") + " - [" + ActiveSet().Name + "]";
}

std::string TDrawingSetSettingsPresenter::SetNameError(const std::string& Name)
{
  if (Name.empty())
    return T("Недопустимое наименование настройки, введите новое");
  for (const auto& set : Params().ParamsSetList.Items)
    if (SameTextUtf8(set->Name, Name))
      return T("Настройка с таким наименованием уже существует, введите новое название");
  return {};
}

void TDrawingSetSettingsPresenter::FollowActiveSet(bool CheckBands)
{
  FMaker.SetActiveParams();
  // The bands are checked after the maker has taken the active set. Choosing or adding a set
  // passes false and skips this; deleting a set and loading a file pass true.
  if (CheckBands) {
    FMaker.ButtsDrawing().CheckAll();
    FMaker.ButtsSpecif().CheckAll();
  }
}

bool TDrawingSetSettingsPresenter::ChooseSet(int Index)
{
  TCreateDrawingsParamsSetList& list = Params().ParamsSetList;
  // The range test comes first, so Items is not read out of bounds: with three sets, -1 and 3 both
  // stop here. Choosing the set already active changes nothing and counts as refused.
  if (Index < 0 || Index >= list.Count() || list.Items[size_t(Index)]->Name == ActiveSet().Name)
    return false;
  // A refused blank contour was told and does not hold the change up.
  FView.SaveControls();
  // SaveControls writes into the active set, so it has to run before this line; afterwards the old
  // set's values would land in the new one.
  list.ActiveSetIndex = Index;
  // The frames show the new set's filters; the maker's lists must draw by the same.
  FollowActiveSet(false);
  FView.SetListChanged();
  FView.LoadControls();
  return true;
}

bool TDrawingSetSettingsPresenter::AddSet()
{
  std::string name;
  if (!TDialogs::InputQuery(T("Новая настройка"), T("Введите название новой настройки"), name))
    return false;
  if (const std::string error = SetNameError(name); !error.empty()) {
    TDialogs::ErrBox(error);
    return false;
  }
  // Saved before cloning, so that the new set starts from what the controls show and the old set
  // keeps it too.
  FView.SaveControls();
  Params().CloneActiveParams();
  // The name goes to whichever set is active now, so this relies on CloneActiveParams leaving the
  // copy active.
  ActiveSet().Name = name;
  FollowActiveSet(false);
  FView.SetListChanged();
  FView.LoadControls();
  return true;
}

bool TDrawingSetSettingsPresenter::RenameSet()
{
  std::string name = ActiveSet().Name;
  // The box opens with the present name; confirming it unchanged is refused by SetNameError as a
  // duplicate.
  if (!TDialogs::InputQuery(T("Переименование настройки"), T("Введите новое название настройки"), name))
    return false;
  if (const std::string error = SetNameError(name); !error.empty()) {
    TDialogs::ErrBox(error);
    return false;
  }
  // A name alone changes, so neither the maker's filters nor the other controls need a reload.
  ActiveSet().Name = name;
  FView.SetListChanged();
  return true;
}

bool TDrawingSetSettingsPresenter::DeleteSet()
{
  // One set has to remain, because the caption, the controls and the maker all work from an active
  // set.
  if (Params().ParamsSetList.Count() < 2) {
    TDialogs::ErrBox(T("Нельзя удалить единственную настройку"));
    return false;
  }
  Params().DeleteActiveParams();
  FollowActiveSet(true);
  FView.SetListChanged();
  FView.LoadControls();
  return true;
}

bool TDrawingSetSettingsPresenter::SaveSetFile()
{
  const std::string file = AskSetFile(TFileDialogRun::dcSave, {});
  if (file.empty())
    return false;
  try {
    Params().SaveToFile(file);
  } catch (const std::exception& E) {
    TDialogs::ErrBox(E.what());
    return false;
  }
  return true;
}

bool TDrawingSetSettingsPresenter::LoadSetFile()
{
  const std::string file = AskSetFile(TFileDialogRun::dcOpen, {});
  if (file.empty())
    return false;
  // The file is read on the side first: one that is not a settings file must not
  // take the place of the settings in force.
  if (const std::string fault = TCreateDrawingsParams::SetFileFault(file); !fault.empty()) {
    TDialogs::ErrBox(Format(T("Файл настроек %s не прочитан: %s"), {file, fault}));
    return false;
  }
  // Taken before Free, since the values live in the object that is about to go.
  const TProjectValues kept(Params());
  TCreateDrawingsParamsStore& store = CreateDrawingsParamsStore();
  store.Free();
  try {
    store.Get(file);
  } catch (const std::exception& E) {
    TDialogs::ErrBox(E.what());
  }
  // Params() is called again here: a reference obtained before Free would point to the old object.
  kept.PutBack(Params());
  FollowActiveSet(true);
  FView.SetListChanged();
  FView.LoadControls();
  return true;
}

void TDrawingSetSettingsPresenter::TxtSaveBoxes(TTxtSaveMode Mode, bool& ToDisk, bool& ToLibrary)
{
  // Each box is cleared by the one mode that excludes it, so txtsmToAll sets both.
  ToDisk = Mode != txtsmToLibrary;
  ToLibrary = Mode != txtsmToDisk;
}

TTxtSaveMode TDrawingSetSettingsPresenter::TxtSaveModeOf(bool ToDisk, bool ToLibrary, TTxtSaveMode Mode)
{
  // Both boxes are tested first, or the single tests below would catch that case. For the three
  // modes this undoes TxtSaveBoxes: txtsmToDisk gives true and false, which gives txtsmToDisk
  // again.
  if (ToDisk && ToLibrary)
    return txtsmToAll;
  if (ToLibrary)
    return txtsmToLibrary;
  if (ToDisk)
    return txtsmToDisk;
  return Mode;
}

// The item numbers must agree with SortAssemblyType: sstName gives 2, and 2 gives sstName. Any
// type not named here goes to item 3.
int TDrawingSetSettingsPresenter::SortAssemblyItem(TSpecifSortType Type)
{
  switch (Type) {
  case sstNone:
    return 0;
  case sstPosit:
    return 1;
  case sstName:
    return 2;
  default:
    return 3;
  }
}

TSpecifSortType TDrawingSetSettingsPresenter::SortAssemblyType(int Item)
{
  switch (Item) {
  case 0:
    return sstNone;
  case 1:
    return sstPosit;
  case 2:
    return sstName;
  // Item 3 and any number outside 0 to 2, such as -1, end here.
  default:
    return sstCount;
  }
}

std::string TDrawingSetSettingsPresenter::BlankContourError(const TCreateDrawingsParamsDrawing& Drawing)
{
  // Just the pair of gsBlank and cbtNotDraw is refused; either one with another partner passes.
  if (Drawing.GabaritSize != gsBlank || Drawing.Advanced.ContourBlankType != cbtNotDraw)
    return {};
  return T("Отрисовка контура заготовки отключена.") + "\n" + T("Измените настройку ") + "\"" +
         T("Габаритные размеры") + "\"";
}

double TDrawingSetSettingsPresenter::NumberOf(const std::string& Text, double Default)
{
  double value = 0;
  return TryTypedTextToFloat(Text, value) ? value : Default;
}

std::string TDrawingSetSettingsPresenter::NumberText(double Value) { return FloatToText(Value); }

std::string TDrawingSetSettingsPresenter::SetFileFilter()
{
  // The text before the bar is shown to the user and is translated; the pattern after it is not,
  // and has to match the extension set in AskSetFile.
  return T("Файлы настроек выпуска чертежей(*.pdrw)") + "|*.pdrw";
}

std::string TDrawingSetSettingsPresenter::SetFileTitle() { return T("Введите имя файла настроек"); }
