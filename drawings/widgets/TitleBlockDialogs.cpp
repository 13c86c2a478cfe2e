/*
 * Builds three modal forms over settings held by reference and writes the fields back in each
 * form's done. A form fills its widgets from the setting in its constructor, clamping stored
 * numbers to what the widgets can show. The buttons from OkCancel lead to done through accept or
 * reject, and only an accepted result is copied into the setting. RunModal creates the form, runs
 * it and reports whether it was accepted. The overloads without a setting take it from the active
 * set and return false when there is none.
 */
#include "drawings/widgets/TitleBlockDialogs.h"

#include "drawings/settings/CreateDrawingsParams.h"
#include "drawings/settings/DrawingSetOptions.h"
#include "drawings/settings/PartDrawingParams.h"
#include "drawings/widgets/NumberFields.h"
#include "settings/FileDialogKinds.h"
#include "widgets/QtText.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

// Q_INIT_RESOURCE has to be used outside any namespace, so this function stands before the
// anonymous one. The explicit call keeps the pictures available when the resources are linked in
// from a static library.
static void InitBasePictures()
{
  Q_INIT_RESOURCE(SettingsPictures);
}

namespace {

// The buttons end in QDialog::accept and reject, which call the virtual done with Accepted or
// Rejected. That is how the forms' own done overrides get to store their fields.
QDialogButtonBox* OkCancel(QDialog* Form)
{
  auto* buttons = new QDialogButtonBox(Form);
  QPushButton* ok = buttons->addButton("ОК", QDialogButtonBox::AcceptRole);
  ok->setDefault(true);
  buttons->addButton("Отмена", QDialogButtonBox::RejectRole);
  QObject::connect(buttons, &QDialogButtonBox::accepted, Form, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, Form, &QDialog::reject);
  return buttons;
}

// The title block fragment with its image zone: the base point at the lower left, the
// zone between its two corners.
QPixmap ZoneSketch()
{
  QPixmap sketch(130, 86);
  sketch.fill(Qt::white);
  QPainter p(&sketch);
  p.setPen(QPen(Qt::black, 1));
  p.drawRect(4, 4, 121, 77);
  p.setPen(QPen(Qt::darkBlue, 1, Qt::DashLine));
  p.drawRect(18, 12, 92, 44);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::red);
  // The dots sit on corners of the two rectangles: the frame's lower left is 4, 4 + 77 = 81, the
  // zone's lower left 18, 12 + 44 = 56, and its upper right 18 + 92 = 110, 12.
  for (const QPoint& at : {QPoint(4, 81), QPoint(18, 56), QPoint(110, 12)})
    p.drawEllipse(at, 3, 3);
  return sketch;
}

// The form keeps a reference to Data and writes to it inside exec, so the changes are in place
// when this returns. The form is a local object and takes its child widgets with it.
template <class TForm_, class TData>
bool RunModal(QWidget* Parent, TData& Data)
{
  TForm_ form(Data, Parent);
  const bool ok = form.exec() == QDialog::Accepted;
  form.hide();
  return ok;
}

} // namespace

// --- Sheet format --------------------------------------------------------------------

TFormShtampOptions::TFormShtampOptions(TCrDrawingShtamp& Shtamp, QWidget* Parent) : TForm(Parent), FShtamp(Shtamp)
{
  setWindowTitle("Настройка штампа");
  auto* v = new QVBoxLayout(this);
  auto* group = new QGroupBox("Штамп", this);
  auto* g = new QGridLayout(group);
  g->addWidget(new QLabel("Формат", group), 0, 0);
  ComboFormat = new QComboBox(group);
  // The position in this list is the value stored in MashFormat, so the order must not change:
  // index 3 is А3.
  ComboFormat->addItems({"А0", "А1", "А2", "А3", "А4"});
  g->addWidget(ComboFormat, 0, 1);
  g->addWidget(new QLabel("Кратность", group), 1, 0);
  SpinKratn = new QSpinBox(group);
  SpinKratn->setRange(1, 9);
  // The multiple is stepped with the arrows, not typed.
  if (auto* field = SpinKratn->findChild<QLineEdit*>())
    field->setReadOnly(true);
  g->addWidget(SpinKratn, 1, 1);
  g->addWidget(new QLabel("Ориентация", group), 2, 0);
  auto* orient = new QHBoxLayout;
  ButtonHoriz = new QToolButton(group);
  ButtonHoriz->setText("Горизонтальная");
  ButtonVert = new QToolButton(group);
  ButtonVert->setText("Вертикальная");
  // A button group is exclusive by default, so checking one orientation releases the other and
  // done needs to ask only the horizontal button.
  auto* buttons = new QButtonGroup(this);
  for (QToolButton* b : {ButtonHoriz, ButtonVert}) {
    b->setCheckable(true);
    buttons->addButton(b);
    orient->addWidget(b);
  }
  g->addLayout(orient, 2, 1);
  v->addWidget(group);
  v->addWidget(OkCancel(this));

  // A stored value out of range is shown as the nearest valid one, and OK then stores that: a
  // format of 7 appears as А4 and becomes 4. The clamp also keeps the combo box from having no
  // current item.
  ComboFormat->setCurrentIndex(std::clamp(FShtamp.MashFormat, 0, 4));
  SpinKratn->setValue(std::clamp(FShtamp.MashKratn, 1, 9));
  (FShtamp.MashOrientHoriz ? ButtonHoriz : ButtonVert)->setChecked(true);
  AfterConstruction();
}

void TFormShtampOptions::done(int Result)
{
  // The setting is written before the base class closes the dialog. Cancel and closing the window
  // give another result and leave it alone.
  if (Result == QDialog::Accepted) {
    FShtamp.MashFormat = ComboFormat->currentIndex();
    FShtamp.MashKratn = SpinKratn->value();
    FShtamp.MashOrientHoriz = ButtonHoriz->isChecked();
  }
  TForm::done(Result);
}

// --- User title block --------------------------------------------------------------------

TFormUserShtamp::TFormUserShtamp(TCrDrawingShtamp& Shtamp, QWidget* Parent) : TForm(Parent), FShtamp(Shtamp)
{
  setWindowTitle("Настройка пользовательского формата");
  auto* v = new QVBoxLayout(this);
  auto* file = new QGroupBox("Имя фрагмента штампа", this);
  auto* f = new QHBoxLayout(file);
  EditFileName = new QLineEdit(file);
  ButtonFile = new QToolButton(file);
  ButtonFile->setText("...");
  connect(ButtonFile, &QToolButton::clicked, this, &TFormUserShtamp::ChooseFile);
  f->addWidget(EditFileName, 1);
  f->addWidget(ButtonFile);
  v->addWidget(file);

  auto* zone = new QGroupBox("Зона изображения", this);
  auto* z = new QGridLayout(zone);
  // The sketch: the fragment's frame with the image zone between its two corners.
  auto* sketch = new QLabel(zone);
  sketch->setPixmap(ZoneSketch());
  sketch->setFixedSize(sketch->pixmap().size());
  z->addWidget(sketch, 0, 0, 4, 1);
  z->addWidget(new QLabel("X1, Y1", zone), 0, 1);
  z->addWidget(new QLabel("X2, Y2", zone), 1, 1);
  // The field pointer is taken by reference, so each call both creates the editor and sets the
  // member.
  const auto edit = [zone](QLineEdit*& E) {
    E = new QLineEdit(zone);
    E->setFixedWidth(60);
    new TNumberFieldFilter(E, false, true);
  };
  // The creation order is also the default Tab order: X1, Y1, X2, Y2.
  edit(EditX1);
  edit(EditY1);
  edit(EditX2);
  edit(EditY2);
  z->addWidget(EditX1, 0, 2);
  z->addWidget(EditY1, 0, 3);
  z->addWidget(EditX2, 1, 2);
  z->addWidget(EditY2, 1, 3);
  z->addWidget(new QLabel("(0, 0) - Базовая точка фрагмента", zone), 2, 1, 1, 3);
  v->addWidget(zone);
  CheckWriteToGabarits = new QCheckBox("Вписать чертеж в рамку", this);
  v->addWidget(CheckWriteToGabarits);
  v->addWidget(OkCancel(this));

  EditFileName->setText(ToQt(FShtamp.UserFileName));
  CheckWriteToGabarits->setChecked(FShtamp.WriteToGabarits);
  EditX1->setText(NumberFieldText(FShtamp.Gab1.x));
  EditY1->setText(NumberFieldText(FShtamp.Gab1.y));
  EditX2->setText(NumberFieldText(FShtamp.Gab2.x));
  EditY2->setText(NumberFieldText(FShtamp.Gab2.y));
  AfterConstruction();
}

void TFormUserShtamp::ChooseFile()
{
  // The dialog gets the present name to start from. A cancelled choice or an empty name leaves the
  // field as it is, and the setting itself changes only with OK.
  std::string name = FromQt(EditFileName->text());
  if (OpenFileDialog(OFRW, name) && !name.empty())
    EditFileName->setText(ToQt(name));
}

void TFormUserShtamp::done(int Result)
{
  if (Result == QDialog::Accepted) {
    FShtamp.WriteToGabarits = CheckWriteToGabarits->isChecked();
    FShtamp.UserFileName = FromQt(EditFileName->text());
    // A coordinate that is no number keeps the value it had.
    for (auto [edit, value] : {std::pair{EditX1, &FShtamp.Gab1.x}, std::pair{EditY1, &FShtamp.Gab1.y},
                               std::pair{EditX2, &FShtamp.Gab2.x}, std::pair{EditY2, &FShtamp.Gab2.y}}) {
      // Each coordinate is judged on its own, so one unreadable field does not hold back the other
      // three.
      double typed = 0;
      if (NumberFieldValue(edit->text(), typed))
        *value = typed;
    }
  }
  TForm::done(Result);
}

// --- Dimension base ------------------------------------------------------------------------

TFormSelectBase::TFormSelectBase(TCreateDrawingsParamsDrawing& Drawing, QWidget* Parent)
    : TForm(Parent), FDrawing(Drawing)
{
  // The resources must be registered before the loop below asks QFile::exists for the pictures, or
  // the buttons could stay without icons.
  InitBasePictures();
  setWindowTitle("Выбор базы");
  auto* v = new QVBoxLayout(this);
  v->addWidget(new QLabel("Задайте базу для простановки размеров до отверстий", this));
  auto* grid = new QGridLayout;
  auto* group = new QButtonGroup(this);
  // The tag is the button's id in the group, its index in BaseButtons and the number later cast to
  // TBaseType. Four buttons go in a row: tag 6 lands in row 1, column 2 and shows picture
  // DrawingBase7.
  for (int tag = 0; tag < 12; ++tag) {
    auto* b = new QToolButton(this);
    b->setCheckable(true);
    b->setIconSize(QSize(32, 32));
    const QString picture = QStringLiteral(":/drawings/settings/DrawingBase%1").arg(tag + 1);
    if (QFile::exists(picture))
      b->setIcon(QIcon(picture));
    group->addButton(b, tag);
    grid->addWidget(b, tag / 4, tag % 4);
    BaseButtons[tag] = b;
  }
  // idClicked comes only from the user's clicks, not from setChecked, so the constructor sets
  // FBase itself further down.
  connect(group, &QButtonGroup::idClicked, this, [this](int Tag) { FBase = Tag; });
  v->addLayout(grid);

  auto* kind = new QGroupBox("Базирование", this);
  auto* k = new QVBoxLayout(kind);
  // The captions follow the values of TSymmetrBaseType, because done casts the index of the
  // checked button to that type.
  const char* captions[] = {"общая база", "симметричное", "от центра"};
  auto* kinds = new QButtonGroup(this);
  for (int i = 0; i < 3; ++i) {
    RadioBase[i] = new QRadioButton(captions[i], kind);
    kinds->addButton(RadioBase[i], i);
    k->addWidget(RadioBase[i]);
  }
  connect(kinds, &QButtonGroup::idClicked, this, [this] { UpdateValue(); });
  v->addWidget(kind);
  auto* value = new QHBoxLayout;
  LabelValue = new QLabel("База", this);
  EditValue = new QLineEdit(this);
  EditValue->setFixedWidth(80);
  new TNumberFieldFilter(EditValue, true, true);
  value->addWidget(LabelValue);
  value->addWidget(EditValue);
  value->addStretch(1);
  v->addLayout(value);
  v->addWidget(OkCancel(this));

  // The clamp protects the array index on the next line as well as the value that OK will store.
  FBase = std::clamp(static_cast<int>(FDrawing.CurrentBase), 0, 11);
  BaseButtons[FBase]->setChecked(true);
  RadioBase[std::clamp(static_cast<int>(FDrawing.SymmetrBaseType), 0, 2)]->setChecked(true);
  EditValue->setText(NumberFieldText(FDrawing.SymmetrBaseValue));
  // Checking a radio button in code sends no idClicked, so the field's enabled state has to be set
  // here once.
  UpdateValue();
  AfterConstruction();
}

void TFormSelectBase::UpdateValue()
{
  // Only the sbtValue kind lets the number be edited. For the others the field is greyed but keeps
  // its text, and done still stores that number.
  const bool value = RadioBase[sbtValue]->isChecked();
  LabelValue->setEnabled(value);
  EditValue->setEnabled(value);
}

void TFormSelectBase::done(int Result)
{
  if (Result == QDialog::Accepted) {
    FDrawing.CurrentBase = static_cast<TBaseType>(FBase);
    for (int i = 0; i < 3; ++i)
      if (RadioBase[i]->isChecked())
        FDrawing.SymmetrBaseType = static_cast<TSymmetrBaseType>(i);
    double value = 0;
    // An unreadable value becomes 0 here, unlike the coordinates of the user title block, which
    // keep their old numbers.
    FDrawing.SymmetrBaseValue = NumberFieldValue(EditValue->text(), value) ? value : 0.0;
  }
  TForm::done(Result);
}

bool ShowShtampOptions(QWidget* Parent, TCrDrawingShtamp& Shtamp)
{
  return RunModal<TFormShtampOptions>(Parent, Shtamp);
}

bool ShowUserShtamp(QWidget* Parent, TCrDrawingShtamp& Shtamp) { return RunModal<TFormUserShtamp>(Parent, Shtamp); }

bool ShowSelectBase(QWidget* Parent, TCreateDrawingsParamsDrawing& Drawing)
{
  return RunModal<TFormSelectBase>(Parent, Drawing);
}

bool ShowShtampOptions(QWidget* Parent)
{
  // Without an active set there is nothing to edit: no dialog opens and the result is the same as
  // for Cancel.
  TCreateDrawingsParamsSet* set = CreateDrawingsParams().ActiveSet();
  return set && ShowShtampOptions(Parent, set->Shtamp);
}

bool ShowUserShtamp(QWidget* Parent)
{
  TCreateDrawingsParamsSet* set = CreateDrawingsParams().ActiveSet();
  return set && ShowUserShtamp(Parent, set->Shtamp);
}

bool ShowSelectBase(QWidget* Parent)
{
  TCreateDrawingsParamsSet* set = CreateDrawingsParams().ActiveSet();
  return set && ShowSelectBase(Parent, set->Drawing);
}
