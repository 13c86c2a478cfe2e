/*
 * Builds the drawing settings dialog, fills its controls from the active settings set and writes
 * them back when the user accepts. Helpers such as Check and Combo create a control and push a
 * pair of functions into FBindings; LoadControls runs the load halves, SaveControls the save
 * halves, and the main page and embedded frames have their own load and save code. The set is
 * looked up through TDrawingSetSettingsPresenter on use, so the same controls serve whichever set
 * is active. FBuilt, FIsLoadParams and FFillingSets hold back handlers while controls are built or
 * filled, and done() decides whether the dialog may close.
 */
#include "drawings/widgets/DrawingSetSettingsDialog.h"

#include "draft2d/widgets/LineTypeItems.h"
#include "drawings/sheets/AlignViews.h"
#include "drawings/drawers/DrawingCalc.h"
#include "drawings/maker/DrawingMaker.h"
#include "drawings/sheets/DrawingObjects.h"
#include "drawings/partner/OrderData.h"
#include "drawings/widgets/BlockPartsListFrame.h"
#include "drawings/widgets/ColumnOrderDialog.h"
#include "drawings/widgets/FastenerSymbolDialog.h"
#include "drawings/widgets/GrooveSymbolDialog.h"
#include "drawings/widgets/LayoutDesigner.h"
#include "drawings/widgets/ModelViewFrames.h"
#include "drawings/widgets/OutputInfoDialog.h"
#include "drawings/widgets/ScaleListDialog.h"
#include "drawings/widgets/TitleBlockDialogs.h"
#include "drawings/widgets/VisibilityFrames.h"
#include "draftcmds/widgets/DimensionForms.h"
#include "furniture/FurnitureModel.h"
#include "kernel3d/Model3D.h"
#include "services/Dialogs.h"
#include "services/Localization.h"
#include "services/TextUtils.h"
#include "settings/FileDialogKinds.h"
#include "settings/MvrParams.h"
#include "widgets/QtText.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using DrawingRules::TDrawingCalc;

// Outside any namespace: the macro declares the resource's initialiser.
static void InitSettingsPictures()
{
  // Qt does not register a resource linked in from a static library by itself, so it is named
  // here. Qt accepts repeated calls, and the constructor therefore needs no guard of its own.
  Q_INIT_RESOURCE(SettingsPictures);
}

namespace {

std::string T(const char* Text) { return TranslateText(Text); }
QString Q(const char* Text) { return ToQt(Text); }

// Line types run from 0 to 9. The two conversions below, the sample pictures and the list of names
// in MakeDrawingPages all rely on this one size.
constexpr int LineTypeItems = 10;

// Item N of a line-type list is line type N + 1; the auxiliary type 0 comes last, as
// in the drafting lists.
int LineTypeItem(uint8_t LineType) { return (int(LineType) + LineTypeItems - 1) % LineTypeItems; }
// The inverse of LineTypeItem. Types 1, 9 and 0 sit at items 0, 8 and 9, and those items give back
// 1, 9 and 0. Adding LineTypeItems - 1 in the other function, instead of subtracting 1, keeps the
// remainder from going negative for type 0.
uint8_t LineTypeOfItem(int Item) { return uint8_t((Item + 1) % LineTypeItems); }

// The items of a line-type list show the line's sample beside its number; item N is
// line type N + 1.
void LineTypeSamples(QComboBox* Combo)
{
  // For a ten-item list this asks for bitmaps 1 to 9 and then 0, the same order as LineTypeOfItem.
  // An item whose bitmap is null keeps its number and gets no icon.
  for (int i = 0; i < Combo->count(); ++i) {
    const QImage sample = LoadLineTypeBitmap((i + 1) % LineTypeItems);
    if (!sample.isNull())
      Combo->setItemIcon(i, QIcon(QPixmap::fromImage(sample)));
  }
  // The icon size is taken from the sample of type 1; without it the list keeps the style's
  // default size, which may scale wide samples down.
  const QImage first = LoadLineTypeBitmap(1);
  if (!first.isNull())
    Combo->setIconSize(first.size());
}

// A page's remembered index, held within its page control.
void ShowPage(QTabWidget* Tabs, int Index) { Tabs->setCurrentIndex(Index >= 0 && Index < Tabs->count() ? Index : 0); }

} // namespace

// The order matters here. The pages come first because they create the page controls, lists and
// frames used below; the remembered tabs are restored before the side lists copy the current page;
// and the values are loaded last, when the handlers are connected and can act on complete
// controls.
TFormDrawingsMain::TFormDrawingsMain(TDrawingMaker& Maker, QWidget* Parent)
    : TForm(Parent), FMaker(Maker), FPresenter(Maker, *this)
{
  setObjectName("FormDrawingsMain");
  // Done before any picture is asked for by its ":/" path, as UpdateBasePicture does during
  // LoadControls.
  InitSettingsPictures();
  auto* layout = new QVBoxLayout(this);
  PageControlMain = new QTabWidget(this);
  PageControlMain->setObjectName("PageControlMain");
  PageControlMain->addTab(MakeMainPage(), Q("Главная"));
  PageControlMain->addTab(MakeDrawingPages(), Q("Чертеж"));
  PageControlMain->addTab(MakeAssemblyPages(), Q("Сборочный чертеж"));
  PageControlMain->addTab(MakeSpecifPages(), Q("Спецификация"));
  PageControlMain->addTab(MakeTitlePage(), Q("Титульный лист"));
  PageControlMain->addTab(MakeStampPage(), Q("Штамп"));
  layout->addWidget(PageControlMain, 1);
  layout->addWidget(MakeBottomBar());
  // Within a 1366 x 768 screen; the pages scroll when the fonts are large.
  resize(900, 640);
  setMaximumSize(1366, 740);

  // Without the program settings a default-constructed value stands in, and ShowPage turns an
  // index that does not fit into page 0.
  const TMvrDrawingsInterface remembered = MvrParams() ? MvrParams()->Main().DrawingsInterface : TMvrDrawingsInterface{};
  ShowPage(PageControlMain, remembered.PageIndexMain);
  ShowPage(PageControlAdv, remembered.PageIndexAdv);
  ShowPage(PageControlDrawing, remembered.PageIndexDrawing);
  ShowPage(PageControlAssembly, remembered.PageIndexAssembly);
  ShowPage(PageControlSpecif, remembered.PageIndexSpecif);
  // Fills ComboSets, which MakeBottomBar has created and connected by now. FFillingSets keeps this
  // filling from being taken for a choice by the user.
  SetListChanged();
  // The choice between all and selected panels is open only when MakeForSelected is set on entry;
  // otherwise both buttons stay grey with the first one checked.
  RadioSelectedPanels->setEnabled(TDrawingSetSettingsPresenter::Params().MakeForSelected);
  RadioAllPanels->setEnabled(TDrawingSetSettingsPresenter::Params().MakeForSelected);
  // Runs after ShowPage, because the list takes its current row from the tab shown at this moment.
  TabsToListBox(PageControlDrawing, ListDrawing);
  TabsToListBox(PageControlSpecif, ListSpecif);
  // The enabled states follow every option they depend on.
  for (QCheckBox* box : findChildren<QCheckBox*>())
    connect(box, &QCheckBox::toggled, this, [this] { UpdateEnabled(); });
  // ComboSets is left out: picking a set goes through SetChosen, and the load that fills the
  // controls ends with its own UpdateEnabled. The search is recursive, so the lists inside the
  // embedded frames are connected too.
  for (QComboBox* combo : findChildren<QComboBox*>())
    if (combo != ComboSets)
      connect(combo, &QComboBox::currentIndexChanged, this, [this] { UpdateEnabled(); });
  // Until this point UpdateEnabled returns at once, since it dereferences controls by name and
  // would meet some that do not exist yet.
  FBuilt = true;
  AfterConstruction();
  // The first fill of the controls. From its end on, the format options write to the set as soon
  // as they are changed.
  LoadControls();
}

TFormDrawingsMain::~TFormDrawingsMain() = default;

// ---------------------------------------------------------------------------------
// Bound controls

QFormLayout* TFormDrawingsMain::AddPage(QTabWidget* Tabs, const char* Caption)
{
  // The rows go on an inner page widget, not on the tab itself, so that a page taller than the
  // dialog scrolls. The caller keeps the returned form layout and adds its rows after the page is
  // already in place.
  auto* scroll = new QScrollArea(Tabs);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* page = new QWidget(scroll);
  // The layout is put on the page before setWidget, as QScrollArea expects; a layout added later
  // would leave the page invisible unless it is shown by hand.
  auto* form = new QFormLayout(page);
  scroll->setWidget(page);
  Tabs->addTab(scroll, Q(Caption));
  return form;
}

// Adds a button that opens a further dialog. Open runs on each click and not now, so the callers'
// lambdas fetch the active set inside it and act on the set chosen by then.
QPushButton* TFormDrawingsMain::DialogButton(QFormLayout* Layout, const char* Caption, std::function<void()> Open)
{
  auto* button = new QPushButton(Q(Caption));
  Layout->addRow(button);
  // Qt does not support exceptions passing through its signal delivery, so an error from the
  // opened dialog is caught here and shown as a message, leaving this dialog open.
  connect(button, &QPushButton::clicked, this, [Open] {
    try {
      Open();
    } catch (const std::exception& E) {
      TDialogs::ErrBox(E.what());
    }
  });
  return button;
}

// Creates a check box bound to a bool of the set. Field returns a reference, which lets one
// accessor serve both reading and writing; the lambdas passed in need their explicit "-> bool&",
// as a plain lambda would return a copy. Name is more than a label: UpdateEnabled and
// PreviewLayout find boxes by it.
QCheckBox* TFormDrawingsMain::Check(QFormLayout* Layout, const char* Name, const char* Caption,
                                    std::function<bool&(TSet&)> Field)
{
  auto* box = new QCheckBox(Q(Caption));
  box->setObjectName(Name);
  Layout->addRow(box);
  // The lambdas take the set as an argument and do not remember one, so a change of the active set
  // needs no rebinding. Order in FBindings is the order of creation, and some boxes on the
  // specification page depend on it.
  FBindings.push_back({[box, Field](TSet& S) { box->setChecked(Field(S)); },
                       [box, Field](TSet& S) { Field(S) = box->isChecked(); }});
  return box;
}

// Creates a drop-down list bound through a getter and a setter of item numbers, for values that
// need converting on the way. Items must not be empty, because loading clamps to the range from 0
// to count - 1.
QComboBox* TFormDrawingsMain::Combo(QFormLayout* Layout, const char* Name, const char* Caption,
                                    std::vector<const char*> Items, std::function<int(TSet&)> Get,
                                    std::function<void(TSet&, int)> Set)
{
  auto* combo = new QComboBox;
  combo->setObjectName(Name);
  for (const char* item : Items)
    combo->addItem(Q(item));
  Layout->addRow(Q(Caption), combo);
  // A stored number outside the list is pulled to its nearest end: 7 in a three-item list shows
  // item 2, and saving then stores 2. On saving, max turns the -1 of a list without a selection
  // into item 0.
  FBindings.push_back({[combo, Get](TSet& S) { combo->setCurrentIndex(std::clamp(Get(S), 0, combo->count() - 1)); },
                       [combo, Set](TSet& S) { Set(S, std::max(0, combo->currentIndex())); }});
  return combo;
}

template <class TEnum>
QComboBox* TFormDrawingsMain::EnumCombo(QFormLayout* Layout, const char* Name, const char* Caption,
                                        std::vector<const char*> Items, std::function<TEnum&(TSet&)> Field)
{
  // The item number is cast straight to and from the enumeration, so Items must stand in the order
  // of the enumeration's values, starting at 0 without gaps. A new value in the middle needs its
  // caption at the same place.
  return Combo(
      Layout, Name, Caption, std::move(Items), [Field](TSet& S) { return int(Field(S)); },
      [Field](TSet& S, int Item) { Field(S) = static_cast<TEnum>(Item); });
}

// Creates an edit for a number kept as text on screen. Default is handed to NumberOf with the text
// on saving, so the caller picks a value that makes sense for the field, such as 1.0 for the
// scale.
QLineEdit* TFormDrawingsMain::Number(QFormLayout* Layout, const char* Name, const char* Caption, double Default,
                                     std::function<double&(TSet&)> Field)
{
  auto* edit = new QLineEdit;
  edit->setObjectName(Name);
  Layout->addRow(Q(Caption), edit);
  FBindings.push_back(
      {[edit, Field](TSet& S) { edit->setText(ToQt(TDrawingSetSettingsPresenter::NumberText(Field(S)))); },
       [edit, Field, Default](TSet& S) {
         Field(S) = TDrawingSetSettingsPresenter::NumberOf(FromQt(edit->text()), Default);
       }});
  return edit;
}

QSpinBox* TFormDrawingsMain::Integer(QFormLayout* Layout, const char* Name, const char* Caption, int Min, int Max,
                                     std::function<int&(TSet&)> Field)
{
  auto* spin = new QSpinBox;
  spin->setObjectName(Name);
  // The range is set before any value is loaded. QSpinBox pulls a value outside it to the limit,
  // so a stored 1500 in a field limited to 1000 shows as 1000 and is saved as 1000.
  spin->setRange(Min, Max);
  Layout->addRow(Q(Caption), spin);
  FBindings.push_back(
      {[spin, Field](TSet& S) { spin->setValue(Field(S)); }, [spin, Field](TSet& S) { Field(S) = spin->value(); }});
  return spin;
}

// Creates an edit bound to a string of the set. With TrimValue the spaces at both ends are dropped
// on saving; without it they are stored as typed, which matters for SpaceSymbol and the name
// formats, where a space can be part of the value.
QLineEdit* TFormDrawingsMain::Text(QFormLayout* Layout, const char* Name, const char* Caption,
                                   std::function<std::string&(TSet&)> Field, bool TrimValue)
{
  auto* edit = new QLineEdit;
  edit->setObjectName(Name);
  Layout->addRow(Q(Caption), edit);
  FBindings.push_back({[edit, Field](TSet& S) { edit->setText(ToQt(Field(S))); },
                       [edit, Field, TrimValue](TSet& S) {
                         const std::string text = FromQt(edit->text());
                         Field(S) = TrimValue ? Trim(text) : text;
                       }});
  return edit;
}

// Adds a name format edit with a second row under it: a menu of ready patterns and field codes,
// and a label with a sample name. Position and SampleName are the example values put into that
// sample, and SampleName is translated each time it is used.
void TFormDrawingsMain::AddFormatEdit(QFormLayout* Layout, const char* Name, const char* Caption,
                                      std::function<std::string&(TSet&)> Field, std::string Position,
                                      std::string SampleName)
{
  auto* edit = Text(Layout, Name, Caption, std::move(Field));
  auto* row = new QWidget;
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, 0, 0, 0);
  // The templates of whole names and the field codes put into the edit.
  auto* templates = new QToolButton(row);
  templates->setText("...");
  templates->setPopupMode(QToolButton::InstantPopup);
  auto* menu = new QMenu(templates);
  templates->setMenu(menu);
  auto* sample = new QLabel(row);
  sample->setObjectName(QString::fromUtf8(Name) + "Sample");
  h->addWidget(templates);
  h->addWidget(sample, 1);
  Layout->addRow(QString(), row);
  // The menu handler keeps the entry's index and not a reference, since later calls append to
  // FFormats and may move its entries.
  const size_t index = FFormats.size();
  FFormats.push_back({edit, sample, std::move(Position), std::move(SampleName)});
  // The menu is rebuilt whenever it opens, because the sample shown beside each pattern depends on
  // the format options of the set that is active at that moment. Clearing it first also removes
  // the actions of the previous opening.
  connect(menu, &QMenu::aboutToShow, this, [this, menu, index] {
    menu->clear();
    const TFormatEdit& f = FFormats[index];
    for (const char* pattern : {"%I.%P (%N)", "%I.%P", "%Z.%A.%P", "%Z.%I.%A.%P", "%Z.%I.%A.%P.(%N)"}) {
      const std::string shown =
          TDrawingCalc::FormatName(TDrawingSetSettingsPresenter::ActiveSet().Drawing, pattern, T("Заказ"),
                                   T("Изделие"), T("Артикул изделия"), f.Position, f.Name.empty() ? "" : T(f.Name.c_str()));
      QLineEdit* edit = f.Edit;
      // A pattern replaces the whole text. The action keeps the edit's pointer and the pattern's
      // literal, both of which outlive the menu entry, and not the local reference to the format
      // entry.
      menu->addAction(ToQt(std::string(pattern) + " [" + shown + "]"), this, [edit, pattern] { edit->setText(pattern); });
    }
    menu->addSeparator();
    for (const char* field : {"%Z [Заказ]", "%I [Изделие]", "%A [Артикул изделия]", "%P [Позиция]",
                                    "%N [Наименование]"}) {
      QLineEdit* edit = f.Edit;
      // The field code is the first two characters, so "%Z [Заказ]" inserts "%Z". It is cut from
      // the untranslated text, which keeps it right whatever the translation of the caption looks
      // like.
      const QString code = ToQt(std::string(field, 2));
      // Unlike a pattern, a code goes in at the cursor, replacing the selected text if there is
      // any, so that a format can be put together piece by piece.
      menu->addAction(ToQt(T(field)), this, [edit, code] { edit->insert(code); });
    }
  });
  // Loading a set changes these edits too, so samples are refreshed several times during a load;
  // the call at the end of LoadControls settles the final state.
  connect(edit, &QLineEdit::textChanged, this, [this] { UpdateFormatSamples(); });
}

// ---------------------------------------------------------------------------------
// Pages

QWidget* TFormDrawingsMain::MakeMainPage()
{
  auto* page = new QWidget;
  auto* form = new QFormLayout(page);
  auto* make = new QGroupBox(Q("Создавать чертежи"));
  auto* makeLayout = new QHBoxLayout(make);
  RadioAllPanels = new QRadioButton(Q("на все панели"));
  RadioSelectedPanels = new QRadioButton(Q("только на выделенные"));
  // Checked before the handler below is connected. ForSelectedChanged reaches for the assembly
  // frames, which MakeAssemblyPages creates later.
  RadioAllPanels->setChecked(true);
  makeLayout->addWidget(RadioAllPanels);
  makeLayout->addWidget(RadioSelectedPanels);
  form->addRow(make);
  connect(RadioSelectedPanels, &QRadioButton::toggled, this, [this] { ForSelectedChanged(); });

  ComboSaveTo = new QComboBox;
  ComboSaveTo->setObjectName("SaveToLibrary");
  ComboSaveTo->addItems({Q("Листами"), Q("Библиотекой")});
  form->addRow(Q("Записать"), ComboSaveTo);
  connect(ComboSaveTo, &QComboBox::currentIndexChanged, this, [this] { UpdateEnabled(); });
  auto* txt = new QGroupBox(Q("Текстовые файлы"));
  auto* txtLayout = new QHBoxLayout(txt);
  CheckTxtToDisk = new QCheckBox(Q("на диск"));
  CheckTxtToLibrary = new QCheckBox(Q("в библиотеку"));
  txtLayout->addWidget(CheckTxtToDisk);
  txtLayout->addWidget(CheckTxtToLibrary);
  form->addRow(txt);
  // Each box passes itself to the handler, so that TxtBoxToggled knows which one to check again
  // when both would end up unchecked.
  connect(CheckTxtToDisk, &QCheckBox::toggled, this, [this] { TxtBoxToggled(CheckTxtToDisk); });
  connect(CheckTxtToLibrary, &QCheckBox::toggled, this, [this] { TxtBoxToggled(CheckTxtToLibrary); });

  EditOrder = new QLineEdit;
  form->addRow(Q("Заказ"), EditOrder);
  // The product's name, count and article share one widget, so LoadMainPage can hide them
  // together, captions included, when drawings are made for a project.
  FProductGroup = new QWidget;
  auto* product = new QFormLayout(FProductGroup);
  product->setContentsMargins(0, 0, 0, 0);
  EditProduct = new QLineEdit;
  SpinCount = new QSpinBox;
  // The lower limit matches LoadMainPage, which raises an order count below 1 to 1.
  SpinCount->setRange(1, 10000);
  EditArticle = new QLineEdit;
  product->addRow(Q("Изделие"), EditProduct);
  product->addRow(Q("Количество изделий"), SpinCount);
  product->addRow(Q("Артикул изделия"), EditArticle);
  form->addRow(FProductGroup);
  return page;
}

QWidget* TFormDrawingsMain::MakeDrawingPages()
{
  auto* page = new QWidget;
  auto* h = new QHBoxLayout(page);
  ListDrawing = new QListWidget(page);
  PageControlDrawing = new QTabWidget(page);
  PageControlDrawing->setObjectName("PageControlDrawing");
  h->addWidget(ListDrawing);
  h->addWidget(PageControlDrawing, 1);

  // "Общие": names, their options, the scale.
  QFormLayout* f = AddPage(PageControlDrawing, "Общие");
  AddFormatEdit(f, "FormatNameDrawing", "Формат наименования чертежей",
                [](TSet& S) -> std::string& { return S.Drawing.FormatNameDrawing; }, "001", "Горизонтальная");
  AddFormatEdit(f, "FormatNameSpecif", "Формат наименования спецификации",
                [](TSet& S) -> std::string& { return S.Drawing.FormatNameSpecif; }, "000", "Спецификации");
  AddFormatEdit(f, "FormatNameAssembly", "Формат наименования сборочного чертежа",
                [](TSet& S) -> std::string& { return S.Drawing.FormatNameAssembly; }, "000", "СБ");
  AddFormatEdit(f, "FormatNameStamp", "Формат кода детали в штампе",
                [](TSet& S) -> std::string& { return S.Drawing.FormatNameStamp; }, "001", "Горизонтальная");
  AddFormatEdit(f, "FormatNameLibrary", "Формат наименования библиотеки",
                [](TSet& S) -> std::string& { return S.Drawing.FormatNameLibrary; }, "", "");
  AddFormatEdit(f, "FormatCodeNameSpecif", "Формат кода детали в спецификации",
                [](TSet& S) -> std::string& { return S.Drawing.FormatCodeNameSpecif; }, "001", "Горизонтальная");
  FUseLength = Check(f, "FormatUseLength", "Применять", [](TSet& S) -> bool& { return S.Drawing.FormatUseLength; });
  // FormatOptionChanged reads these by position: product, order, position, article. A braced list
  // is evaluated from left to right, so the rows also appear in this order. Keep the two places in
  // step when adding or moving a length.
  FLengths = {Integer(f, "FormatLengthIzdelie", "Изделие", 0, 1000,
                      [](TSet& S) -> int& { return S.Drawing.FormatLengthIzdelie; }),
              Integer(f, "FormatLengthZakaz", "Заказ", 0, 1000, [](TSet& S) -> int& { return S.Drawing.FormatLengthZakaz; }),
              Integer(f, "FormatLengthPosition", "Позиция", 0, 1000,
                      [](TSet& S) -> int& { return S.Drawing.FormatLengthPosition; }),
              Integer(f, "FormatLengthArtikul", "Артикул изделия", 0, 1000,
                      [](TSet& S) -> int& { return S.Drawing.FormatLengthArtikul; })};
  FTransLiter = Check(f, "FormatTransLiter", "Транслитерация кириллицы в латиницу",
                      [](TSet& S) -> bool& { return S.Drawing.FormatTransLiter; });
  FSpaceSymbol = Text(f, "SpaceSymbol", "Заменять пробелы на символ", [](TSet& S) -> std::string& { return S.Drawing.SpaceSymbol; });
  // These options feed the sample names, so a change goes into the set at once instead of waiting
  // for SaveControls. The connections come after all the controls exist, because the handler reads
  // the whole group whichever one has changed.
  connect(FUseLength, &QCheckBox::toggled, this, [this] { FormatOptionChanged(); });
  connect(FTransLiter, &QCheckBox::toggled, this, [this] { FormatOptionChanged(); });
  connect(FSpaceSymbol, &QLineEdit::textChanged, this, [this] { FormatOptionChanged(); });
  for (QSpinBox* s : FLengths)
    connect(s, &QSpinBox::valueChanged, this, [this] { FormatOptionChanged(); });
  Check(f, "AutoMstbDraw", "Автоподбор масштаба", [](TSet& S) -> bool& { return S.Drawing.AutoMstbDraw; });
  Number(f, "MstbDrawing", "Масштаб", 1.0, [](TSet& S) -> double& { return S.Drawing.MstbDrawing; });
  // The list of scales is edited directly in the active set, with no binding in between.
  // UpdateEnabled opens this button only while the scale is picked automatically.
  ButtonScales = DialogButton(f, "Настройка", [this] { ShowListMSTB(this, TDrawingSetSettingsPresenter::ActiveSet().Drawing.Scopes); });

  // "Чертеж" with its own two tabs.
  auto* drawing = new QWidget;
  auto* dl = new QVBoxLayout(drawing);
  PageControlAdv = new QTabWidget(drawing);
  PageControlAdv->setObjectName("PageControlAdv");
  dl->addWidget(PageControlAdv);
  PageControlDrawing->addTab(drawing, Q("Чертеж"));
  f = AddPage(PageControlAdv, "Общее");
  EnumCombo<TSecondViewDraw>(f, "SecondViewDraw", "Делать два изображения панели",
                             {"нет", "да, если глухие отверстия с обеих сторон"},
                             [](TSet& S) -> TSecondViewDraw& { return S.Drawing.Advanced.SecondViewDraw; });
  EnumCombo<TSecondViewPosition>(f, "SecondViewPosition", "Второе изображение располагается",
                                 {"автоматически", "справа", "снизу"},
                                 [](TSet& S) -> TSecondViewPosition& { return S.Drawing.Advanced.SecondViewPosition; });
  {
    auto* group = new QGroupBox(Q("Что считать лицевой стороной панели"));
    group->setObjectName("FirstViewMirror");
    auto* gl = new QVBoxLayout(group);
    // The radio buttons stand in the order of TFirstViewMirror, since their position is cast to it
    // on saving. Sharing one parent makes them exclude each other without a QButtonGroup.
    std::vector<QRadioButton*> radios;
    for (const char* c : {"по умолчанию с модели", "с которой больше глухих отверстий",
                          "с которой сверлится больше сквозных отверстий", "с которой больше пазов",
                          "с которой меньше глухих отверстий"}) {
      radios.push_back(new QRadioButton(Q(c)));
      gl->addWidget(radios.back());
    }
    f->addRow(group);
    // On loading, a value beyond the last button selects the last one. On saving, the set keeps
    // its old value if no button is checked.
    FBindings.push_back(
        {[radios](TSet& S) { radios[std::clamp<size_t>(S.Drawing.Advanced.FirstViewMirror, 0, radios.size() - 1)]->setChecked(true); },
         [radios](TSet& S) {
           for (size_t i = 0; i < radios.size(); ++i)
             if (radios[i]->isChecked())
               S.Drawing.Advanced.FirstViewMirror = static_cast<TFirstViewMirror>(i);
         }});
  }
  EnumCombo<TRotatePanel>(f, "RotatePanel", "Ориентация панели",
                          {"автоматически", "как в модели", "длиной по оси X", "длиной по оси Y", "текстурой по оси X",
                           "текстурой по оси Y"},
                          [](TSet& S) -> TRotatePanel& { return S.Drawing.Advanced.RotatePanel; });
  EnumCombo<TContourBlankType>(f, "ContourBlankType", "Создавать контур заготовки",
                               {"нет", "да", "да, на отдельном слое"},
                               [](TSet& S) -> TContourBlankType& { return S.Drawing.Advanced.ContourBlankType; });
  Check(f, "DrawTexturDirection", "Указывать направление текстуры",
        [](TSet& S) -> bool& { return S.Drawing.Advanced.DrawTexturDirection; });
  std::vector<const char*> lineTypes;
  // The captions follow LineTypeOfItem: item 0 reads "1" and item 9 reads "0". The same list
  // serves the blank contour here and the banded edge further down.
  static const char* const LineTypeNames[LineTypeItems] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
  lineTypes.assign(std::begin(LineTypeNames), std::end(LineTypeNames));
  LineTypeSamples(Combo(
      f, "ContourLineType", "Тип линии заготовки", lineTypes,
      [](TSet& S) { return LineTypeItem(S.Drawing.Advanced.ContourLineType); },
      [](TSet& S, int Item) { S.Drawing.Advanced.ContourLineType = LineTypeOfItem(Item); }));
  f = AddPage(PageControlAdv, "Дополнительные виды");
  Check(f, "DrawTorecViews", "Виды с торца, если есть торцевые отверстия",
        [](TSet& S) -> bool& { return S.Drawing.Advanced.DrawTorecViews; });
  Check(f, "DrawTorecViewsForHolesNotCenterOnly", "Не отображать, если отверстия на середине торца",
        [](TSet& S) -> bool& { return S.Drawing.Advanced.DrawTorecViewsForHolesNotCenterOnly; });
  // A bool shown as a two-item list: item 0 stands for false and item 1 for true.
  Combo(
      f, "DrawTorecViewsProjection", "Располагать виды с торцев", {"рядом с панелью", "в проекционной связи"},
      [](TSet& S) { return S.Drawing.Advanced.DrawTorecViewsProjection ? 1 : 0; },
      [](TSet& S, int Item) { S.Drawing.Advanced.DrawTorecViewsProjection = Item == 1; });
  Check(f, "PanelBentAddTopView", "Вид с торца для гнутой панели",
        [](TSet& S) -> bool& { return S.Drawing.Advanced.PanelBentAddTopView; });

  f = AddPage(PageControlDrawing, "Размеры");
  EnumCombo<TGabaritSize>(f, "GabaritSize", "Габаритные размеры", {"нет", "заготовки", "детали"},
                          [](TSet& S) -> TGabaritSize& { return S.Drawing.GabaritSize; });
  Check(f, "BaseCloneForPanelSecondView",
        "На втором изображении панели (если есть) брать базу размеров как на первом изображении",
        [](TSet& S) -> bool& { return S.Drawing.BaseCloneForPanelSecondView; });
  ButtonDimensionParams = DialogButton(f, "Параметры размеров", [] { ShowDimensionParamsDialog(false); });
  {
    auto* base = new QGroupBox(Q("База размеров"));
    auto* bl = new QHBoxLayout(base);
    ImageBase = new QLabel(base);
    ImageBase->setObjectName("ImageBase");
    ButtonBase = new QPushButton(Q("База размеров"), base);
    bl->addWidget(ImageBase);
    bl->addWidget(ButtonBase);
    bl->addStretch(1);
    f->addRow(base);
    // The dialog writes the base straight into the active set, so the picture beside the button
    // has to be drawn again when it closes.
    connect(ButtonBase, &QPushButton::clicked, this, [this] {
      ShowSelectBase(this, TDrawingSetSettingsPresenter::ActiveSet().Drawing);
      UpdateBasePicture();
    });
  }
  Check(f, "SizesHelpSizeDraw", "Ставить размеры для справок",
        [](TSet& S) -> bool& { return S.Drawing.Advanced.SizesHelpSizeDraw; });
  Check(f, "SizesHelpSizeStar", "ставить * в размерах для справок",
        [](TSet& S) -> bool& { return S.Drawing.Advanced.SizesHelpSizeStar; });

  f = AddPage(PageControlDrawing, "Отверстия");
  Check(f, "HolesFRGDraw", "Использовать условные обозначения для отверстий",
        [](TSet& S) -> bool& { return S.Drawing.Advanced.HolesFRGDraw; });
  Check(f, "HolesFRGTableDraw", "Выводить таблицу условных обозначений на чертеж",
        [](TSet& S) -> bool& { return S.Drawing.Advanced.HolesFRGTableDraw; });
  Check(f, "HoleDeleteDuplicates", "Отображается большее отверстие",
        [](TSet& S) -> bool& { return S.Drawing.Advanced.HoleDeleteDuplicates; });
  EnumCombo<THoleSpecznaksDraw>(f, "HoleSpecznaksDraw", "Обозначения отверстий многострелочным спецзнаком",
                                {"нет", "у глухих", "у сквозных", "у всех"},
                                [](TSet& S) -> THoleSpecznaksDraw& { return S.Drawing.Advanced.HoleSpecznaksDraw; });
  Check(f, "HoleAxisDraw", "Рисовать у отверстий под крепеж осевые линии",
        [](TSet& S) -> bool& { return S.Drawing.Advanced.HoleAxisDraw; });
  Number(f, "HoleAxisLength", "Выход осевых линий за границы отверстий", 2.0,
         [](TSet& S) -> double& { return S.Drawing.Advanced.HoleAxisLength; });
  Check(f, "SizesHolesInfoDraw", "Выводить информацию об отверстиях возле размерной цепочки",
        [](TSet& S) -> bool& { return S.Drawing.Advanced.SizesHolesInfoDraw; });
  {
    auto* edit = new QLineEdit;
    edit->setObjectName("SizesHolesInfoCountSym");
    f->addRow(Q("Количество символов в имени крепежа"), edit);
    // Text that is not a whole number, including a blank edit, is saved as 5. With " 12 " the
    // spaces are cut off first and 12 is stored.
    FBindings.push_back(
        {[edit](TSet& S) { edit->setText(QString::number(S.Drawing.Advanced.SizesHolesInfoCountSym)); },
         [edit](TSet& S) {
           bool ok = false;
           const int value = edit->text().trimmed().toInt(&ok);
           S.Drawing.Advanced.SizesHolesInfoCountSym = ok ? value : 5;
         }});
  }
  // The hole symbols belong to the common parameters and not to a settings set, unlike most
  // options on this page. The groove symbols further down are kept in the same way.
  ButtonHoleSymbols = DialogButton(f, "Настройка условных обозначений отверстий", [this] {
    TFormHolesFRG::GetHolesFRG(TDrawingSetSettingsPresenter::Params().FastSymbols, this);
  });
  // The frame has no entry in FBindings; LoadFrames and SaveFrames move its data. The box after it
  // writes into the same FastFilter, and on saving its binding runs before the frame.
  FrameFastVisible = new TFrameFastHolesVisible;
  f->addRow(FrameFastVisible);
  Check(f, "DrawUnChecked", "Отображать отверстия, до которых не ставится размер",
        [](TSet& S) -> bool& { return S.Drawing.Advanced.FastFilter.DrawUnChecked; });

  f = AddPage(PageControlDrawing, "Размеры до отверстий");
  Check(f, "DrawFastSizes", "Ставить размеры до отверстий", [](TSet& S) -> bool& { return S.Drawing.DrawFastSizes; });
  EnumCombo<TFastSizeType>(f, "FastSizeType", "Тип размеров", {"от общей базы", "цепные"},
                           [](TSet& S) -> TFastSizeType& { return S.Drawing.FastSizeType; });
  Check(f, "DrawFastImmediate", "Если несколько отверстий на одной линии, то до ближайшего",
        [](TSet& S) -> bool& { return S.Drawing.DrawFastImmediate; });
  Check(f, "DrawFastOtKromki", "Размеры от облицовки", [](TSet& S) -> bool& { return S.Drawing.DrawFastOtKromki; });
  Check(f, "AutoArrageSizes", "Равномерное заполнение чертежа размерами",
        [](TSet& S) -> bool& { return S.Drawing.AutoArrageSizes; });
  EnumCombo<THoleGroupStyle>(f, "HoleGroupStyle", "Строить цепочки", {"нет", "по крепежу", "по отверстиям"},
                             [](TSet& S) -> THoleGroupStyle& { return S.Drawing.HoleGroupStyle; });

  f = AddPage(PageControlDrawing, "Таблица отверстий");
  Check(f, "TableHolesCoordDraw", "Выводить таблицу координат отверстий на чертеж",
        [](TSet& S) -> bool& { return S.Drawing.Advanced.TableHolesCoordDraw; });
  Check(f, "TableHolesCoordGroup", "Группировать отверстия в таблице",
        [](TSet& S) -> bool& { return S.Drawing.Advanced.TableHolesCoordGroup; });
  Check(f, "TableHolesCoordDrawHoleNumbers", "Нумеровать отверстия на чертеже (в соответствии с таблицей)",
        [](TSet& S) -> bool& { return S.Drawing.Advanced.TableHolesCoordDrawHoleNumbers; });
  Check(f, "TableHolesCoordSortByType", "Сортировать таблицу по типу отверстия",
        [](TSet& S) -> bool& { return S.Drawing.Advanced.TableHolesCoordSortByType; });

  f = AddPage(PageControlDrawing, "Пазы");
  Check(f, "CutsDrawSpecznak", "Ставить обозначение пазов",
        [](TSet& S) -> bool& { return S.Drawing.Advanced.CutsDrawSpecznak; });
  Check(f, "CutsUseFragmets", "Использовать условные обозначения для сечений пазов",
        [](TSet& S) -> bool& { return S.Drawing.Advanced.CutsUseFragmets; });
  Check(f, "CutsViewDraw", "Выводить сечения пазов на чертеж",
        [](TSet& S) -> bool& { return S.Drawing.Advanced.CutsViewDraw; });
  ButtonCutSymbols = DialogButton(f, "Настройка условных обозначений пазов", [this] {
    EditCutSymbols(TDrawingSetSettingsPresenter::Params().CutSymbols, this);
  });

  f = AddPage(PageControlDrawing, "Облицовка");
  EnumCombo<TButtDrawType>(f, "ButtsDrawType", "Обозначения облицовки кромки", {"нет", "полное", "сокращенное"},
                           [](TSet& S) -> TButtDrawType& { return S.Drawing.Advanced.ButtsDrawType; });
  LineTypeSamples(Combo(
      f, "ButtsLineType", "Тип линии облицованной кромки", lineTypes,
      [](TSet& S) { return LineTypeItem(S.Drawing.Advanced.ButtsLineType); },
      [](TSet& S, int Item) { S.Drawing.Advanced.ButtsLineType = LineTypeOfItem(Item); }));
  Check(f, "PlasticsTableDraw", "Выводить таблицу облицовки пласти на чертеж",
        [](TSet& S) -> bool& { return S.Drawing.Advanced.PlasticsTableDraw; });
  Check(f, "ButtsShowNumber", "Выводить на чертеж порядок облицовывания кромок",
        [](TSet& S) -> bool& { return S.Drawing.Advanced.ButtsShowNumber; });
  // Edits the column order in the active set itself, as do the other column buttons, so
  // SaveControls has nothing to collect for them.
  ButtonButtsColumns = DialogButton(f, "Настройка колонок таблицы", [this] {
    EditColumnsOrder(TDrawingSetSettingsPresenter::ActiveSet().Drawing.Advanced.OutInfoFormatButts, this);
  });
  ButtonPlasticsColumns = DialogButton(f, "Настройка колонок таблицы", [this] {
    EditColumnsOrder(TDrawingSetSettingsPresenter::ActiveSet().Drawing.Advanced.OutInfoFormatPlastics, this);
  });

  f = AddPage(PageControlDrawing, "Видимость облицовки");
  FrameButtsDrawing = new TFrameButtsVisible;
  f->addRow(FrameButtsDrawing);

  f = AddPage(PageControlDrawing, "Таблицы операций");
  Check(f, "TableOperCreate", "Создавать таблицы операций",
        [](TSet& S) -> bool& { return S.Drawing.Advanced.TableOperCreate; });

  f = AddPage(PageControlDrawing, "Разметка");
  {
    // The layouts themselves are chosen in the designer; their lists stay out of sight.
    auto* layouts = new QWidget;
    auto* ll = new QFormLayout(layouts);
    // Counts the layouts of one sheet in the given set. The number differs between sets, which is
    // why the lists are refilled on each load and not once here.
    const auto presets = [](TSet& S, bool Second) { return int((Second ? S.Drawing.AlignViews.Page2Items : S.Drawing.AlignViews.Page1Items).size()); };
    for (bool second : {false, true}) {
      auto* combo = new QComboBox;
      combo->setObjectName(second ? "Page2Index" : "Page1Index");
      ll->addRow(Q(second ? "Второй лист" : "Первый лист"), combo);
      // With three layouts in the set the list gets numbers 1 to 3, and a stored index of 5
      // selects the last. With no layouts the upper limit would be -1, so max keeps it at 0 and
      // the empty list stays without a selection.
      FBindings.push_back({[combo, second, presets](TSet& S) {
                             combo->clear();
                             for (int i = 0; i < presets(S, second); ++i)
                               combo->addItem(ToQt(T("Расположение") + " " + std::to_string(i + 1)));
                             const int index = second ? S.Drawing.AlignViews.Page2Index : S.Drawing.AlignViews.Page1Index;
                             combo->setCurrentIndex(std::clamp(index, 0, std::max(0, combo->count() - 1)));
                           },
                           [combo, second](TSet& S) {
                             // An empty list has no choice to save; the set keeps the index it had
                             // instead of getting 0.
                             if (combo->count() == 0)
                               return;
                             (second ? S.Drawing.AlignViews.Page2Index : S.Drawing.AlignViews.Page1Index) =
                                 std::max(0, combo->currentIndex());
                           }});
    }
    layouts->hide();
    f->addRow(layouts);
    auto* previews = new QWidget;
    auto* pl = new QHBoxLayout(previews);
    pl->setContentsMargins(0, 0, 0, 0);
    for (bool second : {false, true}) {
      auto* button = new QPushButton(Q(second ? "Просмотр второго листа" : "Просмотр первого листа"), previews);
      (second ? ButtonPreviewPage2 : ButtonPreviewPage1) = button;
      pl->addWidget(button);
      // These buttons share one row and so are not made by DialogButton, which adds a row of its
      // own. They need the same handling of exceptions, as the click also arrives through a Qt
      // signal.
      connect(button, &QPushButton::clicked, this, [this, second] {
        try {
          PreviewLayout(second);
        } catch (const std::exception& E) {
          TDialogs::ErrBox(E.what());
        }
      });
    }
    pl->addStretch(1);
    f->addRow(previews);
  }
  // The seven switches of what moves to the second sheet, under their common caption.
  auto* nextSheet = new QGroupBox(Q("Переносить на второй лист чертежа следующие элементы"));
  nextSheet->setObjectName("GroupElemsPage");
  f->addRow(nextSheet);
  // From here on the rows go into the group and not onto the page. PreviewLayout finds the boxes
  // of this group by object name and reads a missing one as unchecked, so a renamed box must be
  // renamed there as well.
  f = new QFormLayout(nextSheet);
  Check(f, "HolesFRGTableNextList", "Таблица условных обозначений отверстий на втором листе",
        [](TSet& S) -> bool& { return S.Drawing.ElemsPage.HolesFRGTableNextList; });
  Check(f, "TableHolesCoordNextList", "Таблица координат отверстий на втором листе",
        [](TSet& S) -> bool& { return S.Drawing.ElemsPage.TableHolesCoordNextList; });
  Check(f, "CutsNextList", "Сечения пазов на втором листе", [](TSet& S) -> bool& { return S.Drawing.ElemsPage.CutsNextList; });
  Check(f, "ButtsNextList", "Таблица облицовки кромок на втором листе",
        [](TSet& S) -> bool& { return S.Drawing.ElemsPage.ButtsNextList; });
  Check(f, "TableOperNextList", "Таблица операций на втором листе",
        [](TSet& S) -> bool& { return S.Drawing.ElemsPage.TableOperNextList; });
  Check(f, "PlasticsTableNextList", "Таблица облицовки пластей на втором листе",
        [](TSet& S) -> bool& { return S.Drawing.ElemsPage.PlasticsTableNextList; });
  Check(f, "PanelBentNextList", "Развертка гнутой панели на втором листе",
        [](TSet& S) -> bool& { return S.Drawing.ElemsPage.PanelBentNextList; });

  // The row number is used as the page index, which holds as long as no tab is hidden, since
  // TabsToListBox leaves hidden tabs out. The link goes one way: changing the page from code does
  // not move the list's selection.
  connect(ListDrawing, &QListWidget::currentRowChanged, PageControlDrawing, &QTabWidget::setCurrentIndex);
  return page;
}

QWidget* TFormDrawingsMain::MakeAssemblyPages()
{
  auto* page = new QWidget;
  auto* l = new QVBoxLayout(page);
  PageControlAssembly = new QTabWidget(page);
  PageControlAssembly->setObjectName("PageControlAssembly");
  l->addWidget(PageControlAssembly);
  FrameAssembly = new TFrameAssemblyParams;
  FrameAssemblyOnDoors = new TFrameAssemblyOnBlockParams;
  FrameAssemblyOnBoxes = new TFrameAssemblyOnBlockParams;
  FrameAssemblyOnBlocks = new TFrameAssemblyOnBlockParams;
  // The frames bring their own layout, so they go into a scroll area directly and not through
  // AddPage, whose page has a form layout. The scroll area takes over ownership of the frame.
  const auto scrolled = [this](QWidget* Frame, const char* Caption) {
    auto* scroll = new QScrollArea(PageControlAssembly);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(Frame);
    PageControlAssembly->addTab(scroll, Q(Caption));
  };
  scrolled(FrameAssembly, "На модель");
  scrolled(FrameAssemblyOnDoors, "На двери");
  scrolled(FrameAssemblyOnBoxes, "На ящики");
  scrolled(FrameAssemblyOnBlocks, "На блоки");
  // Doors, boxes and blocks use the same frame class and differ in the part of the set that
  // LoadFrames gives them. The frames open the column dialog through this function.
  for (TFrameAssemblyOnBlockParams* frame : {FrameAssemblyOnDoors, FrameAssemblyOnBoxes, FrameAssemblyOnBlocks})
    frame->ColumnOrderDialog = [](TOutInfoFormat& Format, QWidget* Parent) { return EditColumnsOrder(Format, Parent); };
  return page;
}

QWidget* TFormDrawingsMain::MakeSpecifPages()
{
  auto* page = new QWidget;
  auto* h = new QHBoxLayout(page);
  ListSpecif = new QListWidget(page);
  PageControlSpecif = new QTabWidget(page);
  PageControlSpecif->setObjectName("PageControlSpecif");
  h->addWidget(ListSpecif);
  h->addWidget(PageControlSpecif, 1);

  QFormLayout* f = AddPage(PageControlSpecif, "Главная");
  auto* formats = new QGroupBox(Q("Формат файла спецификации"));
  formats->setObjectName("FileFormats");
  auto* fl = new QFormLayout(formats);
  f->addRow(formats);
  struct TFormatBox {
    TSpecifFileFormat Format;
    const char* Name;
    const char* Caption;
  };
  // The order of this table is a rule, not a matter of looks. The boxes are later picked from
  // formatBoxes by the value of TSpecifFileFormat, so row N must hold format N, and ffLDW must
  // come first because saving it clears the mask.
  const TFormatBox boxes[] = {{ffLDW, "ffLDW", "LDW"},   {ffTXT, "ffTXT", "TXT"},   {ffDBF, "ffDBF", "DBF"},
                              {ffXLS, "ffXLS", "XLS"},   {ffGOST, "ffGOST", "GOST"}, {ffXML, "ffXML", "XML"},
                              {ffExtXLS, "ffExtXLS", "Расширенный XLS"}};
  std::vector<QCheckBox*> formatBoxes;
  for (const TFormatBox& b : boxes) {
    auto* box = new QCheckBox(Q(b.Caption));
    box->setObjectName(b.Name);
    fl->addRow(box);
    formatBoxes.push_back(box);
    const TSpecifFileFormat format = b.Format;
    // FileFormats is a bit mask. With LDW and XLS checked, the first box clears the mask and adds
    // its own bit, XLS adds the second, and the unchecked boxes add nothing. A box saved before
    // ffLDW would lose its bit.
    FBindings.push_back({[box, format](TSet& S) { box->setChecked(S.Specif.HasFormat(format)); },
                         [box, format](TSet& S) {
                           // The formats are gathered anew from the first box on.
                           if (format == ffLDW)
                             S.Specif.FileFormats = 0;
                           if (box->isChecked())
                             S.Specif.FileFormats |= SpecifFormat(format);
                         }});
  }
  // The hints of the text files name the folder they go to.
  if (MvrParams()) {
    const TMvrParamsPath& path = MvrParams()->Paths().TXT;
    const QString hint = ToQt(T("Тип пути") + ": " + (path.PathType == ptDir ? T("папка") : T("файл")) + "\n" +
                              T("Путь") + ": " + path.GetPath());
    for (TSpecifFileFormat ff : {ffDBF, ffTXT, ffXLS, ffXML})
      formatBoxes[size_t(ff)]->setToolTip(hint);
  }
  // These options are bound after the format boxes, and must be. Loading a format can uncheck its
  // options through follow; the option's own binding then runs and puts back the value of the set.
  // In the opposite order, options just loaded could be lost.
  QCheckBox* gostMater = Check(fl, "AddGOSTMater", "добавлять разделы с материалами",
                               [](TSet& S) -> bool& { return S.Specif.AddGOSTMater; });
  QCheckBox* ldwOne = Check(fl, "OutPutLDWinOneFile", "одним файлом", [](TSet& S) -> bool& { return S.Specif.OutPutLDWinOneFile; });
  QCheckBox* blocks = Check(fl, "TablesInBlocks", "записывать таблицы блоками", [](TSet& S) -> bool& { return S.Specif.TablesInBlocks; });
  QCheckBox* txtOne = Check(fl, "OutPutTXTinOneFile", "одним файлом", [](TSet& S) -> bool& { return S.Specif.OutPutTXTinOneFile; });
  QCheckBox* xlsOne = Check(fl, "OutPutXLSinOneSheet", "одним листом", [](TSet& S) -> bool& { return S.Specif.OutPutXLSinOneSheet; });
  // Ties options to a file format: they are open while the format is checked, and are unchecked as
  // well as disabled when it is switched off. It reacts to a change only, so the state after a
  // load comes from UpdateEnabled.
  const auto follow = [](QCheckBox* Format, std::vector<QCheckBox*> Dependent) {
    const auto apply = [Format, Dependent] {
      for (QCheckBox* d : Dependent) {
        d->setEnabled(Format->isChecked());
        if (!Format->isChecked())
          d->setChecked(false);
      }
    };
    QObject::connect(Format, &QCheckBox::toggled, Format, apply);
  };
  follow(formatBoxes[ffGOST], {gostMater});
  follow(formatBoxes[ffLDW], {ldwOne, blocks});
  follow(formatBoxes[ffTXT], {txtOne});
  follow(formatBoxes[ffXLS], {xlsOne});

  QCheckBox* forAssembly =
      Check(f, "ForAssembly", "Создавать спецификацию сборок", [](TSet& S) -> bool& { return S.Specif.ForAssembly; });
  QCheckBox* forFastener = Check(f, "ForFastener", "Создавать спецификацию крепежа, фурнитуры",
                                 [](TSet& S) -> bool& { return S.Specif.ForFastener; });
  QCheckBox* forAsmFast = Check(f, "ForAsmFast", "Создавать спецификацию сборок, крепежа и фурнитуры",
                                [](TSet& S) -> bool& { return S.Specif.ForAsmFast; });
  // The combined specification takes the place of the two separate ones, so they are disabled
  // while it is on. Their check marks are kept and count again once it is switched off.
  connect(forAsmFast, &QCheckBox::toggled, this, [forAssembly, forFastener](bool On) {
    forAssembly->setEnabled(!On);
    forFastener->setEnabled(!On);
  });
  Check(f, "IsTableSplitMaterial", "Разбивать по материалам", [](TSet& S) -> bool& { return S.Specif.IsTableSplitMaterial; });
  // The list is the reverse of the usual order for a bool: item 0 stands for true and item 1 for
  // false.
  Combo(
      f, "SpecificForAllObjects", "Создавать спецификацию", {"на все объекты", "на объекты чертежей"},
      [](TSet& S) { return S.Specif.SpecificForAllObjects ? 0 : 1; },
      [](TSet& S, int Item) { S.Specif.SpecificForAllObjects = Item == 0; });
  auto* delivery = new QGroupBox(Q("Комплектовочная ведомость"));
  // Kept as a member because LoadControls shows this group for project drawings and hides it
  // otherwise. Hidden boxes are still loaded and saved with the set.
  FDeliveryGroup = delivery;
  auto* dl = new QFormLayout(delivery);
  QCheckBox* deliveryList =
      Check(dl, "DeliveryList", "Формировать комплектовочную ведомость",
            [](TSet& S) -> bool& { return S.Specif.DeliveryList; });
  QCheckBox* writeMaterial = Check(dl, "WriteMaterial", "Писать материал каждой панели",
                                   [](TSet& S) -> bool& { return S.Specif.WriteMaterial; });
  QCheckBox* structure =
      Check(dl, "StructureProject", "Формировать структуру проекта",
            [](TSet& S) -> bool& { return S.Specif.StructureProject; });
  connect(deliveryList, &QCheckBox::toggled, this, [writeMaterial, structure](bool On) {
    writeMaterial->setEnabled(On);
    structure->setEnabled(On);
  });
  f->addRow(delivery);

  f = AddPage(PageControlSpecif, "Настройка колонок");
  ButtonSpecifColumns = DialogButton(f, "Настройка колонок таблицы для объектов", [this] {
    EditColumnsOrder(TDrawingSetSettingsPresenter::ActiveSet().Specif.OutInfoFormatPanel, this);
  });
  ButtonAssemblyColumns = DialogButton(f, "Настройка колонок таблицы для сборок и крепежа", [this] {
    EditColumnsOrder(TDrawingSetSettingsPresenter::ActiveSet().Specif.OutInfoFormatAssembly, this);
  });
  ButtonSpecifButtsColumns = DialogButton(f, "Настройка колонок таблицы облицовки", [this] {
    EditColumnsOrder(TDrawingSetSettingsPresenter::ActiveSet().Specif.OutInfoFormatSpecifButts, this);
  });
  f = AddPage(PageControlSpecif, "Сортировка");
  EnumCombo<TSpecifSortType>(f, "SortType", "Сортировка объектов",
                             {"нет", "по позиции", "по наименованию", "по ширине", "по высоте", "по количеству",
                              "по материалу"},
                             [](TSet& S) -> TSpecifSortType& { return S.Specif.SortType; });
  // The item number is not cast here as in EnumCombo; the presenter converts it in both
  // directions. A change to this list has to be matched in both of those functions.
  Combo(
      f, "SortAssemblyType", "Сортировка сборок, крепежа и фурнитуры",
      {"нет", "по позиции", "по наименованию", "по количеству"},
      [](TSet& S) { return TDrawingSetSettingsPresenter::SortAssemblyItem(S.Specif.SortAssemblyType); },
      [](TSet& S, int Item) { S.Specif.SortAssemblyType = TDrawingSetSettingsPresenter::SortAssemblyType(Item); });
  f = AddPage(PageControlSpecif, "Видимость облицовки");
  FrameButtsSpecif = new TFrameButtsVisible;
  f->addRow(FrameButtsSpecif);
  f = AddPage(PageControlSpecif, "Слои и блоки");
  FrameBlocks = new TFrameBlockSpecific;
  f->addRow(FrameBlocks);
  f = AddPage(PageControlSpecif, "Дополнительно");
  EnumCombo<TCrDrawingParSpecifPlasticRotate>(
      f, "PlasticAutoRotate", "Размеры облицовки пласти с незаданной текстурой", {"автоматически", "как у панели"},
      [](TSet& S) -> TCrDrawingParSpecifPlasticRotate& { return S.Specif.PlasticAutoRotate; });

  connect(ListSpecif, &QListWidget::currentRowChanged, PageControlSpecif, &QTabWidget::setCurrentIndex);
  return page;
}

QWidget* TFormDrawingsMain::MakeTitlePage()
{
  auto* page = new QWidget;
  auto* f = new QFormLayout(page);
  Check(f, "TitlePageMake", "Создавать титульный лист", [](TSet& S) -> bool& { return S.TitlePage.Make; });
  auto* row = new QWidget;
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, 0, 0, 0);
  FFragmentFile = new QLineEdit(row);
  FFragmentFile->setObjectName("FragmentFileName");
  auto* choose = new QPushButton("...", row);
  choose->setObjectName("ButtonFragmentFile");
  h->addWidget(FFragmentFile, 1);
  h->addWidget(choose);
  f->addRow(Q("Имя фрагмента титульного листа"), row);
  FBindings.push_back({[this](TSet& S) { FFragmentFile->setText(ToQt(S.TitlePage.FragmentFileName)); },
                       [this](TSet& S) { S.TitlePage.FragmentFileName = FromQt(FFragmentFile->text()); }});
  connect(choose, &QPushButton::clicked, this, [this] {
    // The same string carries the current name into the file dialog and the chosen one out of it.
    // If the dialog reports no choice, the edit is left as it was.
    std::string file = FromQt(FFragmentFile->text());
    try {
      if (OpenFileDialog(OFRW, file))
        FFragmentFile->setText(ToQt(file));
    } catch (const std::exception& E) {
      TDialogs::ErrBox(E.what());
    }
  });
  return page;
}

QWidget* TFormDrawingsMain::MakeStampPage()
{
  auto* page = new QWidget;
  auto* f = new QFormLayout(page);
  auto* types = new QGroupBox(Q("Штамп"));
  auto* tl = new QVBoxLayout(types);
  // The order follows TShtampType. The buttons are picked by its values below and in
  // UpdateEnabled, and their position is cast to it on saving.
  for (const char* c : {"Не рисовать", "Мебельный штамп", "Вписать в формат по ГОСТ", "Пользовательский формат"}) {
    FStampTypes.push_back(new QRadioButton(Q(c)));
    tl->addWidget(FStampTypes.back());
    // The signal can arrive while later buttons are still being made; UpdateEnabled ignores it
    // until FBuilt is set.
    connect(FStampTypes.back(), &QRadioButton::toggled, this, [this] { UpdateEnabled(); });
  }
  f->addRow(types);
  // Loading also refreshes the hints, since the name of the user's stamp file differs from set to
  // set.
  FBindings.push_back({[this](TSet& S) {
                         FStampTypes[std::clamp<size_t>(S.Shtamp.ShtampType, 0, FStampTypes.size() - 1)]->setChecked(true);
                         const std::string file = T("Файл") + ": ";
                         FStampTypes[shtMebShtamp]->setToolTip(ToQt(file + "MebStamp.frw"));
                         FStampTypes[shtUser]->setToolTip(ToQt(file + S.Shtamp.UserFileName));
                       },
                       [this](TSet& S) {
                         for (size_t i = 0; i < FStampTypes.size(); ++i)
                           if (FStampTypes[i]->isChecked())
                             S.Shtamp.ShtampType = static_cast<TShtampType>(i);
                       }});
  FStampGroup = new QGroupBox(Q("Настройки штампа"));
  auto* g = new QFormLayout(FStampGroup);
  ButtonStampSetup = DialogButton(g, "Настройка штампа", [this] {
    // The engineering format has its options, any other its user format.
    TCrDrawingShtamp& stamp = TDrawingSetSettingsPresenter::ActiveSet().Shtamp;
    // The choice follows the button checked now and not the set, whose ShtampType is written only
    // on saving. UpdateEnabled shows this setup button for shtA4 and shtUser alone, so the other
    // branch serves the user's format.
    if (FStampTypes[shtA4]->isChecked())
      ShowShtampOptions(this, stamp);
    else
      ShowUserShtamp(this, stamp);
    // The dialog may have changed the file name and WriteToGabarits in the set. The hint is
    // renewed for the first, and UpdateEnabled is run for the second, which decides whether the
    // scale is open.
    FStampTypes[shtUser]->setToolTip(ToQt(T("Файл") + ": " + stamp.UserFileName));
    UpdateEnabled();
  });
  FRazrab = new QLineEdit;
  FRazrab->setObjectName("ValRazrab");
  g->addRow(Q("Разраб"), FRazrab);
  // The author typed in the dialog outlives a change of set.
  FBindings.push_back({[this](TSet& S) {
                         if (FRazrab->text().isEmpty())
                           FRazrab->setText(ToQt(S.Shtamp.ValRazrab));
                       },
                       [this](TSet& S) { S.Shtamp.ValRazrab = Trim(FromQt(FRazrab->text())); }});
  Text(g, "ValProveril", "Пров.", [](TSet& S) -> std::string& { return S.Shtamp.ValProveril; }, true);
  Text(g, "ValTKontr", "Т.контр", [](TSet& S) -> std::string& { return S.Shtamp.ValTKontr; }, true);
  Text(g, "ValNKontr", "Н.контр", [](TSet& S) -> std::string& { return S.Shtamp.ValNKontr; }, true);
  Text(g, "ValUtv", "Утв.", [](TSet& S) -> std::string& { return S.Shtamp.ValUtv; }, true);
  Text(g, "ValFirm", "Фирма", [](TSet& S) -> std::string& { return S.Shtamp.ValFirm; }, true);
  f->addRow(FStampGroup);
  return page;
}

QWidget* TFormDrawingsMain::MakeBottomBar()
{
  auto* bar = new QGroupBox(Q("Настройка"));
  auto* h = new QHBoxLayout(bar);
  ComboSets = new QComboBox(bar);
  ComboSets->setMinimumWidth(200);
  h->addWidget(ComboSets, 1);
  // The captured layout and group are locals of this function, which is enough because the lambda
  // is used up before it returns.
  const auto button = [&](const char* Text, const char* Hint) {
    auto* b = new QPushButton(Q(Text), bar);
    b->setToolTip(Q(Hint));
    h->addWidget(b);
    return b;
  };
  ButtonRename = button("Переименовать", "Переименовать настройку");
  ButtonSave = button("Сохранить", "Сохранить настройку");
  ButtonLoad = button("Загрузить", "Загрузить настройку");
  ButtonAdd = button("+", "Добавить настройку");
  ButtonDelete = button("-", "Удалить настройку");
  h->addSpacing(20);
  ButtonOK = button("ОК", "");
  ButtonCancel = button("Отмена", "");
  ButtonOK->setDefault(true);
  // The list reports changes made by code as well as by the user, so SetChosen checks FFillingSets
  // before it acts.
  connect(ComboSets, &QComboBox::currentIndexChanged, this, [this](int Index) { SetChosen(Index); });
  connect(ButtonRename, &QPushButton::clicked, this, [this] { FPresenter.RenameSet(); });
  connect(ButtonSave, &QPushButton::clicked, this, [this] { FPresenter.SaveSetFile(); });
  connect(ButtonLoad, &QPushButton::clicked, this, [this] { FPresenter.LoadSetFile(); });
  connect(ButtonAdd, &QPushButton::clicked, this, [this] { FPresenter.AddSet(); });
  connect(ButtonDelete, &QPushButton::clicked, this, [this] { FPresenter.DeleteSet(); });
  // Both accept and reject end in done(), which holds the checks and the saving; nothing has to be
  // saved here.
  connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  return bar;
}

// Fills the list beside a page control with the captions of its visible tabs and hides the tab
// bar, so the list becomes the way to turn pages. It is called again after translation, as the
// captions and their widths change then.
void TFormDrawingsMain::TabsToListBox(QTabWidget* Tabs, QListWidget* List)
{
  // Rebuilding the list must not turn the pages.
  const QSignalBlocker quiet(List);
  // Read before the list is rebuilt, and used as the row at the end. With signals blocked,
  // selecting that row does not turn the page.
  const int current = Tabs->currentIndex();
  List->clear();
  int widest = 0;
  const QFontMetrics metrics(List->font());
  for (int i = 0; i < Tabs->count(); ++i) {
    if (!Tabs->isTabVisible(i))
      continue;
    List->addItem(Tabs->tabText(i));
    widest = std::max(widest, metrics.horizontalAdvance(Tabs->tabText(i)));
  }
  Tabs->tabBar()->hide();
  List->setFixedWidth(widest + 40);
  const int count = std::max(1, List->count());
  // Rows share the height of the list, but are no lower than the font and, above that, no higher
  // than 30. With 11 rows, a list 400 high gives 36 and so 30, while one 220 high gives 20 if the
  // font is not taller. The count is at least 1, which avoids a division by zero for an empty
  // list.
  const int height = std::min(30, std::max(metrics.height(), List->viewport()->height() / count));
  for (int i = 0; i < List->count(); ++i)
    List->item(i)->setSizeHint(QSize(widest, height));
  List->setCurrentRow(current);
}

// ---------------------------------------------------------------------------------
// Loading and saving

void TFormDrawingsMain::LoadMainPage()
{
  // Fills the first page, whose values come from the 3D document, the article and the common
  // parameters as well as from the set, and so do not fit the simple bindings.
  TCreateDrawingsParams& params = TDrawingSetSettingsPresenter::Params();
  TSet& set = TDrawingSetSettingsPresenter::ActiveSet();
  const bool project = params.ProjectDrawings;
  if (FMaker.Document()) {
    TEstimateDataHelper order(false);
    order.LoadFromString(FMaker.Document()->EstimateData());
    // An order count of 0 or less in the estimate data is shown as 1.
    SpinCount->setValue(std::max(1, order.OrderCount()));
  }
  if (TFurnArticle* article = FMaker.FurnInfo()) {
    EditProduct->setText(ToQt(article->Name()));
    EditArticle->setText(ToQt(article->Code));
    EditOrder->setText(ToQt(article->OrderName));
  }
  // Comes after the article on purpose: for a project the order name of the project replaces the
  // one just taken from the article.
  if (project)
    EditOrder->setText(ToQt(params.ProjectOrderName));
  FProductGroup->setVisible(!project);
  ComboSaveTo->setVisible(!project);
  // Hiding the list leaves its caption behind in the form layout, so the label is looked up and
  // hidden with it.
  if (auto* form = qobject_cast<QFormLayout*>(ComboSaveTo->parentWidget()->layout()))
    if (QWidget* label = form->labelForField(ComboSaveTo))
      label->setVisible(!project);
  // Each load returns to all panels. If the selected ones were chosen before, the change reaches
  // the materials and frames through ForSelectedChanged.
  RadioAllPanels->setChecked(true);
  ComboSaveTo->setCurrentIndex(set.SaveToLibrary ? 1 : 0);
  // Both boxes first, so that unchecking one never meets the other unchecked.
  CheckTxtToDisk->setChecked(true);
  CheckTxtToLibrary->setChecked(true);
  bool disk = true, library = true;
  TDrawingSetSettingsPresenter::TxtSaveBoxes(set.TxtSaveMode, disk, library);
  // Suppose only "library" was checked and the set wants only "disk". Unchecking "library"
  // straight away would leave neither, TxtBoxToggled would check it again, and both would end up
  // on. With both checked first, "library" goes off while "disk" is still on.
  CheckTxtToLibrary->setChecked(library);
  CheckTxtToDisk->setChecked(disk);
}

void TFormDrawingsMain::SaveMainPage()
{
  TCreateDrawingsParams& params = TDrawingSetSettingsPresenter::Params();
  TSet& set = TDrawingSetSettingsPresenter::ActiveSet();
  const bool project = params.ProjectDrawings;
  // The list is hidden for a project and its item means nothing there, so project drawings are
  // saved to a library regardless.
  set.SaveToLibrary = project || ComboSaveTo->currentIndex() == 1;
  set.TxtSaveMode =
      TDrawingSetSettingsPresenter::TxtSaveModeOf(CheckTxtToDisk->isChecked(), CheckTxtToLibrary->isChecked(), set.TxtSaveMode);
  if (TFurnArticle* article = FMaker.FurnInfo()) {
    article->SetName(FromQt(EditProduct->text()));
    article->Code = FromQt(EditArticle->text());
    article->OrderName = FromQt(EditOrder->text());
  }
  // Without a document there is no estimate data to hold the order name, so it is kept in the
  // common parameters, where LoadMainPage reads it for a project.
  if (!FMaker.Document())
    params.ProjectOrderName = FromQt(EditOrder->text());
  // The count is hidden for a project, so the number in the box is not the user's and is not
  // stored.
  if (!project)
    params.CountInZakaz = SpinCount->value();
  // The order travels with the 3D document, where the estimate reads it.
  if (IDrawingSetDocument* document = FMaker.Document(); document && !project) {
    const std::string data = document->EstimateData();
    TEstimateDataHelper order(false);
    // The existing data is read first and only the order name, count and creator are replaced; the
    // earlier text is also handed to SaveToString. Building the data afresh would start without
    // the order's other fields.
    order.LoadFromString(data);
    order.SetOrderName(FromQt(EditOrder->text()));
    order.SetOrderCount(SpinCount->value());
    // The creator is taken from the edit and not from the set: this runs before the bindings in
    // SaveControls, so ValRazrab in the set may still hold the old name.
    order.SetCreatorName(Trim(FromQt(FRazrab->text())));
    document->SetEstimateData(order.SaveToString(data));
  }
}

void TFormDrawingsMain::GTTranslate()
{
  // The side lists repeat the tabs' captions, translated by now.
  TabsToListBox(PageControlDrawing, ListDrawing);
  TabsToListBox(PageControlSpecif, ListSpecif);
  setWindowTitle(ToQt(FPresenter.Caption()));
  // Samples contain translated words and have to follow the language. While controls are being
  // filled this is skipped, as LoadControls refreshes the samples at its end.
  if (FIsLoadParams)
    UpdateFormatSamples();
}

// Shows the active set in all the controls. Bindings come before the frames, the enabled states
// after both, and the samples last, so that the final passes see the complete set and not a mix
// with the one shown before.
void TFormDrawingsMain::LoadControls()
{
  TSet& set = TDrawingSetSettingsPresenter::ActiveSet();
  const bool project = TDrawingSetSettingsPresenter::Params().ProjectDrawings;
  setWindowTitle(ToQt(FPresenter.Caption()));
  // The immediate writes stay off while the controls are filled.
  FIsLoadParams = false;
  // FIsLoadParams must be false by now. Otherwise loading FormatUseLength could fire
  // FormatOptionChanged, which would copy the lengths still showing the previous set into the new
  // one before their own bindings had run.
  LoadMainPage();
  for (const TBinding& b : FBindings)
    b.Load(set);
  FDeliveryGroup->setVisible(project);
  LoadFrames();
  UpdateBasePicture();
  // From here on a change of a format option is the user's and goes into the set at once.
  FIsLoadParams = true;
  UpdateEnabled();
  UpdateFormatSamples();
}

// Collects all the controls into the active set and then checks the result. A false answer means
// the dialog should stay open; the values are already in the set by then, so the user corrects
// them and saves again.
bool TFormDrawingsMain::SaveControls()
{
  TSet& set = TDrawingSetSettingsPresenter::ActiveSet();
  SaveMainPage();
  for (const TBinding& b : FBindings)
    b.Save(set);
  SaveFrames();
  // The check needs the finished set, so it comes after the bindings and the frames. An empty text
  // means there is no error.
  if (const std::string error = TDrawingSetSettingsPresenter::BlankContourError(set.Drawing); !error.empty()) {
    TDialogs::ErrBox(error);
    return false;
  }
  return true;
}

void TFormDrawingsMain::LoadFrames()
{
  TCreateDrawingsParams& params = TDrawingSetSettingsPresenter::Params();
  TSet& set = TDrawingSetSettingsPresenter::ActiveSet();
  // Fasteners and bands are listed from the current model's drawings, which a project does not
  // offer here; SaveFrames skips the bands under the same condition.
  if (!params.ProjectDrawings) {
    FrameFastVisible->AddFasteners(FMaker.Fasteners(), set.Drawing.Advanced.FastFilter);
    FrameButtsDrawing->AddButts(FMaker.ButtsDrawing(), set.Drawing.Advanced.ButtFilter);
    FrameButtsSpecif->AddButts(FMaker.ButtsSpecif(), set.Specif.ButtFilter);
  }
  // The frame is given its target before AddModel or Load, which work on that specification.
  FrameBlocks->SetSpecif(&set.Specif);
  if (!params.ProjectDrawings && FMaker.Model()) {
    // The root of the tree carries the article's name, or the project's order name when there is
    // no article.
    const std::string root = FMaker.FurnInfo() ? FMaker.FurnInfo()->Name() : params.ProjectOrderName;
    FrameBlocks->AddModel(*FMaker.Model(), root, !CreateDrawingsParamsStore().DraftBlockIsAsm());
  } else {
    FrameBlocks->Load();
  }
  FrameAssembly->LoadParams(set.Assembly);
  FrameAssemblyOnDoors->LoadParams(set.AssemblyOnDoors);
  FrameAssemblyOnBoxes->LoadParams(set.AssemblyOnBoxes);
  FrameAssemblyOnBlocks->LoadParams(set.AssemblyOnBlocks);
  // The frames have just been loaded, so the current choice between all and selected panels is
  // passed to them again.
  ForSelectedChanged();
}

// Writes the embedded frames back into the active set; the counterpart of LoadFrames. SaveControls
// calls it after the bindings.
void TFormDrawingsMain::SaveFrames()
{
  TSet& set = TDrawingSetSettingsPresenter::ActiveSet();
  // The fastener choice is the set's in every mode; the bands only where they were shown.
  FrameFastVisible->SaveFasteners(FMaker.Fasteners(), set.Drawing.Advanced.FastFilter);
  if (!TDrawingSetSettingsPresenter::Params().ProjectDrawings) {
    FrameButtsDrawing->SaveButts();
    FrameButtsSpecif->SaveButts();
  }
  FrameAssembly->SaveParams(set.Assembly);
  FrameAssemblyOnDoors->SaveParams(set.AssemblyOnDoors);
  FrameAssemblyOnBoxes->SaveParams(set.AssemblyOnBoxes);
  FrameAssemblyOnBlocks->SaveParams(set.AssemblyOnBlocks);
  // The frame is pointed at the active set once more, so that Save writes there even if another
  // set was active when the frame was last filled.
  FrameBlocks->SetSpecif(&set.Specif);
  FrameBlocks->Save();
}

// Opens the designer with one layout of the chosen sheet. The layouts come from the set, but the
// choice and the switches come from the controls, so the preview reflects changes that have not
// been saved yet.
void TFormDrawingsMain::PreviewLayout(bool Second)
{
  const TCreateDrawingsParamsDrawingAlignViews& views = TDrawingSetSettingsPresenter::ActiveSet().Drawing.AlignViews;
  const std::vector<TAlignViewsModelsParams>& presets = Second ? views.Page2Items : views.Page1Items;
  auto* combo = findChild<QComboBox*>(Second ? "Page2Index" : "Page1Index");
  const int index = combo ? combo->currentIndex() : 0;
  // Covers a sheet without layouts, where the index is -1, an index past the end and an entry
  // without parameters. In these cases nothing opens.
  if (index < 0 || index >= int(presets.size()) || !presets[size_t(index)].Params)
    return;
  // The layout as the drawing would run it with the switches shown now.
  TCreateDrawingsParamsDrawingElemsPage switches;
  const auto checked = [this](const char* Name) {
    auto* box = findChild<QCheckBox*>(Name);
    return box && box->isChecked();
  };
  switches.HolesFRGTableNextList = checked("HolesFRGTableNextList");
  switches.TableHolesCoordNextList = checked("TableHolesCoordNextList");
  switches.CutsNextList = checked("CutsNextList");
  switches.ButtsNextList = checked("ButtsNextList");
  switches.TableOperNextList = checked("TableOperNextList");
  switches.PlasticsTableNextList = checked("PlasticsTableNextList");
  switches.PanelBentNextList = checked("PanelBentNextList");
  // Visibility has to be set on the model before the editor shows it, since it depends on the
  // switches and on which sheet is being viewed.
  TAlignViewsModel model(*presets[size_t(index)].Params);
  model.SetVisible(switches, Second);
  TFrmDrawingDesigner::ShowEditor(model);
}

void TFormDrawingsMain::UpdateBasePicture()
{
  // The twelve pictures are numbered from 1 and the bases from 0: base 0 shows DrawingBase1, base
  // 11 shows DrawingBase12, and a value beyond that range shows the nearest of the two.
  const int base = std::clamp(int(TDrawingSetSettingsPresenter::ActiveSet().Drawing.CurrentBase), 0, 11);
  ImageBase->setPixmap(QPixmap(QStringLiteral(":/drawings/settings/DrawingBase%1").arg(base + 1)));
}

void TFormDrawingsMain::SetListChanged()
{
  // Adding the first name to an empty list selects row 0 and sends a change. Without this flag
  // SetChosen would take that for the user's choice and ask the presenter to switch to the first
  // set.
  FFillingSets = true;
  ComboSets->clear();
  for (const std::string& name : FPresenter.SetNames())
    ComboSets->addItem(ToQt(name));
  ComboSets->setCurrentIndex(FPresenter.ActiveIndex());
  FFillingSets = false;
  setWindowTitle(ToQt(FPresenter.Caption()));
}

// Passes a choice of set on to the presenter. An index below 0 means the list has no selection,
// and there is nothing to choose.
void TFormDrawingsMain::SetChosen(int Index)
{
  if (FFillingSets || Index < 0)
    return;
  // When the presenter does not make the change, the list already shows the new name; refilling it
  // brings back the name of the set that is still active.
  if (!FPresenter.ChooseSet(Index))
    SetListChanged();
}

// ---------------------------------------------------------------------------------
// Rules between controls

void TFormDrawingsMain::UpdateEnabled()
{
  if (!FBuilt)
    return;
  // Looks a control up by the name given when it was made. The results of find are used without a
  // test, so each name below must belong to an existing control; checked and item accept a missing
  // one.
  const auto find = [this](const char* Name) { return findChild<QWidget*>(Name); };
  const auto checked = [this](const char* Name) {
    auto* box = findChild<QCheckBox*>(Name);
    return box && box->isChecked();
  };
  const auto item = [this](const char* Name) {
    auto* combo = findChild<QComboBox*>(Name);
    return combo ? combo->currentIndex() : -1;
  };
  // Where the text files go can be chosen only when the drawings are saved as a library.
  const bool library = ComboSaveTo->currentIndex() == 1;
  CheckTxtToDisk->setEnabled(library);
  CheckTxtToLibrary->setEnabled(library);
  for (QSpinBox* s : FLengths)
    s->setEnabled(FUseLength->isChecked());
  // The position matters only with a second view, which is item 1 of its list.
  find("SecondViewPosition")->setEnabled(item("SecondViewDraw") == 1);
  find("SizesHelpSizeStar")->setEnabled(checked("SizesHelpSizeDraw"));
  find("HolesFRGTableDraw")->setEnabled(checked("HolesFRGDraw"));
  // Sizes from the band need the sizes to holes and a blank contour to stand on.
  auto* fromBand = findChild<QCheckBox*>("DrawFastOtKromki");
  // The item number is the enumeration's value here, as EnumCombo stores it. Checking the box
  // calls this method again through its signal; the inner call finds it checked already, so no
  // further signal follows.
  if (item("ContourBlankType") == cbtNotDraw) {
    fromBand->setEnabled(false);
    fromBand->setChecked(true);
  } else {
    fromBand->setEnabled(checked("DrawFastSizes"));
  }
  for (const char* name : {"AddGOSTMater"})
    find(name)->setEnabled(checked("ffGOST"));
  find("OutPutLDWinOneFile")->setEnabled(checked("ffLDW"));
  find("TablesInBlocks")->setEnabled(checked("ffLDW"));
  find("OutPutTXTinOneFile")->setEnabled(checked("ffTXT"));
  find("OutPutXLSinOneSheet")->setEnabled(checked("ffXLS"));
  find("ForAssembly")->setEnabled(!checked("ForAsmFast"));
  find("ForFastener")->setEnabled(!checked("ForAsmFast"));
  find("WriteMaterial")->setEnabled(checked("DeliveryList"));
  find("StructureProject")->setEnabled(checked("DeliveryList"));

  // The title block decides whether the scale is the user's to set.
  int stamp = 0;
  // No checked button counts as type 0, the same type the first button stands for.
  for (size_t i = 0; i < FStampTypes.size(); ++i)
    if (FStampTypes[i]->isChecked())
      stamp = int(i);
  FStampGroup->setVisible(stamp != shtNone);
  ButtonStampSetup->setVisible(stamp == shtA4 || stamp == shtUser);
  // Read from the set, as this dialog has no control for it; the stamp setup button calls this
  // method again after its dialog for that reason.
  const bool writeToGabarits = TDrawingSetSettingsPresenter::ActiveSet().Shtamp.WriteToGabarits;
  // The scale is open without a stamp, with the furniture stamp, and with a user's format that
  // does not have WriteToGabarits set. With shtA4 it is closed.
  const bool scaleFree = stamp == shtNone || stamp == shtMebShtamp || (stamp == shtUser && !writeToGabarits);
  const bool autoScale = checked("AutoMstbDraw");
  find("AutoMstbDraw")->setEnabled(scaleFree);
  // With an open scale one of the two is available: the number when the scale is set by hand, the
  // list of scales when it is picked automatically. With a closed scale both are grey, whatever
  // the box says.
  find("MstbDrawing")->setEnabled(scaleFree && !autoScale);
  ButtonScales->setEnabled(scaleFree && autoScale);
}

void TFormDrawingsMain::UpdateFormatSamples()
{
  // The pattern comes from the edit, but the options come from the set. That is why
  // FormatOptionChanged has to store an option before it calls this method.
  const TCreateDrawingsParamsDrawing& options = TDrawingSetSettingsPresenter::ActiveSet().Drawing;
  FormatSamples.clear();
  for (const TFormatEdit& f : FFormats) {
    const std::string name = f.Name.empty() ? std::string() : T(f.Name.c_str());
    const std::string sample = TDrawingCalc::FormatName(options, FromQt(f.Edit->text()), T("Заказ"), T("Изделие"),
                                                        T("Артикул изделия"), f.Position, name);
    f.Sample->setText(ToQt(sample));
    // The full name is repeated as a hint, because a long sample may not fit the label.
    f.Sample->setToolTip(ToQt(sample));
    // FormatSamples holds the labels in the order of FFormats and is rebuilt with each refresh, so
    // it cannot collect duplicates.
    FormatSamples.push_back(f.Sample);
  }
}

void TFormDrawingsMain::FormatOptionChanged()
{
  // Done before the guard below, so the length fields follow their box while a set is being loaded
  // as well.
  for (QSpinBox* s : FLengths)
    s->setEnabled(FUseLength->isChecked());
  if (!FIsLoadParams)
    return;
  TCreateDrawingsParamsDrawing& d = TDrawingSetSettingsPresenter::ActiveSet().Drawing;
  // The indexes repeat the order in which MakeDrawingPages fills FLengths. The whole group is
  // written whichever option changed, so the sample is made from one consistent state.
  d.FormatLengthIzdelie = FLengths[0]->value();
  d.FormatLengthZakaz = FLengths[1]->value();
  d.FormatLengthPosition = FLengths[2]->value();
  d.FormatLengthArtikul = FLengths[3]->value();
  d.FormatUseLength = FUseLength->isChecked();
  d.FormatTransLiter = FTransLiter->isChecked();
  d.SpaceSymbol = FromQt(FSpaceSymbol->text());
  UpdateFormatSamples();
}

void TFormDrawingsMain::TxtBoxToggled(QCheckBox* Box)
{
  // One of the two always stays checked.
  if (!CheckTxtToDisk->isChecked() && !CheckTxtToLibrary->isChecked())
    Box->setChecked(true);
}

// Passes the choice between all and selected panels to the materials and the assembly frames. It
// runs when the user changes the choice and again from LoadFrames after the frames are filled.
void TFormDrawingsMain::ForSelectedChanged()
{
  const bool selected = RadioSelectedPanels->isChecked();
  FMaker.Materials().SetOnlySelected(selected);
  FrameAssembly->UpdateSelected(selected);
  FrameAssemblyOnDoors->UpdateSelected(selected);
  FrameAssemblyOnBoxes->UpdateSelected(selected);
  FrameAssemblyOnBlocks->UpdateSelected(selected);
}

// Stores the open tabs for the next time; the constructor reads them back through ShowPage, which
// copes with indexes that no longer fit. Without the program settings nothing is remembered.
void TFormDrawingsMain::RememberPages() const
{
  if (!MvrParams())
    return;
  TMvrDrawingsInterface& pages = MvrParams()->Main().DrawingsInterface;
  pages.PageIndexMain = PageControlMain->currentIndex();
  pages.PageIndexAdv = PageControlAdv->currentIndex();
  pages.PageIndexDrawing = PageControlDrawing->currentIndex();
  pages.PageIndexAssembly = PageControlAssembly->currentIndex();
  pages.PageIndexSpecif = PageControlSpecif->currentIndex();
}

// The one way out of the dialog: OK, Cancel and Esc all arrive here. Returning without TForm::done
// keeps the dialog open, which is how a failed check is handled.
void TFormDrawingsMain::done(int Result)
{
  // A cancelled dialog skips the checks, the saving and the memory of the open tabs.
  if (Result != QDialog::Accepted) {
    TForm::done(Result);
    return;
  }
  TCreateDrawingsParams& params = TDrawingSetSettingsPresenter::Params();
  // Checked before anything is written. A name of spaces alone counts as missing; for a project
  // the field is hidden, so it is not asked for.
  if (!params.ProjectDrawings && Trim(FromQt(EditProduct->text())).empty()) {
    TDialogs::MessageDlg(T("Введите название изделия"), mtError, {mbOK});
    // The edit stands on the first page, which has to be in front before the focus can be seen
    // there.
    PageControlMain->setCurrentIndex(0);
    EditProduct->setFocus();
    return;
  }
  if (RadioSelectedPanels->isChecked())
    params.MakeForSelected = true;
  if (!SaveControls())
    return;
  if (!params.ProjectDrawings) {
    // Runs after SaveControls, when the frame's choice of blocks is in the set, and before
    // AddAsmObjects and the count of assembly objects below.
    FrameBlocks->FillModelList(FMaker.ModelList());
    FMaker.AddAsmObjects();
    // What is output of the materials and assemblies is asked last, and its answer
    // is the dialog's.
    if (FMaker.Materials().MaterialList().Count() > 0 || FMaker.AsmObjects().Count() > 0) {
      // The parameters are loaded before the question and saved after it, whatever the answer.
      // Refusing turns the result into Rejected, though the set has been written and the tabs are
      // still remembered.
      FMaker.LoadParams();
      const bool ok = ShowOutputInfo(this, FMaker.Materials().MaterialList(), FMaker.AsmObjects());
      FMaker.SaveParams();
      if (!ok)
        Result = QDialog::Rejected;
    }
  }
  RememberPages();
  TForm::done(Result);
}

// Shows the dialog and tells whether drawings should be made. With ShowParams off it answers true
// without building the form, just as if the user had accepted the stored settings.
bool ShowFormDrawingsMain(TDrawingMaker& Maker)
{
  if (!CreateDrawingsParams().ShowParams)
    return true;
  TFormDrawingsMain form(Maker);
  return form.exec() == QDialog::Accepted;
}
