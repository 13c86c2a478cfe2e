/*
 * Runs the main window: it loads a library of box types, shows one of them in the frames and takes
 * edits back. The frames are loaded from FActiveParams, a copy of the record selected in
 * ComboBoxList; ButtonSaveClick assigns that copy to the record, and a cancel loads a fresh one.
 * Loading, adding, deleting and saving a record end in FillBoxList, which refills the list, shows
 * the active record and marks the library changed. CloseQuery stands before the steps that would
 * drop unsaved changes. Window settings pass through FXBSDoc, read in the constructor and written
 * in closeEvent.
 */
#include "app/FormKandrivel.h"

#include "app/BoxFastenerChooser.h"
#include "app/DynParamPanel.h"
#include "app/FormAbout.h"
#include "app/frames/BoardFrame.h"
#include "app/frames/GuideRailsFrame.h"
#include "app/frames/StandartFrame.h"
#include "app/frames/SysFrame.h"
#include "app/preview/BoxSetupFile.h"
#include "app/preview/FormBoxPreview.h"
#include "boxes/BoxKernel.h"
#include "boxes/BoxKinds.h"
#include "boxes/BoxesLibrary.h"
#include "fastenerlib/widgets/FastenerSelector.h"
#include "furniture/ParamFastener.h"
#include "persistence/ReplaceFile.h"
#include "persistence/Stream.h"
#include "platform/Exception.h"
#include "services/Dialogs.h"
#include "services/Localization.h"
#include "services/TextCase.h"
#include "settings/ActionDataStorage.h"
#include "settings/CommandLine.h"
#include "settings/FileDialogKinds.h"
#include "settings/MakerLibraries.h"
#include "settings/MvrParams.h"
#include "settings/SettingsFolders.h"
#include "view3d/GLControl.h"
#include "widgets/QtText.h"
#include "widgets/WheelWithFocus.h"
#include "widgets/WidgetServices.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFont>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <set>

namespace {

// The names become one string with CR LF between them and none after the last; SplitRecentFiles
// takes it apart again.
std::string JoinRecentFiles(const TStringList& Lines)
{
  std::string text;
  for (size_t i = 0; i < Lines.size(); ++i) {
    if (i > 0)
      text += "\r\n";
    text += Lines[i];
  }
  return text;
}

// Lines end with CR LF, CR or LF; empty lines are dropped.
TStringList SplitRecentFiles(const std::string& Text)
{
  TStringList lines;
  std::string line;
  // Runs one step past the end, so a last line without an ending is stored too. With a, CR, LF, b
  // the CR stores a and skips the LF, and the step past the end stores b.
  for (size_t i = 0; i <= Text.size(); ++i) {
    if (i == Text.size() || Text[i] == '\r' || Text[i] == '\n') {
      if (!line.empty())
        lines.push_back(line);
      line.clear();
      if (i + 1 < Text.size() && Text[i] == '\r' && Text[i + 1] == '\n')
        ++i;
    } else {
      line += Text[i];
    }
  }
  return lines;
}

QString MenuText(const std::string& Text)
{
  // A single & would mark a mnemonic and vanish from the item: A&B.bbb is passed on as A&&B.bbb
  // and shows as it is named.
  return ToQt(Text).replace('&', "&&");
}

QString Tr(const char* Text)
{
  // The text is looked up at the time of the call, so the language must be set before actions,
  // menus and panels are built.
  return ToQt(TranslateText(Text));
}

} // namespace

TFrmKandrivel::TFrmKandrivel(QWidget* parent, TFastenerSelectorContext* FastContext,
                             const TProgramComposition* Composition)
    : QMainWindow(parent), FComposition(Composition)
{
  setObjectName("TFrmKandrivel");
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  // Settings that are already set are used as they are. Otherwise the window makes and owns them,
  // and the order counts: the values are read first, the language is taken from them, and the
  // titles are translated after that.
  if (!MvrParams()) {
    FOwnParams = std::make_unique<TMvrParams>(SettingsFolder() + "Settings.xml", true);
    FOwnParams->Reload();
    SetMvrParams(FOwnParams.get());
    TLocalization::SetLanguage(FOwnParams->Main().ActiveLanguage);
    FOwnParams->Paths().GTTranslate(false);
    QCoreApplication::setApplicationName(ToQt(ProgramTitle()));
    TDialogs::ApplicationTitle = ProgramTitle();
  }
  FQtTranslator = FollowLanguageInQt(MvrParams()->Main().ActiveLanguage);
  // The menus need the actions, and LoadFormSettingsFile later updates the recent file menus, so
  // the three builders run in this order and before it.
  BuildActions();
  BuildMenus();
  BuildPanels();

  // A context passed in is used but not owned. Without one the window makes its own, whose GL
  // group has to exist first.
  if (!FastContext) {
    FFastGLGroup = std::make_unique<TGLControlGroup>();
    FFastContext = std::make_unique<TFastenerSelectorContext>();
    FFastContext->GLGroup = FFastGLGroup.get();
    FastContext = FFastContext.get();
  }
  FFastChooser = std::make_unique<TBrowserFastenerChooser>(*FastContext);
  // Kept for the destructor, which takes the callback out of the context again, whoever owns it.
  FFastContextUsed = FastContext;
  FastContext->GroupRenamed = [this](const std::string& OldPath, const std::string& NewPath) {
    FastenerGroupRenamed(OldPath, NewPath);
  };
  FFrameBoxesParams = new TFrmBoxParams(ScrollParams);
  FFrameBoxesParams->setObjectName("FFrameBoxesParams");
  ScrollParams->setWidget(FFrameBoxesParams);
  // Each kind of frame is given as a name and a factory; the factory gets its page and context
  // when it is called. The context's callbacks use FFastChooser, which is made above.
  FFrameBoxesParams->InitBoxes(
      {
          {"TBoxesFrameAdapterSys",
           [](QWidget* Page, const TBoxFrameContext& Context) -> std::unique_ptr<TBoxesFrameAdapter> {
             return TBoxesFrameAdapter::Create<TBoxesFrameAdapterSys>(Page, Context);
           }},
          {"TBoxesFrameAdapterStandart",
           [](QWidget* Page, const TBoxFrameContext& Context) -> std::unique_ptr<TBoxesFrameAdapter> {
             return TBoxesFrameAdapter::Create<TBoxesFrameAdapterStandart>(Page, Context);
           }},
          {"TBoxesFrameAdapterBoard",
           [](QWidget* Page, const TBoxFrameContext& Context) -> std::unique_ptr<TBoxesFrameAdapter> {
             return TBoxesFrameAdapter::Create<TBoxesFrameAdapterBoard>(Page, Context);
           }},
      },
      FrameContext());
  // The frames scroll: a wheel turned over a count list scrolls them instead.
  TakeWheelOnlyWithFocus(FFrameBoxesParams);

  FApplTitle = ProgramTitle();
  setWindowTitle(ToQt(FApplTitle));

  FXBSDoc = std::make_unique<TXBSDoc>("Kandrivel");
  // Comes before PlaceOnScreen, which asks FNeedShowPreview, and before a library is opened, which
  // adds its name to the recent list read here.
  LoadFormSettingsFile(FormSettingsFile());
  resize(752, 724);
  PlaceOnScreen();

  FBoxLibrary = std::make_unique<TBoxesLibrary>();
  FBoxLibrary->FastenerConverter = LegacyFastenerConverter();
  LabelBoxIsBox->setText("0 / 0");
  aSaveLib->setEnabled(false);

  // The first argument that is no switch names the library to open.
  for (const std::string& arg : CommandLineArgs())
    if (!SameText(arg, "/nologo")) {
      LoadLibrary(arg);
      // Further arguments are not looked at, so a second file name is not opened.
      break;
    }
  // Leaves to the first showEvent the work that needs a shown window.
  FFirstActivate = true;
  UpdateActions();
  RegisterAsHost();
}

TFrmKandrivel::~TFrmKandrivel()
{
  CloseDocumentWindows();
  // A context passed in may outlive this window, and its callback holds this.
  FFastContextUsed->GroupRenamed = nullptr;
  // The widgets outlive the library by a moment: they must not call back into it.
  ComboBoxList->blockSignals(true);
  FXBSDoc.reset();
  // The frames let go of the copy they were loaded from before FActiveParams frees it.
  FFrameBoxesParams->LoadBoxParams(nullptr, true);
  FBoxLibrary.reset();
  FActiveParams.reset();
  if (FOwnParams) {
    // The dialog kinds refer to the folders of this settings object.
    ClearDialogProperties();
    // Other code reaches the settings through MvrParams(), so the global pointer is cleared before
    // the object goes.
    SetMvrParams(nullptr);
    FOwnParams.reset(); // writes "Settings.xml"
  }
}

// The new path has to reach the library's records, the active copy, and the copies and guide rail
// frames of the adapters; one left out would still name the old group and could bring it back with
// a later save. A change in the records marks the library as changed, a change in the copies does
// not.
void TFrmKandrivel::FastenerGroupRenamed(const std::string& OldPath, const std::string& NewPath)
{
  if (FBoxLibrary->FollowFastenerGroupRename(OldPath, NewPath) > 0) {
    FBoxLibrary->IsChanged = true;
    aSaveLib->setEnabled(true);
  }
  if (FActiveParams)
    FollowFastenerGroupRename(*FActiveParams, OldPath, NewPath);
  for (int i = 0; i < FFrameBoxesParams->AdapterCount(); ++i) {
    TBoxesFrameAdapter& adapter = FFrameBoxesParams->Adapter(i);
    if (const TBoxParamsCustom* copy = adapter.ParamsCustom())
      FollowFastenerGroupRename(*copy, OldPath, NewPath);
    if (TFrmBoxGuideRails* rails = adapter.FrameBoxesGuideRails())
      rails->FollowFastenerGroupRename(OldPath, NewPath);
  }
}

// The callbacks hold this and read its members when they are called. FCutChooserState belongs to
// the window, so it lasts from one question about cuts to the next, whichever frame asks.
TBoxFrameContext TFrmKandrivel::FrameContext()
{
  TBoxFrameContext context;
  context.SelectFast = [this](const TParamFastener* Current, TFastKindSet Filter) {
    return TBoxKernel::SelectFast(*FFastChooser, Current, Filter);
  };
  context.ChooseCutBox = [this](TCutDocument& Cuts) { return TFrmCutParams::ChooseCutBox(Cuts, FCutChooserState); };
  return context;
}

std::string TFrmKandrivel::FormSettingsFile()
{
  TMvrParams* params = MvrParams();
  // The file name is appended without a separator, so the folder text has to end with one. Without
  // settings the general settings folder is used.
  return (params ? params->Paths().DocSet() : SettingsFolder()) + FormSettingsFileName;
}

// --- building ----------------------------------------------------------------------------

QAction* TFrmKandrivel::MakeAction(const char* Name, const char* Caption, const QKeySequence& Shortcut)
{
  auto* action = new QAction(Tr(Caption), this);
  action->setObjectName(Name);
  if (!Shortcut.isEmpty())
    action->setShortcut(Shortcut);
  return action;
}

void TFrmKandrivel::BuildActions()
{
  aNewLib = MakeAction("aNewLib", "Новая", QKeySequence(Qt::CTRL | Qt::Key_N));
  aOpenLib = MakeAction("aOpenLib", "Открыть...", QKeySequence(Qt::CTRL | Qt::Key_O));
  aSaveLib = MakeAction("aSaveLib", "Сохранить", QKeySequence(Qt::CTRL | Qt::Key_S));
  aSaveAsLib = MakeAction("aSaveAsLib", "Сохранить как...", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_S));
  aExit = MakeAction("aExit", "Выход", QKeySequence(Qt::ALT | Qt::Key_F4));
  aAddSys = MakeAction("aAddSys", "Добавить ящик \"Система Box\"", QKeySequence(Qt::CTRL | Qt::Key_1));
  aAddStandart = MakeAction("aAddStandart", "Добавить ящик \"Направляющие\"", QKeySequence(Qt::CTRL | Qt::Key_2));
  aAddBoard = MakeAction("aAddBoard", "Добавить ящик \"Выдвижная полка\"", QKeySequence(Qt::CTRL | Qt::Key_4));
  // Two actions sharing a key would both stay silent: Ctrl+4 belongs to the shelf.
  aAddFile = MakeAction("aAddFile", "Добавить из файла *.box", {});
  aMakeCopy = MakeAction("aMakeCopy", "Создать копию", QKeySequence(Qt::CTRL | Qt::Key_D));
  aDelete = MakeAction("aDelete", "Удалить", QKeySequence(Qt::CTRL | Qt::Key_Delete));
  aEdit = MakeAction("aEdit", "Редактировать", QKeySequence(Qt::CTRL | Qt::Key_R));
  // Without a handler and on no menu: their keys stay with the edit fields.
  aCopy = MakeAction("aCopy", "Копировать", QKeySequence(Qt::CTRL | Qt::Key_C));
  aPaste = MakeAction("aPaste", "Вставить", QKeySequence(Qt::CTRL | Qt::Key_V));
  aGetHelp = MakeAction("aGetHelp", "Вызов справки", QKeySequence(Qt::Key_F1));
  aAbout = MakeAction("aAbout", "О программе", {});
  aChangeFastDir = MakeAction("aChangeFastDir", "Выбрать папку с крепежом", {});
  aChangeBoxDir = MakeAction("aChangeBoxDir", "Выбрать папку с библиотеками ящиков", {});
  aChangeMtBasePath = MakeAction("aChangeMtBasePath", "Указать путь к базе материалов", {});
  aPreview = MakeAction("aPreview", "Предварительный просмотр", QKeySequence(Qt::CTRL | Qt::Key_W));
  // Qt flips the check mark before it sends triggered, so aPreviewExecute can read from the mark
  // whether to open or to close the window.
  aPreview->setCheckable(true);

  // There is no help yet; a display without OpenGL cannot show the preview.
  aGetHelp->setEnabled(false);
  aPreview->setEnabled(TFormPreviewBox::OpenGLAvailable());

  connect(aNewLib, &QAction::triggered, this, [this] { aNewLibExecute(); });
  connect(aOpenLib, &QAction::triggered, this, [this] { aOpenLibExecute(); });
  connect(aSaveLib, &QAction::triggered, this, [this] { aSaveLibExecute(); });
  connect(aSaveAsLib, &QAction::triggered, this, [this] { aSaveAsLibExecute(); });
  connect(aExit, &QAction::triggered, this, &QWidget::close);
  // The kind goes along as class info, so one AddBox serves the three types.
  connect(aAddSys, &QAction::triggered, this, [this] { AddBox(TBoxParamsSys::StaticClassInfo()); });
  connect(aAddStandart, &QAction::triggered, this, [this] { AddBox(TBoxParamsStandart::StaticClassInfo()); });
  connect(aAddBoard, &QAction::triggered, this, [this] { AddBox(TBoxParamsBoard::StaticClassInfo()); });
  connect(aAddFile, &QAction::triggered, this, [this] { aAddFileExecute(); });
  connect(aPreview, &QAction::triggered, this, [this] { aPreviewExecute(); });
  connect(aMakeCopy, &QAction::triggered, this, [this] { aMakeCopyExecute(); });
  connect(aDelete, &QAction::triggered, this, [this] { aDeleteExecute(); });
  connect(aEdit, &QAction::triggered, this, [this] { aEditExecute(); });
  connect(aAbout, &QAction::triggered, this, [] { TFormAbout::ShowForm(); });
  connect(aChangeFastDir, &QAction::triggered, this, [this] { aChangeFastDirExecute(); });
  connect(aChangeBoxDir, &QAction::triggered, this, [this] { aChangeBoxDirExecute(); });
  connect(aChangeMtBasePath, &QAction::triggered, this, [this] { aChangeMtBasePathExecute(); });
}

void TFrmKandrivel::BuildMenus()
{
  QMenu* file = menuBar()->addMenu(Tr("Файл"));
  file->setObjectName("MenuFile");
  file->addAction(aNewLib);
  // aOpenLib with a drop-down of the recent files; the plain item while there are none.
  mRecentFilesMenu = new QMenu(aOpenLib->text(), file);
  mRecentFilesMenu->setObjectName("mRecentFilesMenu");
  // The file items are made as the menu opens, so a change of the recent list needs no work on the
  // items.
  connect(mRecentFilesMenu, &QMenu::aboutToShow, this, [this] { mRecentFilesPopup(mRecentFilesMenu); });
  file->addMenu(mRecentFilesMenu);
  FOpenPlain = file->addAction(aOpenLib->text());
  FOpenPlain->setObjectName("aOpenLibPlain");
  // Passing the click on to aOpenLib leaves one handler for both ways of opening.
  connect(FOpenPlain, &QAction::triggered, aOpenLib, &QAction::trigger);
  file->addAction(aSaveLib);
  file->addAction(aSaveAsLib);
  file->addSeparator();
  file->addAction(aExit);

  QMenu* edit = menuBar()->addMenu(Tr("Правка"));
  edit->setObjectName("MenuEdit");
  FAddMenu = edit->addMenu(Tr("Добавить..."));
  // This is the submenu's own action. The toolbar button below uses it too, so disabling it in
  // BeginEditBox closes both ways to the add items.
  aAddNewBox = FAddMenu->menuAction();
  aAddNewBox->setObjectName("aAddNewBox");
  FAddMenu->setObjectName("MenuAddNewBox");
  FAddMenu->addAction(aAddSys);
  FAddMenu->addAction(aAddStandart);
  FAddMenu->addAction(aAddBoard);
  FAddMenu->addSeparator();
  FAddMenu->addAction(aAddFile);
  edit->addAction(aMakeCopy);
  edit->addAction(aDelete);
  edit->addAction(aEdit);

  QMenu* setup = menuBar()->addMenu(Tr("Настройки"));
  setup->setObjectName("MenuSettings");
  setup->addAction(aChangeFastDir);
  setup->addAction(aChangeBoxDir);
  setup->addAction(aChangeMtBasePath);
  setup->addAction(aPreview);
  mSkinList = setup->addMenu(Tr("Стиль интерфейса"));
  mSkinList->setObjectName("mSkinList");
  connect(mSkinList, &QMenu::aboutToShow, this, [this] { SkinListPopup(); });
  ItemLanguages = setup->addMenu("Language");
  ItemLanguages->setObjectName("ItemLanguages");
  connect(ItemLanguages, &QMenu::aboutToShow, this, [this] { ItemLanguagesInitPopup(); });

  QMenu* help = menuBar()->addMenu(Tr("Помощь"));
  help->setObjectName("MenuHelp");
  help->addAction(aGetHelp);
  help->addSeparator();
  help->addAction(aAbout);

  QToolBar* bar = addToolBar("SpTBXToolbar1");
  bar->setObjectName("SpTBXToolbar1");
  bar->setMovable(false);
  bar->addAction(aNewLib);
  auto* open = new QToolButton(bar);
  open->setObjectName("mRecentFiles");
  open->setDefaultAction(aOpenLib);
  mRecentFiles = new QMenu(open);
  mRecentFiles->setObjectName("mRecentFilesToolbar");
  connect(mRecentFiles, &QMenu::aboutToShow, this, [this] { mRecentFilesPopup(mRecentFiles); });
  open->setMenu(mRecentFiles);
  // A click on the button itself runs aOpenLib, the arrow beside it opens the recent files.
  open->setPopupMode(QToolButton::MenuButtonPopup);
  bar->addWidget(open);
  bar->addAction(aSaveLib);
  auto* add = new QToolButton(bar);
  add->setObjectName("ButtonAddNewBox");
  add->setDefaultAction(aAddNewBox);
  add->setPopupMode(QToolButton::InstantPopup);
  bar->addWidget(add);
  bar->addAction(aDelete);
  bar->addAction(aMakeCopy);
  bar->addAction(aEdit);
  bar->addAction(aPreview);
}

void TFrmKandrivel::BuildPanels()
{
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(4, 4, 4, 4);
  QFont tahoma("Tahoma");
  tahoma.setPixelSize(13);

  PanelList = new QWidget(central);
  PanelList->setObjectName("PanelList");
  auto* list = new QHBoxLayout(PanelList);
  list->setContentsMargins(0, 0, 0, 0);
  list->addWidget(new QLabel(Tr("Название ящика"), PanelList));
  ComboBoxList = new QComboBox(PanelList);
  ComboBoxList->setObjectName("ComboBoxList");
  ComboBoxList->setMaxVisibleItems(20);
  ComboBoxList->setFont(tahoma);
  list->addWidget(ComboBoxList, 1);
  LabelBoxIsBox = new QLabel("0 / 0", PanelList);
  LabelBoxIsBox->setObjectName("LabelBoxIsBox");
  list->addWidget(LabelBoxIsBox);
  // The list is still empty here. RefillComboOnly holds this signal back while it fills the list,
  // so the handler runs on the user's choice or when it is called directly.
  connect(ComboBoxList, &QComboBox::currentIndexChanged, this, [this] { ComboBoxListChange(); });
  layout->addWidget(PanelList);

  PanelEditing = new QWidget(central);
  PanelEditing->setObjectName("PanelEditing");
  auto* editing = new QHBoxLayout(PanelEditing);
  editing->setContentsMargins(0, 0, 0, 0);
  editing->addWidget(new QLabel(Tr("Название ящика"), PanelEditing));
  EditBoxName = new QLineEdit(PanelEditing);
  EditBoxName->setObjectName("EditBoxName");
  EditBoxName->setFont(tahoma);
  editing->addWidget(EditBoxName, 1);
  ButtonApply = new QPushButton(Tr("Применить"), PanelEditing);
  ButtonApply->setObjectName("ButtonApply");
  ButtonSave = new QPushButton(Tr("Сохранить"), PanelEditing);
  ButtonSave->setObjectName("ButtonSave");
  ButtonCancelEdit = new QPushButton(Tr("Отмена"), PanelEditing);
  ButtonCancelEdit->setObjectName("ButtonCancelEdit");
  for (QPushButton* button : {ButtonApply, ButtonSave, ButtonCancelEdit})
    editing->addWidget(button);
  connect(ButtonApply, &QPushButton::clicked, this, [this] { ButtonApplyClick(); });
  connect(ButtonSave, &QPushButton::clicked, this, [this] { ButtonSaveClick(); });
  connect(ButtonCancelEdit, &QPushButton::clicked, this, [this] { ButtonCancelEditClick(); });
  // PanelList and PanelEditing take turns above the frames: BeginEditBox and EndEditBox swap them.
  PanelEditing->hide();
  layout->addWidget(PanelEditing);

  Panel22 = new QWidget(central);
  Panel22->setObjectName("Panel22");
  auto* host = new QVBoxLayout(Panel22);
  host->setContentsMargins(0, 0, 0, 0);
  // The frames of the kinds are taller than a small screen: they scroll inside the window.
  ScrollParams = new QScrollArea(Panel22);
  ScrollParams->setObjectName("ScrollParams");
  ScrollParams->setWidgetResizable(true);
  ScrollParams->setFrameShape(QFrame::NoFrame);
  host->addWidget(ScrollParams);
  layout->addWidget(Panel22, 1);
  setCentralWidget(central);
}

// Frame includes the title bar and borders, Inner does not, and the result is an inner rectangle
// as setGeometry takes it. A frame that starts above or left of the area is moved in, then what
// sticks out at the bottom and right is cut off. With a frame from y 200 to 799, margins of 30
// above and 4 below and an area ending at 719, the bottom becomes 719 and the inner part runs from
// 230 to 715.
QRect FitFrameIntoArea(const QRect& Frame, const QRect& Inner, const QRect& Area)
{
  const int left = Inner.left() - Frame.left();
  const int top = Inner.top() - Frame.top();
  const int right = Frame.right() - Inner.right();
  const int bottom = Frame.bottom() - Inner.bottom();
  QRect frame = Frame;
  if (frame.top() < Area.top())
    frame.moveTop(Area.top());
  if (frame.left() < Area.left())
    frame.moveLeft(Area.left());
  // The lower limit leaves the margins and one pixel of contents, so the inner rectangle keeps a
  // positive height even if the frame starts near the end of the area. The width below is limited
  // in the same way.
  if (frame.bottom() > Area.bottom())
    frame.setBottom(std::max(Area.bottom(), frame.top() + top + bottom));
  if (frame.right() > Area.right())
    frame.setRight(std::max(Area.right(), frame.left() + left + right));
  return frame.adjusted(left, top, -right, -bottom);
}

QRect PreviewFrameBeside(const QRect& MainFrame, const QRect& Area)
{
  // QRect::right() is left + width - 1, hence the + 1 here and below. A main frame from 0 to 751
  // in an area from 0 to 1919 gives left 752 and width 1168.
  const int left = std::max(Area.left(), MainFrame.right() + 1);
  // The preview stays at least 200 wide, even if it then reaches past the area because the main
  // window leaves less room.
  return QRect(left, Area.top(), std::max(Area.right() + 1 - left, 200), Area.height());
}

QRect InnerOfFrame(const QRect& Frame, const QMargins& Margins)
{
  return Frame.marginsRemoved(Margins);
}

// Both rectangles are in screen coordinates, so their differences are the sizes of title bar and
// borders. They are 0 as long as the window has no frame.
QMargins FrameMargins(const QWidget& Window)
{
  const QRect frame = Window.frameGeometry();
  const QRect inner = Window.geometry();
  return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                  frame.bottom() - inner.bottom());
}

void TFrmKandrivel::PlacePreview()
{
  // A maximized or full screen preview fills its screen already and is left alone.
  if (!FFormPreviewBox || FFormPreviewBox->isMaximized() || FFormPreviewBox->isFullScreen())
    return;
  const QList<QScreen*> screens = QGuiApplication::screens();
  if (screens.isEmpty())
    return;
  QScreen* primary = QGuiApplication::primaryScreen();
  QRect frame;
  // With several screens the preview fills the first that is not the primary one: index 1 if
  // screens[0] is the primary, otherwise index 0. With one screen it takes what the main window
  // leaves to its right.
  if (screens.size() > 1)
    frame = screens[primary == screens[0] ? 1 : 0]->availableGeometry();
  else
    frame = PreviewFrameBeside(frameGeometry(), screens[0]->availableGeometry());
  // Until the window manager has framed the preview, the main window's frame is the
  // best guess of what its frame will take.
  const bool framed = FFormPreviewBox->isVisible() && FFormPreviewBox->frameGeometry() != FFormPreviewBox->geometry();
  const QRect inner = InnerOfFrame(frame, FrameMargins(framed ? static_cast<QWidget&>(*FFormPreviewBox) : *this));
  // The timers in aPreviewExecute call this again; a window that is already in place is not
  // touched.
  if (inner != FFormPreviewBox->geometry())
    FFormPreviewBox->setGeometry(inner);
}

void TFrmKandrivel::KeepFrameOnScreen()
{
  QScreen* primary = QGuiApplication::primaryScreen();
  if (!primary || isMaximized() || isFullScreen())
    return;
  // PlaceOnScreen gives the contents the full height of the area before the frame is known, so
  // title bar and border make the window too tall. The surplus is cut off here.
  const QRect inner = FitFrameIntoArea(frameGeometry(), geometry(), primary->availableGeometry());
  if (inner != geometry())
    setGeometry(inner);
}

void TFrmKandrivel::PlaceOnScreen()
{
  QScreen* primary = QGuiApplication::primaryScreen();
  if (!primary)
    return;
  const QRect wa = primary->availableGeometry();
  // The preview would fill the rest of a single screen beside the window.
  const bool besidePreview = FNeedShowPreview && aPreview->isEnabled() && QGuiApplication::screens().size() == 1;
  if (besidePreview) {
    move(wa.topLeft());
    resize(width(), wa.height());
  } else {
    resize(width(), wa.height());
    // Centred across the area and put at its top: with an area 1920 wide and a window of 752 the
    // left edge lies 584 from the area's left, since (1920 - 752) / 2 is 584.
    move(wa.left() + static_cast<int>(std::lround((wa.width() - width()) / 2.0)), wa.top());
  }
}

// --- the library and its list ----------------------------------------------------------

bool TFrmKandrivel::LoadLibrary(const std::string& FileName)
{
  // Whatever was being edited belonged to the library that goes away.
  if (FEditing)
    EndEditBox();
  AddFileToListExt(FileName, FListOpenBoxLibs, RecentFilesMaxCount);
  UpdateRecentMenus();
  FBoxLibrary->Clear();
  // An empty FileName is how aNewLibExecute asks for a new library: when the load fails for it,
  // the library ends empty and unchanged, and no message appears.
  bool result = false;
  std::string error;
  try {
    // A false result and an exception both end as a failed load. The text for the user comes from
    // LastError in the first case and from the exception in the second.
    result = FBoxLibrary->LoadFromFile(FileName);
    if (!result)
      error = FBoxLibrary->LastError();
  } catch (const std::exception& e) {
    // An error of the stored data (a value no kind knows, ...) names no file by itself.
    error = TranslateFmt("Не удаётся прочитать библиотеку ящиков %s: %s", {FileName, e.what()});
  }
  if (!result) {
    // An empty library of no file has nothing to save, whatever the one before had.
    FBoxLibrary->Clear();
    FBoxLibrary->IsChanged = false;
    // The legacy importer tells of a file of another version itself.
    if (!FileName.empty() && !error.empty())
      TDialogs::ErrBox(error);
  }
  FBoxLibFileName = result ? FileName : std::string();
  // FillBoxList marks the library as changed, so the state the load left is put aside here and
  // restored after it.
  const bool changed = FBoxLibrary->IsChanged;
  FShownRecord = nullptr; // the records are new, whatever their addresses
  FillBoxList();
  UpdateCaption();
  FBoxLibrary->IsChanged = changed;
  aSaveLib->setEnabled(changed);
  return result;
}

void TFrmKandrivel::UpdateCaption()
{
  if (FBoxLibFileName.empty())
    setWindowTitle(ToQt(FApplTitle));
  else
    setWindowTitle(ToQt(FApplTitle + " - [" + std::filesystem::path(FBoxLibFileName).filename().string() + "]"));
}

void TFrmKandrivel::FillBoxList()
{
  // The list comes first, since ComboBoxListChange reads the record from its items. The change
  // mark below is set without a condition, so a caller that changed nothing has to put its own
  // value back afterwards, as LoadLibrary and ButtonCancelEditClick do.
  RefillComboOnly();
  ComboBoxListChange();
  FBoxLibrary->IsChanged = true;
  aSaveLib->setEnabled(true);
  UpdateActions();
}

void TFrmKandrivel::RefillComboOnly()
{
  // clear and addItem move the current index; with signals on, ComboBoxListChange would run on a
  // half-filled list.
  const QSignalBlocker block(ComboBoxList);
  ComboBoxList->clear();
  // The item's data is the address of the record and holds until that record is freed. After
  // adding or deleting records the list must be refilled before the data is read again.
  for (int i = 0; i < FBoxLibrary->Count(); ++i)
    ComboBoxList->addItem(ToQt(FBoxLibrary->Items(i).Name),
                          QVariant::fromValue(reinterpret_cast<quintptr>(&FBoxLibrary->Items(i))));
  // The library keeps the selection, so it survives clearing the combo box.
  if (FBoxLibrary->Count() > 0)
    ComboBoxList->setCurrentIndex(FBoxLibrary->ActiveIndex());
  ShowListPosition();
}

void TFrmKandrivel::ShowListPosition()
{
  // Positions count from 1: index 0 of three items reads "1 / 3".
  LabelBoxIsBox->setText(ComboBoxList->count() == 0 ? QString("0 / 0")
                                                    : QString("%1 / %2").arg(ComboBoxList->currentIndex() + 1)
                                                          .arg(ComboBoxList->count()));
}

void TFrmKandrivel::ComboBoxListChange()
{
  if (ComboBoxList->count() == 0) {
    FShownRecord = nullptr;
    // With an empty list the frames are unloaded before the copy they showed is freed below, and
    // the preview is told last.
    FFrameBoxesParams->LoadBoxParams(nullptr, true);
    FFrameBoxesParams->SetEnabledBox(false);
    FActiveParams.reset();
    ShowListPosition();
    UpdatePreview();
    return;
  }
  const int selection = ComboBoxList->currentIndex();
  auto* item = reinterpret_cast<TBoxParamsCustom*>(ComboBoxList->itemData(selection).value<quintptr>());
  // Assigning the new copy frees the one before it, so the frames must be loaded with the new one
  // before they are used again.
  FActiveParams = item->MakeCopy();
  FBoxLibrary->SetActiveIndex(selection);
  FFrameBoxesParams->LoadBoxParams(FActiveParams.get(), true);
  // Another type opens at the top of its frame, not where the last one was left.
  if (item != FShownRecord) {
    ScrollParams->verticalScrollBar()->setValue(0);
    ScrollParams->horizontalScrollBar()->setValue(0);
    // Serves just for comparing addresses. It is set to nullptr where records are made or deleted,
    // since a new record may get the address of an old one and would pass for it.
    FShownRecord = item;
  }
  ShowListPosition();
  UpdatePreview();
}

void TFrmKandrivel::UpdateActions()
{
  const bool any = FBoxLibrary && FBoxLibrary->Count() > 0;
  for (QAction* action : {aCopy, aDelete, aEdit, aMakeCopy})
    action->setEnabled(any && !FEditing);
}

// --- editing one box ---------------------------------------------------------------------

void TFrmKandrivel::BeginEditBox(bool NewBox)
{
  // Without an active copy, as in an empty library, there is nothing to edit.
  if (!FActiveParams)
    return;
  // Tells ButtonCancelEditClick whether the record itself has to be removed again.
  FNewBox = NewBox;
  FEditing = true;
  EditBoxName->setText(ToQt(FActiveParams->Name));
  // The focus goes to the name before the list hides: left to find its own way, it
  // would land in the frames and scroll them to wherever it fell.
  PanelEditing->show();
  EditBoxName->setFocus();
  PanelList->hide();
  FFrameBoxesParams->SetEnabledBox(true);
  // The add submenu's own keys go silent with it.
  for (QAction* action : {aEdit, aDelete, aMakeCopy, aAddNewBox, aAddSys, aAddStandart, aAddBoard})
    action->setEnabled(false);
}

void TFrmKandrivel::EndEditBox()
{
  // Has to be cleared before UpdateActions runs below, which keeps edit, delete and copy disabled
  // while it is set.
  FEditing = false;
  PanelList->show();
  PanelEditing->hide();
  FFrameBoxesParams->SetEnabledBox(false);
  for (QAction* action : {aAddNewBox, aAddSys, aAddStandart, aAddBoard})
    action->setEnabled(true);
  // Editing, deleting and copying need a box: after cancelling the only new one there is none.
  UpdateActions();
}

bool TFrmKandrivel::ApplyEditBox()
{
  // Sorted, each text once.
  std::set<std::string> errors;
  const std::string name = FromQt(EditBoxName->text());
  // Names that differ just in upper and lower case count as the same. The active record is left
  // out of the comparison, or a box could not keep its own name.
  const std::string lowered = LowerCaseUtf8(name);
  const int active = FBoxLibrary->ActiveIndex();
  bool unique = true;
  for (int i = 0; i < FBoxLibrary->Count(); ++i)
    if (i != active && LowerCaseUtf8(FBoxLibrary->Items(i).Name) == lowered)
      unique = false;
  bool result = false;
  if (unique && FFrameBoxesParams->Params()) {
    FFrameBoxesParams->Params()->Name = name;
    TErrorList kindErrors;
    result = FFrameBoxesParams->ApplyBoxParams(kindErrors);
    errors.insert(kindErrors.begin(), kindErrors.end());
    if (result)
      UpdatePreview();
  } else if (!unique) {
    errors.insert(TranslateText("Ящик с таким наименованием уже существует.") + "\r" +
                  TranslateText("Измените наименование."));
  }
  if (!errors.empty()) {
    std::string text;
    for (const std::string& line : errors)
      text += (text.empty() ? "" : "\r\n") + line;
    TDialogs::ErrBox(text);
  }
  return result;
}

void TFrmKandrivel::ButtonApplyClick()
{
  // Unlike saving, applying leaves the library's record alone and the edit panel open, so the user
  // can look at the preview and go on.
  ApplyEditBox();
}

void TFrmKandrivel::ButtonSaveClick()
{
  // A refused name or value keeps the edit mode; ApplyEditBox has shown its errors by then.
  if (!ApplyEditBox())
    return;
  const int selection = ComboBoxList->currentIndex();
  if (selection >= 0) {
    auto* item = reinterpret_cast<TBoxParamsCustom*>(ComboBoxList->itemData(selection).value<quintptr>());
    // Here the edited copy goes into the library. The record keeps its place and its address, so
    // FShownRecord stays right and the frames are not scrolled back to the top.
    item->Assign(*FActiveParams);
    const QSignalBlocker block(ComboBoxList);
    ComboBoxList->setItemText(selection, EditBoxName->text());
  }
  EndEditBox();
  FillBoxList();
}

void TFrmKandrivel::ButtonCancelEditClick()
{
  // A new box is in the library from the start of its editing, so a cancel has to delete it. An
  // existing box was edited as a copy, and its record needs no repair.
  if (FNewBox) {
    FBoxLibrary->Delete(FBoxLibrary->ActiveIndex());
    FBoxLibrary->SetActiveIndex(FBoxLibrary->ActiveIndex() - 1);
    FShownRecord = nullptr;
    FillBoxList();
    // The type that came and went leaves the library as it was before.
    FBoxLibrary->IsChanged = FChangedBeforeNewBox;
    aSaveLib->setEnabled(FChangedBeforeNewBox);
  }
  EndEditBox();
  // Loads a fresh copy of the active record, which drops what was entered in the frames.
  ComboBoxListChange();
}

void TFrmKandrivel::AddBox(const TClassInfo& Kind)
{
  // Read before FillBoxList sets the mark, so a cancelled box can put the old value back.
  FChangedBeforeNewBox = FBoxLibrary->IsChanged;
  const int index = FBoxLibrary->ActiveIndex();
  // The new box goes in right behind the active one: with index 2 active it gets index 3.
  FBoxLibrary->InsertBox(index + 1, &Kind);
  // The first box of an empty library gets index 0, whatever the active index was before.
  FBoxLibrary->SetActiveIndex(FBoxLibrary->Count() == 1 ? 0 : index + 1);
  FShownRecord = nullptr;
  FillBoxList();
  BeginEditBox(true);
}

void TFrmKandrivel::aMakeCopyExecute()
{
  TBoxParamsCustom* active = FBoxLibrary->ActiveItem();
  if (!active)
    return;
  FChangedBeforeNewBox = FBoxLibrary->IsChanged;
  const int index = FBoxLibrary->ActiveIndex();
  TBoxParamsCustom& copy = FBoxLibrary->InsertBox(index + 1, &active->ClassInfo());
  // Assign runs before the name is set, so nothing it copies can replace the new name.
  copy.Assign(*active);
  // Two copies of one box would get the same name; ApplyEditBox then refuses the second until the
  // user changes it.
  copy.Name = active->Name + " " + TranslateText("копия");
  FBoxLibrary->SetActiveIndex(index + 1);
  FShownRecord = nullptr;
  FillBoxList();
  BeginEditBox(true);
}

void TFrmKandrivel::aDeleteExecute()
{
  if (!FActiveParams)
    return;
  if (!TDialogs::MsgDlgYesNo(TranslateFmt("Удалить ящик \"%s\" из библиотеки?", FActiveParams->Name),
                             mtConfirmation))
    return;
  FBoxLibrary->Delete(FBoxLibrary->ActiveIndex());
  FShownRecord = nullptr;
  FillBoxList();
}

void TFrmKandrivel::aEditExecute()
{
  BeginEditBox(false);
}

// --- files -------------------------------------------------------------------------------

bool TFrmKandrivel::CloseQuery()
{
  if (!FBoxLibrary->IsChanged)
    return true;
  // A library never saved has no file to name.
  const std::string question = FBoxLibFileName.empty()
                                   ? TranslateText("Сохранить изменения в новой библиотеке?")
                                   : TranslateFmt("Сохранить изменения в библиотеке %s?", FBoxLibFileName);
  // No goes on without saving, Yes tries to save first, and any other answer stops the step that
  // asked.
  const int answer = TDialogs::MessageDlg(question, mtConfirmation, {mbYes, mbNo, mbCancel});
  if (answer == mrNo)
    return true;
  if (answer != mrYes)
    return false;
  aSaveLibExecute();
  // A save that was cancelled or failed keeps the changes, and the program with them.
  return !FBoxLibrary->IsChanged;
}

void TFrmKandrivel::aNewLibExecute()
{
  if (CloseQuery())
    LoadLibrary("");
}

void TFrmKandrivel::aOpenLibExecute()
{
  if (!CloseQuery())
    return;
  std::string fileName;
  if (OpenFileDialog(OBBB, fileName))
    LoadLibrary(fileName);
}

void TFrmKandrivel::aSaveLibExecute()
{
  // Saves in place if the file has the extension .bbb, in upper or lower case. A new library has
  // no name and a legacy one has another extension, so both go to the dialog.
  if (LowerCaseUtf8(std::filesystem::path(FBoxLibFileName).extension().string()) == ".bbb")
    SaveLibrary();
  else
    aSaveAsLibExecute();
}

void TFrmKandrivel::aSaveAsLibExecute()
{
  // Works on a copy of the name: old.bb is offered as old.bbb, while FBoxLibFileName stays as it
  // is until a save has succeeded.
  std::string fileName = FBoxLibFileName;
  // A legacy library read in is offered for saving under its name with the extension
  // of today's libraries, never over the legacy file.
  if (LowerCaseUtf8(std::filesystem::path(fileName).extension().string()) == ".bb")
    fileName += "b";
  int filterIndex = 1;
  if (SaveFileDialog(SBBB, fileName, filterIndex))
    SaveLibraryToFile(fileName);
}

void TFrmKandrivel::SaveLibrary()
{
  SaveLibraryToFile(FBoxLibFileName);
}

void TFrmKandrivel::SaveLibraryToFile(const std::string& FileName)
{
  try {
    // After an error nothing below runs, so the file name and the change mark stay, and CloseQuery
    // sees that the library is still unsaved.
    FBoxLibrary->SaveToFile(FileName);
  } catch (const std::exception& e) {
    TDialogs::ErrBox(e.what());
    return;
  }
  FBoxLibFileName = FileName;
  UpdateCaption();
  FBoxLibrary->IsChanged = false;
  aSaveLib->setEnabled(false);
  AddFileToListExt(FileName, FListOpenBoxLibs, RecentFilesMaxCount);
  UpdateRecentMenus();
  // Saving sorts the library by name: the list follows, the selected box stays selected.
  RefillComboOnly();
}

void TFrmKandrivel::mRecentFilesPopup(QMenu* Menu)
{
  // Deletes the file items of the last opening; aOpenLib belongs to the window and survives this.
  Menu->clear();
  // The submenu in the menu bar has to offer the file dialog itself; on the toolbar a click on the
  // button does that.
  if (Menu == mRecentFilesMenu) {
    Menu->addAction(aOpenLib);
    Menu->addSeparator();
  }
  for (const std::string& file : FListOpenBoxLibs) {
    QAction* item = Menu->addAction(MenuText(file));
    // The name is captured by value: opening the file changes FListOpenBoxLibs, and a reference
    // into that list could be left dangling.
    connect(item, &QAction::triggered, this, [this, file] { RecentFileItemClick(file); });
  }
}

void TFrmKandrivel::RecentFileItemClick(const std::string& FileName)
{
  if (CloseQuery())
    LoadLibrary(FileName);
}

// --- settings ----------------------------------------------------------------------------

void TFrmKandrivel::aChangeFastDirExecute()
{
  // The present path goes into the dialog, and the setting is written after a true result, so a
  // cancel leaves it as it was. The two methods below work the same way.
  TMvrParamsPath& path = MvrParams()->Paths().FAST;
  std::string folder = path.GetPath();
  if (TDialogs::SelectPath(TranslateText("Выбор папки с крепежом"), folder))
    path.SetPath(folder);
}

void TFrmKandrivel::aChangeBoxDirExecute()
{
  TMvrParamsPath& path = MvrParams()->Paths().BOXES;
  std::string folder = path.GetPath();
  if (TDialogs::SelectPath(TranslateText("Выбор папки с библиотеками ящиков"), folder))
    path.SetPath(folder);
}

void TFrmKandrivel::aChangeMtBasePathExecute()
{
  TMvrParamsPath& path = MvrParams()->Paths().MtBase;
  std::string base = path.GetPath();
  if (ShowMaterialBaseForm(base))
    path.SetPath(base);
}

void TFrmKandrivel::SkinListPopup()
{
  // The items are made anew as the menu opens, so the check mark follows the skin in use.
  mSkinList->clear();
  for (const std::string& name : FSkins.SkinNames()) {
    QAction* item = mSkinList->addAction(MenuText(name));
    item->setCheckable(true);
    item->setChecked(name == FSkins.CurrentSkin());
    connect(item, &QAction::triggered, this, [this, name] { FSkins.SetSkin(name); });
  }
}

void TFrmKandrivel::ItemLanguagesInitPopup()
{
  ItemLanguages->clear();
  std::vector<std::string> codes;
  // Without any translations a single item, which has no handler, tells where they are expected.
  if (TLocalization::GetLanguageList(codes) == 0) {
    ItemLanguages->addAction(MenuText(TranslateFmt("Нет переводов в папке %slocale/", ProgramFolder())));
    return;
  }
  // The language the settings ask for is marked: the one shown, or the one chosen for
  // the next start.
  TMvrParams* settings = MvrParams();
  const std::string chosen = settings && !settings->Main().ActiveLanguage.empty() ? settings->Main().ActiveLanguage
                                                                                  : TLocalization::CurrentLanguage();
  auto* group = new QActionGroup(ItemLanguages);
  for (const std::string& code : codes) {
    QAction* item = ItemLanguages->addAction(MenuText(TLocalization::GetLanguageName(code)));
    item->setToolTip(ToQt(code));
    item->setStatusTip(ToQt(code));
    item->setCheckable(true);
    item->setChecked(SameText(code, chosen));
    group->addAction(item);
    // The choice goes into the settings for the next start, and the texts on screen keep their
    // language. The code is captured by value because the list of codes ends with this method.
    connect(item, &QAction::triggered, this, [code] {
      if (TMvrParams* params = MvrParams())
        params->Main().ActiveLanguage = code;
      TDialogs::MsgBox(TranslateText("Please restart program to apply new language"));
    });
  }
}

void TFrmKandrivel::LoadFormSettingsFile(const std::string& FileName)
{
  FXBSDoc->Clear();
  FFormSettingsUnreadable = false;
  try {
    FXBSDoc->LoadFromFile(FileName);
    // A value of another type than its key's reads as damage of the file too.
    LoadFormSettings(*FXBSDoc);
    // Ends the successful case here; the failed ones go on to the call at the end, which reads
    // from an empty document.
    return;
  } catch (const EFileStreamError&) {
    // Missing or unreadable: the defaults stay.
    FXBSDoc->Clear();
    std::error_code ec;
    // A missing file leaves the flag false, so it is created on exit. A file that exists but could
    // not be read sets the flag, and closeEvent then does not write over it. The form of exists
    // with an error code does not throw.
    FFormSettingsUnreadable = std::filesystem::exists(FileName, ec);
  } catch (const std::exception& e) {
    // Empties what was read before the error, so the last call finds no keys and takes the
    // defaults.
    FXBSDoc->Clear();
    TDialogs::ErrBox(TranslateFmt("Не удалось прочитать настройки окна из файла %s: %s", {FileName, e.what()}));
    // Told once: what the file held stays beside it, and the defaults are saved over it
    // on exit. Without that copy the file is left as it is.
    FFormSettingsUnreadable = !KeepDamagedCopy(FileName);
  }
  LoadFormSettings(*FXBSDoc);
}

void TFrmKandrivel::LoadFormSettings(TXBSNode& Doc)
{
  FListOpenBoxLibs = SplitRecentFiles(Doc.ReadString("RecentFiles"));
  // A longer list in the file is cut to its first RecentFilesMaxCount names.
  if (FListOpenBoxLibs.size() > static_cast<size_t>(RecentFilesMaxCount))
    FListOpenBoxLibs.resize(RecentFilesMaxCount);
  FNeedShowPreview = Doc.ReadBool("NeedShowPreview", true);
  const std::string skin = Doc.ReadString("CurrentSkinName", DefaultSkinName);
  // A stored name that FSkins does not know leaves the present skin in place.
  if (FSkins.HasSkin(skin))
    FSkins.SetSkin(skin);
  UpdateRecentMenus();
}

void TFrmKandrivel::UpdateRecentMenus()
{
  const bool any = !FListOpenBoxLibs.empty();
  // The submenu and the plain item stand in for each other, so one of them shows at a time. The
  // toolbar button loses its drop-down while the list is empty.
  mRecentFilesMenu->menuAction()->setVisible(any);
  FOpenPlain->setVisible(!any);
  if (auto* open = findChild<QToolButton*>("mRecentFiles"))
    open->setMenu(any ? mRecentFiles : nullptr);
}

void TFrmKandrivel::SaveFormSettingsFile(const std::string& FileName)
{
  FXBSDoc->Clear();
  FXBSDoc->SetName("Kandrivel");
  SaveFormSettings(*FXBSDoc);
  const std::string bytes = FXBSDoc->GetRawByteStr();
  // The document is complete in memory before the file is touched. A write that stores fewer bytes
  // than asked counts as a failure, while an empty document has nothing to write and succeeds.
  const int error = WriteFileReplacing(FileName, [&bytes](std::FILE* File) {
    return bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), File) == bytes.size();
  });
  // The caller has to catch this; closeEvent shows the text and closes the window all the same.
  if (error != 0)
    throw Exception(TranslateFmt("Не удалось сохранить настройки окна в файл %s: %s", {FileName, std::strerror(error)}));
}

void TFrmKandrivel::SaveFormSettings(TXBSNode& Doc)
{
  Doc.NodesClear();
  Doc.WriteString("RecentFiles", JoinRecentFiles(FListOpenBoxLibs));
  // Without a preview window the choice read at the start is kept as it was.
  Doc.WriteBool("NeedShowPreview", FNeedShowPreview, true);
  Doc.WriteString("CurrentSkinName", FSkins.CurrentSkin());
  if (FFormPreviewBox)
    FFormPreviewBox->SaveToRoot(Doc.FindOrCreate("PreviewParams"));
}

// --- box setup files and the preview ------------------------------------------------------

void TFrmKandrivel::aAddFileExecute()
{
  std::string fileName;
  if (OpenFileDialog(OBOX, fileName))
    AddBoxFromFile(fileName);
}

void TFrmKandrivel::AddBoxFromFile(const std::string& FileName)
{
  TBoxesSetupParamsData data;
  try {
    // A false result, an exception and a file without a box each end in a message before the
    // library is touched.
    if (!data.LoadFromFile(FileName)) {
      TDialogs::ErrBox(data.LastError());
      return;
    }
  } catch (const std::exception& e) {
    TDialogs::ErrBox(TranslateFmt("Не удалось прочитать файл %s: %s", {FileName, e.what()}));
    return;
  }
  if (!data.BoxParams) {
    TDialogs::ErrBox(TranslateFmt("В файле %s нет типа ящика", FileName));
    return;
  }
  // The record is made with the kind of the box that was read and then takes over its values. It
  // goes to the end of the list and, unlike in AddBox, no editing starts.
  TBoxParamsCustom& box = FBoxLibrary->NewBox(&data.BoxParams->ClassInfo());
  box.Assign(*data.BoxParams);
  FBoxLibrary->SetActiveIndex(FBoxLibrary->Count() - 1);
  FShownRecord = nullptr;
  FillBoxList();
}

void TFrmKandrivel::aPreviewExecute()
{
  if (aPreview->isChecked()) {
    if (FFormPreviewBox)
      return;
    FFormPreviewBox = new TFormPreviewBox(FXBSDoc->FindOrCreate("PreviewParams"), this);
    // The window reports back through these two callbacks: one has it given the current box again,
    // the other lets the main window forget it when it closes.
    FFormPreviewBox->OnUpdateView = [this] { UpdatePreview(); };
    FFormPreviewBox->OnClosePreview = [this] { PreviewClosed(); };
    PlacePreview();
    FFormPreviewBox->show();
    // Placed again once both windows have their frames.
    for (const int delay : {0, 300})
      QTimer::singleShot(delay, FFormPreviewBox, [this] { PlacePreview(); });
    UpdatePreview();
  } else if (FFormPreviewBox) {
    // Saved before close(), whose callback sets FFormPreviewBox to nullptr.
    FFormPreviewBox->SaveToRoot(FXBSDoc->FindOrCreate("PreviewParams"));
    FFormPreviewBox->close(); // its close callback forgets it
  }
}

void TFrmKandrivel::UpdatePreview()
{
  // Without a type the preview forgets the one it had (the frame host freed it).
  if (FFormPreviewBox)
    FFormPreviewBox->UpdateBox(FFrameBoxesParams->Params());
}

void TFrmKandrivel::PreviewClosed()
{
  const QSignalBlocker block(aPreview);
  aPreview->setChecked(false);
  // From here on UpdatePreview does nothing, and checking aPreview again makes a new window.
  FFormPreviewBox = nullptr;
}

// --- window events -----------------------------------------------------------------------

void TFrmKandrivel::closeEvent(QCloseEvent* Event)
{
  // Ignoring the event keeps the window open when the user cancels or the save does not succeed.
  if (!CloseQuery()) {
    Event->ignore();
    return;
  }
  // The flag is set when the settings file exists but could be neither read nor copied aside;
  // writing now would lose what it holds.
  if (!FFormSettingsUnreadable) {
    try {
      SaveFormSettingsFile(FormSettingsFile());
    } catch (const std::exception& e) {
      TDialogs::ErrBox(e.what());
    }
  }
  Event->accept();
}

void TFrmKandrivel::showEvent(QShowEvent* Event)
{
  QMainWindow::showEvent(Event);
  // Show events come again, for instance when a minimized window is restored; the rest is meant
  // for the first one.
  if (!FFirstActivate)
    return;
  FFirstActivate = false;
  // The frame is known only once the window manager has framed the window.
  QTimer::singleShot(0, this, [this] { KeepFrameOnScreen(); });
  // A second try for a window manager that frames the window later. KeepFrameOnScreen changes
  // nothing if the window fits.
  QTimer::singleShot(300, this, [this] { KeepFrameOnScreen(); });
  // trigger() flips the check mark and sends triggered as a click does; setChecked alone would
  // send no triggered and open no window.
  if (FNeedShowPreview && aPreview->isEnabled())
    aPreview->trigger();
}

void TFrmKandrivel::Wake(const std::vector<std::string>& Files)
{
  // The names are kept here and not opened; the rest brings the window to the front, restoring it
  // first if it is minimized.
  FForwarded = Files;
  if (isMinimized())
    showNormal();
  raise();
  activateWindow();
}
