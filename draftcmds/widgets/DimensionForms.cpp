/*
 * Builds the three dimension dialogs from Qt widgets and carries values between their fields and
 * the dimension code. The parameters dialog loads a record of settings, shows it, and writes it
 * back on OK. The text dialog owns a presenter: a toggle, combo or finished field first copies the
 * typed fields into it, then calls one of its handlers, then redraws the widgets from it. The
 * tolerance table is opened from the text dialog and returns one code. The functions at the end
 * run the dialogs modally and hook the text dialog into the engine.
 */
#include "draftcmds/widgets/DimensionForms.h"

#include "draft2d/base/NumberTexts.h"
#include "draftcmds/dimensions/DimensionText.h"
#include "draftcmds/engine/Engine.h"
#include "services/Localization.h"
#include "widgets/QtText.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

QString Tr(const char* Text)
{
  return ToQt(TranslateText(Text));
}

// A typed number with "," or "." as the separator; Fallback when it is none.
double ParseNumber(const QString& Text, double Fallback)
{
  std::string s = FromQt(Text.trimmed());
  // "3,5" becomes "3.5" here. "1,2,3" becomes "1.2.3", which cannot be read to its end, so it
  // gives Fallback.
  for (char& c : s)
    if (c == ',')
      c = '.';
  // Without this test an empty text would pass as 0: strtod converts nothing and leaves end on the
  // closing zero byte.
  if (s.empty())
    return Fallback;
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  // The whole text has to be a number. "12mm" stops at the first m and gives Fallback, not 12.
  return end && *end == 0 ? v : Fallback;
}

QString Number(double X)
{
  return ToQt(FloatToStrNoZeros(X));
}

// The four arrow ends: arrow, arrow drawn outside, slash, dot.
QPixmap ArrowPicture(int Type)
{
  // 60 by 16 matches the icon size set on the arrow combo.
  QPixmap pm(60, 16);
  pm.fill(Qt::white);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::black);
  p.drawLine(4, 8, 56, 8);
  switch (Type) {
  // The tip is at x = 4, the left end of the line, and the base at x = 16.
  case 1:
    p.drawPolygon(QPolygon({QPoint(4, 8), QPoint(16, 5), QPoint(16, 11)}));
    break;
  // The same triangle turned round: the tip is at x = 16 and points inward.
  case 2:
    p.drawPolygon(QPolygon({QPoint(16, 8), QPoint(4, 5), QPoint(4, 11)}));
    break;
  case 3:
    p.drawLine(2, 14, 10, 2);
    break;
  // The constructor passes 1 to 4, so this branch draws the dot for 4.
  default:
    p.drawEllipse(QPoint(6, 8), 3, 3);
    break;
  }
  return pm;
}

// The combo is editable, so Text need not be one of Items. Adding the first item to an empty combo
// makes it current and shows it, so the text has to be set after the items.
void SetNumberCombo(QComboBox* C, std::initializer_list<const char*> Items, const std::string& Text)
{
  C->setEditable(true);
  for (const char* i : Items)
    C->addItem(ToQt(i));
  C->setEditText(ToQt(Text));
}

} // namespace

TFormParRazm::TFormParRazm(bool EditMode, QWidget* Parent) : TForm(Parent), FEditMode(EditMode)
{
  setWindowTitle(Tr("Параметры размеров"));
  // The indices in this record go straight into the combos and come back the same way in
  // TryAccept, so reordering the items of a combo changes the meaning of stored settings.
  const TDimensionParamsFields f = LoadDimensionParams();
  auto* form = new QFormLayout(this);
  FArrowType = new QComboBox(this);
  FArrowType->setIconSize(QSize(60, 16));
  for (int t = 1; t <= 4; ++t)
    FArrowType->addItem(QIcon(ArrowPicture(t)), QString());
  // ArrowItem counts from 0 while ArrowPicture counts from 1: a stored 2 shows picture 3, the
  // slash.
  FArrowType->setCurrentIndex(f.ArrowItem);
  form->addRow(Tr("Тип стрелки"), FArrowType);
  FArrowSize = new QComboBox(this);
  SetNumberCombo(FArrowSize, {"5.0", "2.0", "1.5"}, f.ArrowSize);
  form->addRow(Tr("Размер стрелки"), FArrowSize);
  FTextHeight = new QComboBox(this);
  SetNumberCombo(FTextHeight, {"3.5", "5", "7"}, f.TextHeight);
  form->addRow(Tr("Высота размерной надписи"), FTextHeight);
  FFont = new QFontComboBox(this);
  // This entry takes index 0 ahead of the fonts. TryAccept turns index 0 back into an empty font
  // name.
  FFont->insertItem(0, Tr("По умолчанию"));
  if (f.FontName.empty())
    FFont->setCurrentIndex(0);
  else
    FFont->setCurrentFont(QFont(ToQt(f.FontName)));
  form->addRow(Tr("Шрифт"), FFont);
  FItalic = new QCheckBox(Tr("Курсив"), this);
  FItalic->setChecked(f.Italic);
  form->addRow(FItalic);
  FTolerance = new QComboBox(this);
  for (const char* t : {"Квалитет и допуски", "Квалитет", "Допуски", "Ничего"})
    FTolerance->addItem(Tr(t));
  FTolerance->setCurrentIndex(f.ToleranceMode);
  form->addRow(Tr("Написание допусков и квалитета"), FTolerance);
  FLinear = new QComboBox(this);
  FLinear->addItems({"0", "1", "2", "3"});
  FLinear->setCurrentIndex(f.LinearDigits);
  form->addRow(Tr("Точность вычисления линейных размеров"), FLinear);
  FAngular = new QComboBox(this);
  for (const char* t : {"град.", "мин.", "сек."})
    FAngular->addItem(Tr(t));
  FAngular->setCurrentIndex(f.AngularAccuracy);
  form->addRow(Tr("Точность вычисления угловых размеров"), FAngular);
  FAll = new QCheckBox(Tr("Применить ко всем текущим размерам"), this);
  // Outside edit mode the box is hidden but still exists, unchecked, so TryAccept can read it and
  // stores false.
  FAll->setVisible(EditMode);
  form->addRow(FAll);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  FOk = buttons->button(QDialogButtonBox::Ok);
  FOk->setText(Tr("ОК"));
  buttons->button(QDialogButtonBox::Cancel)->setText(Tr("Отмена"));
  // OK goes through TryAccept instead of accept, so refused values keep the dialog open.
  connect(buttons, &QDialogButtonBox::accepted, this, &TFormParRazm::TryAccept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  form->addRow(buttons);
  AfterConstruction();
}

// Collects the widgets into a fresh record and closes the dialog only when StoreDimensionParams
// takes it.
void TFormParRazm::TryAccept()
{
  TDimensionParamsFields f;
  f.ArrowItem = FArrowType->currentIndex();
  // Both sizes are handed over as typed, without parsing; StoreDimensionParams reports through
  // failed which one it refuses.
  f.ArrowSize = FromQt(FArrowSize->currentText());
  f.TextHeight = FromQt(FTextHeight->currentText());
  f.FontName = FFont->currentIndex() == 0 ? std::string() : FromQt(FFont->currentText());
  f.Italic = FItalic->isChecked();
  f.ToleranceMode = FTolerance->currentIndex();
  f.LinearDigits = FLinear->currentIndex();
  f.AngularAccuracy = FAngular->currentIndex();
  f.ApplyToAll = FAll->isChecked();
  int failed = 0;
  // A failed of 1 sends the focus to the arrow size, another value to the text height. The dialog
  // stays open with the entries untouched.
  if (!StoreDimensionParams(f, FEditMode, failed)) {
    (failed == 1 ? FArrowSize : FTextHeight)->setFocus();
    return;
  }
  accept();
}

// Builds one grid for shafts and one for holes, with only one on view at a time. Row 0 holds the
// codes and row 1 the pair under each. When the choice carries a message, both grids and the
// system buttons are hidden and the message stands in their place.
TForm811::TForm811(const std::string& ValueText, double Value, QWidget* Parent) : TForm(Parent)
{
  const TToleranceChoice c = BuildToleranceChoice(ValueText, Value);
  setWindowTitle(ToQt(c.Title));
  auto* main = new QVBoxLayout(this);
  auto* systems = new QHBoxLayout;
  auto* group = new QButtonGroup(this);
  const char* names[2] = {"Система вала", "Система отверстия"};
  for (int g = 0; g < 2; ++g) {
    FSystems[g] = new QRadioButton(Tr(names[g]), this);
    // The button id equals the index of the grid in FGrids, so the click handler can use it
    // directly.
    group->addButton(FSystems[g], g);
    systems->addWidget(FSystems[g]);
  }
  FSystems[0]->setChecked(true);
  main->addLayout(systems);
  FMessage = new QLabel(ToQt(c.Message), this);
  FMessage->setStyleSheet("color: red");
  FMessage->setVisible(!c.Message.empty());
  main->addWidget(FMessage);
  const std::vector<std::string>* codes[2] = {&c.ShaftCodes, &c.HoleCodes};
  const std::vector<std::string>* pairs[2] = {&c.ShaftPairs, &c.HolePairs};
  for (int g = 0; g < 2; ++g) {
    // Column 0 is taken by the corner and range texts, so three codes make four columns and code k
    // sits in column k + 1.
    auto* grid = new QTableWidget(2, int(codes[g]->size()) + 1, this);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setItem(0, 0, new QTableWidgetItem(ToQt(c.Corner)));
    grid->setItem(1, 0, new QTableWidgetItem(ToQt(c.RangeText)));
    for (size_t k = 0; k < codes[g]->size(); ++k) {
      grid->setItem(0, int(k) + 1, new QTableWidgetItem(ToQt((*codes[g])[k])));
      grid->setItem(1, int(k) + 1, new QTableWidgetItem(ToQt((*pairs[g])[k])));
      // 7 pixels a character of the longer cell of the shaft grid.
      const size_t chars = std::max(c.ShaftCodes[k].size(), c.ShaftPairs[k].size());
      // With a longer cell of 9 characters the column is 7 * 9 + 8 = 71 pixels wide.
      grid->setColumnWidth(int(k) + 1, int(7 * chars) + 8);
    }
    // Preselects the first code, so OK without a click takes it. This has to come before
    // currentCellChanged is connected; otherwise filling the hole grid would set FLastGrid to 1
    // while the shaft grid is on view.
    if (!codes[g]->empty())
      grid->setCurrentCell(0, 1);
    grid->setVisible(g == 0 && c.Message.empty());
    connect(grid, &QTableWidget::cellDoubleClicked, this, [this] { Take(); });
    connect(grid, &QTableWidget::currentCellChanged, this, [this, g] { FLastGrid = g; });
    main->addWidget(grid);
    FGrids[g] = grid;
  }
  for (int g = 0; g < 2; ++g)
    FSystems[g]->setVisible(c.Message.empty());
  // Switching the system leaves the current cell of either grid as it was, so currentCellChanged
  // cannot be relied on to report it and FLastGrid is set here.
  connect(group, &QButtonGroup::idClicked, this, [this](int g) {
    FGrids[g]->setVisible(true);
    FGrids[1 - g]->setVisible(false);
    FGrids[g]->setFocus();
    FLastGrid = g;
  });
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  FOk = buttons->button(QDialogButtonBox::Ok);
  FOk->setText(Tr("ОК"));
  buttons->button(QDialogButtonBox::Cancel)->setText(Tr("Отмена"));
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { Take(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  main->addWidget(buttons);
  // Moves the window to the left edge of the usable screen area and keeps its height on the
  // screen.
  if (QScreen* s = QApplication::primaryScreen())
    move(s->availableGeometry().left(), y());
  AfterConstruction();
}

// Takes the code from the grid used last and closes with OK even when there is none, so the caller
// must expect an empty Chosen.
void TForm811::Take()
{
  FChosen.clear();
  QTableWidget* grid = FGrids[FLastGrid];
  // isVisible is false while the form itself is not on screen; the hidden message then tells that
  // the grids are in use. With a message shown both tests fail and FChosen stays empty.
  if (grid->isVisible() || FMessage->isHidden()) {
    const int col = grid->currentColumn();
    // Column 0 holds captions, and the column is -1 without a current cell. The code is read from
    // row 0 whichever row is current: a click on the pair at row 1, column 3 gives the code at row
    // 0, column 3.
    if (col >= 1)
      if (QTableWidgetItem* item = grid->item(0, col))
        FChosen = FromQt(item->text().trimmed());
  }
  accept();
}

// Creates the widgets, fills them from the presenter, and connects the signals only after that, so
// the first fill triggers no handler.
TForm81::TForm81(TRazmer& Dim, bool Editing, QWidget* Parent) : TForm(Parent), FDim(Dim), FP(Editing)
{
  setWindowTitle(Tr("Формирование размерной надписи"));
  auto* grid = new QGridLayout(this);
  int row = 0;
  auto edit = [this] { return new QLineEdit(this); };
  FValue = edit();
  FDigits = new QComboBox(this);
  FDigits->addItems({"0", "1", "2", "3"});
  grid->addWidget(new QLabel(Tr("Размер"), this), row, 0);
  grid->addWidget(FValue, row, 1);
  grid->addWidget(FDigits, row++, 2);
  auto* angles = new QHBoxLayout;
  // The loop variable is a reference to the pointer, so each new field lands in the member array.
  for (QLineEdit*& a : FAngle) {
    a = edit();
    angles->addWidget(a);
  }
  FAccuracy = new QComboBox(this);
  for (const char* t : {"град.", "мин.", "сек."})
    FAccuracy->addItem(Tr(t));
  angles->addWidget(FAccuracy);
  grid->addLayout(angles, row++, 1, 1, 2);
  FCodeLabel = new QLabel(Tr("Квалитет"), this);
  FCode = edit();
  FChoose = new QPushButton(Tr("Выбрать..."), this);
  grid->addWidget(FCodeLabel, row, 0);
  grid->addWidget(FCode, row, 1);
  grid->addWidget(FChoose, row++, 2);
  FUpperLabel = new QLabel(this);
  FUpper = edit();
  grid->addWidget(FUpperLabel, row, 0);
  grid->addWidget(FUpper, row++, 1);
  FLowerLabel = new QLabel(this);
  FLower = edit();
  grid->addWidget(FLowerLabel, row, 0);
  grid->addWidget(FLower, row++, 1);
  // Index 0 is the upper and 1 the lower tolerance; ReadFields and Refresh count on this order.
  const char* angular[2] = {"Верхний допуск", "Нижний допуск"};
  for (int i = 0; i < 2; ++i) {
    FAngularLabels[i] = new QLabel(Tr(angular[i]), this);
    auto* line = new QHBoxLayout;
    for (QLineEdit*& a : FAngular[i]) {
      a = edit();
      line->addWidget(a);
    }
    grid->addWidget(FAngularLabels[i], row, 0);
    grid->addLayout(line, row++, 1, 1, 2);
  }
  auto text = [&](QLineEdit*& E, const char* Caption) {
    E = edit();
    grid->addWidget(new QLabel(Tr(Caption), this), row, 0);
    grid->addWidget(E, row++, 1, 1, 2);
  };
  text(FBefore, "Текст перед размером");
  text(FAfter, "Текст после размера");
  text(FUnder, "Текст под размером");
  text(FStar, "Звезда");
  FAuto = new QCheckBox(Tr("Авторазмещение"), this);
  FShelf = new QCheckBox(Tr("Полка"), this);
  grid->addWidget(FAuto, row, 0);
  grid->addWidget(FShelf, row++, 1);
  auto* toggles = new QHBoxLayout;
  auto toggle = [&](QToolButton*& B, const char* Text) {
    B = new QToolButton(this);
    B->setCheckable(true);
    B->setText(Tr(Text));
    B->setToolTip(Tr(Text));
    toggles->addWidget(B);
  };
  toggle(FDiameter, "Размер со знаком диаметра");
  toggle(FThread, "Резьбовой размер");
  toggle(FPositional, "Позиционный допуск");
  toggle(FChamfer, "Размер для фаски");
  auto* params = new QPushButton(Tr("Параметры размеров"), this);
  toggles->addWidget(params);
  grid->addLayout(toggles, row++, 0, 1, 3);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  FOk = buttons->button(QDialogButtonBox::Ok);
  FOk->setText(Tr("ОК"));
  buttons->button(QDialogButtonBox::Cancel)->setText(Tr("Отмена"));
  grid->addWidget(buttons, row++, 0, 1, 3);

  // Refresh draws what the presenter holds, so Activate has to come first.
  FP.Activate();
  Refresh();

  // Wraps a presenter handler for a toggle. ReadFields comes first because Refresh overwrites the
  // fields, and text typed but not yet passed on would be lost. The FRefreshing test stops the
  // setChecked calls in Refresh from coming back here with the widgets half updated.
  auto act = [this](auto Handler) {
    return [this, Handler](bool Down) {
      if (FRefreshing)
        return;
      ReadFields();
      (FP.*Handler)(Down);
      Refresh();
    };
  };
  connect(FDiameter, &QToolButton::toggled, this, act(&TDimensionTextPresenter::SetDiameter));
  connect(FThread, &QToolButton::toggled, this, act(&TDimensionTextPresenter::SetThread));
  connect(FPositional, &QToolButton::toggled, this, act(&TDimensionTextPresenter::SetPositional));
  connect(FChamfer, &QToolButton::toggled, this, act(&TDimensionTextPresenter::SetChamfer));
  connect(FAuto, &QCheckBox::toggled, this, act(&TDimensionTextPresenter::SetAuto));
  connect(FShelf, &QCheckBox::toggled, this, act(&TDimensionTextPresenter::SetShelf));
  auto tolerances = [this] {
    if (FRefreshing)
      return;
    ReadFields();
    FP.UpdateToleranceFields();
    Refresh();
  };
  connect(FCode, &QLineEdit::editingFinished, this, tolerances);
  connect(FValue, &QLineEdit::editingFinished, this, tolerances);
  connect(FStar, &QLineEdit::editingFinished, this, [this] { LeaveStar(); });
  // The index of the chosen item is the handler's argument. The guard is needed as for the
  // toggles, since setCurrentIndex in Refresh raises the same signal.
  auto choice = [this](QComboBox* Box, void (TDimensionTextPresenter::*Handler)(int)) {
    connect(Box, &QComboBox::currentIndexChanged, this, [this, Handler](int I) {
      if (FRefreshing)
        return;
      ReadFields();
      (FP.*Handler)(I);
      Refresh();
    });
  };
  choice(FDigits, &TDimensionTextPresenter::SetLinearDigits);
  choice(FAccuracy, &TDimensionTextPresenter::SetAngularAccuracy);
  connect(FChoose, &QPushButton::clicked, this, [this] {
    // Brings FP.Value up to date with the typed text before the table looks up its range.
    ReadFields();
    TForm811 table(FromQt(FValue->text()), FP.Value, this);
    if (table.exec() == QDialog::Accepted) {
      // The code is put in the presenter and then drawn. A ReadFields in between would replace it
      // with the old text of FCode.
      FP.Code = table.Chosen();
      FP.UpdateToleranceFields();
      Refresh();
    }
  });
  connect(params, &QPushButton::clicked, this, [] { ShowDimensionParamsDialog(false); });
  // A refused star keeps the dialog open. The other fields are read last, so the presenter has the
  // final texts when exec returns.
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    if (!LeaveStar())
      return;
    ReadFields();
    accept();
  });
  // The fields are read on this button too, because ShowDimensionTextDialog closes the presenter
  // after either result.
  connect(buttons, &QDialogButtonBox::rejected, this, [this] {
    ReadFields();
    reject();
  });
  AfterConstruction();
}

// Lets the presenter check the trimmed star text. On refusal the field is emptied and gets the
// focus back, and the false result stops OK.
bool TForm81::LeaveStar()
{
  FP.Star = FromQt(FStar->text().trimmed());
  const bool ok = FP.LeaveStar();
  if (!ok) {
    FStar->clear();
    FStar->setFocus();
  }
  return ok;
}

// Copies the line edits into the presenter; combos and toggles reach it through their own
// handlers. An unreadable number keeps the presenter's value: with 25 held, "2x" leaves 25, and
// the next Refresh shows 25 again. Hidden fields are read as well, which works because Refresh
// fills them whether shown or not.
void TForm81::ReadFields()
{
  FP.Value = ParseNumber(FValue->text(), FP.Value);
  FP.Code = FromQt(FCode->text());
  FP.Upper.Value = ParseNumber(FUpper->text(), FP.Upper.Value);
  FP.Lower.Value = ParseNumber(FLower->text(), FP.Lower.Value);
  // fields and edits run in parallel: the value, the upper and the lower tolerance, each as
  // degrees, minutes, seconds.
  TDimAngleFields* fields[3] = {&FP.AngleValue, &FP.AngularUpper, &FP.AngularLower};
  QLineEdit* const* edits[3] = {FAngle, FAngular[0], FAngular[1]};
  for (int f = 0; f < 3; ++f) {
    fields[f]->Degrees = ParseNumber(edits[f][0]->text(), fields[f]->Degrees);
    fields[f]->Minutes = ParseNumber(edits[f][1]->text(), fields[f]->Minutes);
    fields[f]->Seconds = ParseNumber(edits[f][2]->text(), fields[f]->Seconds);
  }
  FP.Before = FromQt(FBefore->text());
  FP.After = FromQt(FAfter->text());
  FP.Under = FromQt(FUnder->text());
  FP.Star = FromQt(FStar->text());
}

// Redraws the widgets from the presenter and reads nothing back, so callers run ReadFields before
// it if typed text is to survive.
void TForm81::Refresh()
{
  // Stays set until the last widget is done; the handlers that test it ignore the signals raised
  // in between.
  FRefreshing = true;
  FValue->setVisible(FP.ValueVisible);
  FDigits->setVisible(FP.ValueVisible);
  FValue->setText(Number(FP.Value));
  FDigits->setCurrentIndex(FP.LinearDigits);
  FAccuracy->setVisible(FP.AccuracyVisible);
  FAccuracy->setCurrentIndex(FP.AngularAccuracy);
  const TDimAngleFields& a = FP.AngleValue;
  const bool shown[3] = {a.Visible, a.MinutesVisible, a.SecondsVisible};
  const double values[3] = {a.Degrees, a.Minutes, a.Seconds};
  for (int i = 0; i < 3; ++i) {
    FAngle[i]->setVisible(shown[i]);
    FAngle[i]->setText(Number(values[i]));
  }
  FCodeLabel->setVisible(FP.QualityVisible);
  FCode->setVisible(FP.QualityVisible);
  FCode->setText(ToQt(FP.Code));
  FChoose->setVisible(FP.QualityVisible && FP.ChooseVisible);
  FChoose->setEnabled(FP.ChooseEnabled);
  // The captions come from the presenter, which is why the constructor creates these two labels
  // without text.
  auto number = [](QLabel* L, QLineEdit* E, const TDimNumberField& F) {
    L->setVisible(F.Visible);
    E->setVisible(F.Visible);
    L->setText(ToQt(F.Caption));
    E->setText(Number(F.Value));
    E->setReadOnly(F.ReadOnly);
  };
  number(FUpperLabel, FUpper, FP.Upper);
  number(FLowerLabel, FLower, FP.Lower);
  const TDimAngleFields* ang[2] = {&FP.AngularUpper, &FP.AngularLower};
  for (int i = 0; i < 2; ++i) {
    FAngularLabels[i]->setVisible(ang[i]->Visible);
    const double v[3] = {ang[i]->Degrees, ang[i]->Minutes, ang[i]->Seconds};
    // One Visible flag covers the three fields of a tolerance, unlike the angle itself, where
    // minutes and seconds have their own.
    for (int k = 0; k < 3; ++k) {
      FAngular[i][k]->setVisible(ang[i]->Visible);
      FAngular[i][k]->setText(Number(v[k]));
    }
  }
  FBefore->setText(ToQt(FP.Before));
  FAfter->setText(ToQt(FP.After));
  FUnder->setText(ToQt(FP.Under));
  FStar->setText(ToQt(FP.Star));
  FAuto->setChecked(FP.AutoChecked);
  FAuto->setEnabled(FP.AutoEnabled);
  FShelf->setChecked(FP.ShelfChecked);
  auto toggle = [](QToolButton* B, const TDimToggle& T) {
    B->setChecked(T.Down);
    B->setEnabled(T.Enabled);
  };
  toggle(FDiameter, FP.Diameter);
  toggle(FThread, FP.Thread);
  toggle(FPositional, FP.Positional);
  toggle(FChamfer, FP.Chamfer);
  FRefreshing = false;
}

void ShowDimensionParamsDialog(bool EditMode)
{
  TFormParRazm form(EditMode, QApplication::activeWindow());
  form.exec();
}

bool ShowDimensionTextDialog(TRazmer& Dim, bool Editing)
{
  TForm81 form(Dim, Editing, QApplication::activeWindow());
  const bool ok = form.exec() == QDialog::Accepted;
  // The fields go into the parameters on Cancel too.
  form.Presenter().Close();
  // Accept follows Close and runs only after OK; on Cancel the function returns false without it.
  if (ok)
    form.Presenter().Accept(Dim);
  return ok;
}

void InstallDimensionTextDialog(TCommandEngine& Engine)
{
  // The lambda captures nothing, and the dialog is built anew for each call.
  Engine.DimensionTextDialog = [](TRazmer& Dim, bool Editing) { return ShowDimensionTextDialog(Dim, Editing); };
}
