/*
 * Provides the two modal dialogs that ask for the parameters of copying on a grid and along a
 * circle or an arc. InstallCopyForms hands them to the engine as callbacks that report whether the
 * user accepted. Key filters limit what can be typed, but each dialog's accept() checks the texts
 * again and stores the results only after the last check has passed. A refused value keeps the
 * dialog open, mostly with the focus on the field concerned.
 */
#include "draftcmds/widgets/CopyForms.h"

#include "draft2d/base/NumberTexts.h"
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/widgets/Editor2D.h"
#include "draftcmds/engine/EditCommands.h"
#include "draftcmds/engine/Engine.h"
#include "services/Localization.h"
#include "widgets/QtText.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

// Radians per degree: multiplying turns 90 into about 1.571, dividing turns radians back into the
// degrees shown in the fields.
constexpr double Deg = std::numbers::pi / 180;

QString Tr(const char* Text)
{
  return ToQt(TranslateText(Text));
}

// Input filter for number fields: digits and control keys, plus one decimal separator and
// a minus when permitted; Enter goes through. An empty combo box is reset to "2" as it
// loses focus.
class TNumKeys : public QObject {
public:
  // The edit is the filter's parent and deletes it, so callers create it with new and keep no
  // pointer.
  TNumKeys(QLineEdit* Edit, bool Decimal, bool EmptyGetsTwo)
      : QObject(Edit), FEdit(Edit), FDecimal(Decimal), FEmptyGetsTwo(EmptyGetsTwo)
  {
    Edit->installEventFilter(this);
  }

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override
  {
    // Falls through to the base class afterwards, so the edit still handles the loss of focus
    // itself.
    if (Event->type() == QEvent::FocusOut && FEmptyGetsTwo && FEdit->text().trimmed().isEmpty())
      FEdit->setText("2");
    if (Event->type() != QEvent::KeyPress)
      return QObject::eventFilter(Watched, Event);
    auto* key = static_cast<QKeyEvent*>(Event);
    const QString text = key->text();
    // Keys without a single printable character and Ctrl combinations pass unfiltered. Pasting is
    // among them, so a field can hold text that this filter would not let through key by key.
    if (text.size() != 1 || !text[0].isPrint() || (key->modifiers() & Qt::ControlModifier))
      return false;
    const char32_t c = text[0].unicode();
    const char32_t k = FDecimal ? FilterNumKey(c, true, FromQt(FEdit->text()), true, false)
                                : FilterNumKeyDef(c, false, false);
    // Returning true swallows the key. A 0 from the filter refuses the character; a different
    // character is inserted at the cursor in place of the typed one.
    if (k == 0)
      return true;
    if (k != c) {
      FEdit->insert(QString(QChar(char16_t(k))));
      return true;
    }
    return false;
  }

private:
  QLineEdit* FEdit;
  bool FDecimal, FEmptyGetsTwo;
};

// A number typed with "," or "." as the decimal point, within [Min, Max]; quiet.
bool ParseNumber(const QString& Text, double& Value, double Min, double Max)
{
  std::string t = FromQt(Text.trimmed());
  for (char& ch : t)
    if (ch == ',')
      ch = '.';
  const char* first = t.data();
  const char* last = first + t.size();
  const auto res = std::from_chars(first, last, Value, std::chars_format::general);
  // The end check refuses trailing characters, as in "12x", and the finite check refuses "inf" and
  // "nan", which from_chars accepts.
  return res.ec == std::errc() && res.ptr == last && first != last && std::isfinite(Value) && Value >= Min &&
         Value <= Max;
}

QLineEdit* NumberField(QWidget* Parent, const QString& Text, bool Decimal)
{
  auto* e = new QLineEdit(Text, Parent);
  new TNumKeys(e, Decimal, false);
  return e;
}

QComboBox* CountBox(QWidget* Parent, int Value)
{
  auto* b = new QComboBox(Parent);
  // Must precede lineEdit() below, which is null for a combo box that is not editable.
  b->setEditable(true);
  for (int i = 2; i <= 20; ++i)
    b->addItem(QString::number(i));
  // Set after the items, because adding the first item to an empty box selects it and would
  // replace the text. The value need not be in the list: 50 can be shown or typed.
  b->setEditText(QString::number(Value));
  new TNumKeys(b->lineEdit(), false, true);
  return b;
}

// "ОК" and "Отмена" under the dialog's fields; gives the OK button.
QPushButton* OkCancel(QDialog& Form, QVBoxLayout& Main)
{
  auto* buttons = new QDialogButtonBox(&Form);
  QPushButton* ok = buttons->addButton(Tr("ОК"), QDialogButtonBox::AcceptRole);
  buttons->addButton(Tr("Отмена"), QDialogButtonBox::RejectRole);
  ok->setDefault(true);
  // accept is virtual, so the button reaches the checking accept() of the form, not just the one
  // of QDialog.
  QObject::connect(buttons, &QDialogButtonBox::accepted, &Form, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &Form, &QDialog::reject);
  Main.addWidget(buttons);
  return ok;
}

} // namespace

// --- copy on a grid ----------------------------------------------------------------

TFormCopyOnGrid::TFormCopyOnGrid(TParamOtw& Params, QWidget* Parent) : TForm(Parent), FParams(Params)
{
  setWindowTitle(Tr("Копирование по сетке"));
  auto* main = new QVBoxLayout(this);
  auto* group = new QGroupBox(Tr("Параметры"), this);
  auto* grid = new QGridLayout(group);
  FCountX = CountBox(group, Params.kolx);
  FSpacingX = NumberField(group, ToQt(FloatToStrNoZeros(Params.dx1)), true);
  FCountY = CountBox(group, Params.koly);
  FSpacingY = NumberField(group, ToQt(FloatToStrNoZeros(Params.dx2)), true);
  FTurn = NumberField(group, ToQt(FloatToStrNoZeros(Params.fi)), true);
  const std::pair<const char*, QWidget*> rows[] = {{"Количество копий по Х", FCountX},
                                                   {"Расстояние по Х", FSpacingX},
                                                   {"Количество копий по У", FCountY},
                                                   {"Расстояние по У", FSpacingY},
                                                   {"Угол поворота фрагмента", FTurn}};
  int r = 0;
  for (const auto& [label, field] : rows) {
    grid->addWidget(new QLabel(Tr(label), group), r, 0);
    // The increment sits in the second call, so a label and its field share a row.
    grid->addWidget(field, r++, 1);
  }
  main->addWidget(group);
  FOk = OkCancel(*this, *main);
  AfterConstruction();
}

// The checks run in field order and stop at the first failure, leaving the focus there. FParams
// stays unchanged until all of them have passed.
void TFormCopyOnGrid::accept()
{
  auto number = [](QLineEdit* Field, double& Value) {
    Field->setText(Field->text().trimmed());
    // An empty spacing or angle counts as 0, and the 0 is written into the field so the user sees
    // what was taken.
    if (Field->text().isEmpty())
      Field->setText("0");
    if (StrToFloatRange(FromQt(Field->text()), Value, -1e11, 1e11))
      return true;
    Field->setFocus();
    Field->selectAll();
    return false;
  };
  auto count = [](QComboBox* Box, int& Value) {
    const QString t = Box->currentText().trimmed();
    // An empty count keeps this 2, matching the key filter's replacement on loss of focus.
    double v = 2;
    if (!t.isEmpty() && !StrToFloatRange(FromQt(t), v, 1, MaxCopyCount)) {
      Box->setFocus();
      return false;
    }
    Value = static_cast<int>(std::lround(v));
    return true;
  };
  double dx1 = 0, dx2 = 0, fi = 0;
  int kolx = 2, koly = 2;
  if (!count(FCountX, kolx) || !number(FSpacingX, dx1) || !count(FCountY, koly) || !number(FSpacingY, dx2) ||
      !number(FTurn, fi))
    return;
  // Each count may be within the limit while the product is not: 200 by 51 makes 10200, over the
  // 10000 named in the message. The product is formed in 64 bits.
  if (int64_t(kolx) * koly > MaxCopyCount) {
    TDialogs2D::MsgDlg(TranslateText("Слишком много копий: не больше 10000"));
    return;
  }
  // Zero spacing would put the copies of a row or column on top of each other, so it is accepted
  // only where the count in that direction is 1.
  if ((IsEqualEps2D(dx1, 0) && kolx > 1) || (IsEqualEps2D(dx2, 0) && koly > 1)) {
    TDialogs2D::MsgDlg(TranslateText("Tребуемое построение выполнить невозможно"));
    return;
  }
  FParams.kolx = kolx;
  FParams.koly = koly;
  FParams.dx1 = dx1;
  FParams.dx2 = dx2;
  FParams.fi = fi;
  QDialog::accept();
}

// --- copy on a circle or an arc ----------------------------------------------------

TFormCopyOnCircle::TFormCopyOnCircle(TcmOperCopyOnCircle& Command, const Primitiv& Picked, QWidget* Parent)
    : TForm(Parent), FCommand(Command), FPicked(Picked), FArc(Picked.npr == ElemArc)
{
  setWindowTitle(Tr(FArc ? "Копирование по дуге" : "Копирование по окружности"));
  // Both angles are reset as soon as the dialog is built, matching the "0" its angle fields start
  // with, so they are 0 after a cancel as well.
  Command.Fi = 0;
  Command.AngleFragm = 0;
  auto* main = new QVBoxLayout(this);
  // Field is a reference to the member pointer, so one call both builds the row and stores its
  // edit for accept().
  auto angleRow = [&](QWidget* Parent, QGridLayout* Grid, int Row, const char* Label, QLineEdit*& Field) {
    Grid->addWidget(new QLabel(Tr(Label), Parent), Row, 0);
    Field = NumberField(Parent, "0", true);
    Grid->addWidget(Field, Row, 1);
    Grid->addWidget(new QLabel(Tr("градусов"), Parent), Row, 2);
  };
  auto* top = new QGridLayout;
  angleRow(this, top, 0, "Начальный угол поворота фрагмента", FStartAngle);
  main->addLayout(top);
  FRotate = new QCheckBox(Tr("Поворачивать каждую последующую копию"), this);
  FRotate->setChecked(Command.Povorot);
  main->addWidget(FRotate);
  FPoOkr = new QCheckBox(Tr(FArc ? "Копии размещать равномерно по дуге" : "Копии размещать равномерно по окружности"),
                         this);
  // An arc starts with this box clear whatever the command holds; a circle takes over the
  // command's setting.
  FPoOkr->setChecked(!FArc && Command.Ravn);
  main->addWidget(FPoOkr);
  FLower = new QWidget(this);
  auto* lower = new QGridLayout(FLower);
  lower->setContentsMargins(0, 0, 0, 0);
  angleRow(FLower, lower, 0, "Начальный угол копирования", FStartAngleCopy);
  lower->addWidget(new QLabel(Tr("Количество копий"), FLower), 1, 0);
  FCopyCount = NumberField(FLower, QString::number(Command.KsKopiFr), false);
  lower->addWidget(FCopyCount, 1, 1);
  main->addWidget(FLower);
  FPoObrazOkr = new QCheckBox(Tr("Копии размещать равномерно по образующей окружности"), this);
  FPoObrazOkr->setVisible(FArc);
  main->addWidget(FPoObrazOkr);
  FInfo = new QGroupBox(Tr("Для информации"), this);
  auto* info = new QGridLayout(FInfo);
  FArcStart = new QLineEdit(FInfo);
  FArcEnd = new QLineEdit(FInfo);
  for (QLineEdit* e : {FArcStart, FArcEnd})
    e->setReadOnly(true);
  info->addWidget(new QLabel(Tr("Начальный угол дуги"), FInfo), 0, 0);
  info->addWidget(FArcStart, 0, 1);
  info->addWidget(new QLabel(Tr("Конечный угол дуги"), FInfo), 1, 0);
  info->addWidget(FArcEnd, 1, 1);
  if (FArc) {
    // The arc's limits are in radians: a MIN of pi/6 is shown as 30.
    FArcStart->setText(ToQt(FloatToStrNoZeros(Picked.MIN / Deg)));
    FArcEnd->setText(ToQt(FloatToStrNoZeros(Picked.max / Deg)));
  }
  FInfo->setVisible(FArc);
  main->addWidget(FInfo);
  FOk = OkCancel(*this, *main);
  // Uses clicked, which setChecked does not emit, so clearing the other box inside EvenClicked
  // does not call it again.
  connect(FPoOkr, &QCheckBox::clicked, this, [this] { EvenClicked(1); });
  connect(FPoObrazOkr, &QCheckBox::clicked, this, [this] { EvenClicked(2); });
  // Tag 0 matches neither box and only sets whether the lower fields are enabled at the start.
  EvenClicked(0);
  resize(width(), FArc ? 321 : 258);
  AfterConstruction();
}

// Tag names the box just clicked: 1 for even copies along the curve, 2 for even copies on the
// arc's generating circle, 0 for none. Clearing a box changes no angle text.
void TFormCopyOnCircle::EvenClicked(int Tag)
{
  // The two ways of even copies exclude each other.
  if (Tag == 1 && FPoOkr->isChecked()) {
    FPoObrazOkr->setChecked(false);
    // Proposes the arc's own start as the copying start, a value in degrees that accept() later
    // tests against the arc.
    if (FArc)
      FStartAngleCopy->setText(ToQt(FloatToStrNoZeros(FPicked.MIN / Deg)));
  }
  if (Tag == 2 && FPoObrazOkr->isChecked()) {
    FPoOkr->setChecked(false);
    FStartAngle->setText("0");
  }
  FLower->setEnabled(FPoOkr->isChecked() || FPoObrazOkr->isChecked());
}

// The result is always false; accept() casts it to void so that marking the field and leaving fit
// in one statement.
bool TFormCopyOnCircle::Refuse(QLineEdit* Field)
{
  Field->setFocus();
  Field->selectAll();
  return false;
}

void TFormCopyOnCircle::accept()
{
  double turn = 0, start = 0, count = 0;
  if (!ParseNumber(FStartAngle->text(), turn, -360, 360))
    return (void)Refuse(FStartAngle);
  // The wide upper bound separates two refusals: 1 or an unreadable text only marks the field,
  // while 20000 passes here and gets the message below.
  if (!ParseNumber(FCopyCount->text(), count, 2, std::numeric_limits<int32_t>::max()))
    return (void)Refuse(FCopyCount);
  if (count > MaxCopyCount) {
    TDialogs2D::MsgDlg(TranslateText("Слишком много копий: не больше 10000"));
    return (void)Refuse(FCopyCount);
  }
  if (!ParseNumber(FStartAngleCopy->text(), start, -360, 360))
    return (void)Refuse(FStartAngleCopy);
  // For even copies along an arc the start must lie on it. The angle is turned into a point around
  // pl3 at the distance of pl1; on an arc from 30 to 120 degrees, 90 passes and 200 is refused.
  if (FArc && FPoOkr->isChecked()) {
    const DUGA& d = FPicked.D;
    if (!PntOnDuga(PolarPnt(d.pl3, start * Deg, PntDistance(d.pl3, d.pl1)), d))
      return (void)Refuse(FStartAngleCopy);
  }
  FCommand.AngleFragm = turn;
  FCommand.Fi = start;
  FCommand.KsKopiFr = static_cast<int>(std::lround(count));
  // Ravn is set for either kind of even copies and RavnDug tells them apart: along the arc both
  // are true, on the generating circle only Ravn is, and with no box ticked neither is.
  FCommand.Ravn = FPoOkr->isChecked() || FPoObrazOkr->isChecked();
  FCommand.RavnDug = FArc && FPoOkr->isChecked();
  FCommand.Povorot = FRotate->isChecked();
  QDialog::accept();
}

void InstallCopyForms(TCommandEngine& Engine)
{
  Engine.CopyOnGridDialog = [](TParamOtw& Params) {
    TFormCopyOnGrid form(Params, QApplication::activeWindow());
    return form.exec() == QDialog::Accepted;
  };
  // The picked element is read from the editor's context when the dialog opens, not when the
  // callback is installed. Engine is captured by reference and must outlive the callback.
  Engine.CopyOnCircleDialog = [&Engine](TcmOperCopyOnCircle& Command) {
    TFormCopyOnCircle form(Command, Engine.Editor2D().Context.Dim.PrimitivExt1, QApplication::activeWindow());
    return form.exec() == QDialog::Accepted;
  };
}
