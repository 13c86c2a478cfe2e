/*
 * Asks for a cursor offset in a small modal dialog and hands the numbers back to the caller. The
 * InputOffset functions go through RunForm, which builds the form for one kind, runs it and reads
 * dx, dy and dz after OK. Enter is caught by eventFilter, which moves through the fields and
 * finally accepts; every way of closing ends in done, where the fields are evaluated. The same
 * three edits serve all kinds, so their meaning depends on the kind, and the third is hidden
 * unless Dz is asked for.
 */
#include "widgets/CursorOffsetForm.h"

#include "services/FieldCalc.h"
#include "services/Localization.h"
#include "widgets/QtText.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <exception>
#include <numbers>

namespace {

QString Tr(const char* text)
{
  return ToQt(TranslateText(text));
}

// A field evaluates when the expression service accepts it; a number it rejects by
// raising counts as not evaluating, the form stays open either way.
bool Evaluate(const QLineEdit* edit, double& value)
{
  try {
    return CalcExpression(FromQt(edit->text()), value);
  } catch (const std::exception&) {
    return false;
  }
}

bool IsEnter(const QKeyEvent* key)
{
  return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

TFormCursorOffset::TFormCursorOffset(TKind kind, QWidget* parent)
  : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
  setWindowTitle(Tr("Введите значение или формулу"));

  // In the polar kind EditDx holds the distance and EditDy the angle in degrees; only the labels
  // differ.
  const bool polar = kind == TKind::Polar;
  Label1 = new QLabel(polar ? Tr("L =") : Tr("Dx= "), this);
  Label2 = new QLabel(polar ? Tr("Fi =") : Tr("Dy= "), this);
  Label3 = new QLabel(Tr("Dz= "), this);
  EditDx = new QLineEdit(QStringLiteral("0"), this);
  EditDy = new QLineEdit(QStringLiteral("0"), this);
  EditDz = new QLineEdit(QStringLiteral("0"), this);
  LabelHint = new QLabel(Tr("Новая точка рассчитывается относительно текущего положения курсора"), this);
  LabelHint->setWordWrap(true);
  ButtonOk = new QPushButton(Tr("ОК"), this);
  ButtonCancel = new QPushButton(Tr("Отмена"), this);
  // Enter is the form's own: the buttons must not take it as default buttons.
  ButtonOk->setAutoDefault(false);
  ButtonCancel->setAutoDefault(false);
  connect(ButtonOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);

  const bool third = kind == TKind::DxDyDz;
  // The third pair exists in every kind but stays hidden in two of them; eventFilter and done test
  // this visibility instead of remembering the kind.
  Label3->setVisible(third);
  EditDz->setVisible(third);

  auto* fields = new QGridLayout;
  fields->addWidget(Label1, 0, 0);
  fields->addWidget(EditDx, 0, 1);
  fields->addWidget(Label2, 1, 0);
  fields->addWidget(EditDy, 1, 1);
  if (third) {
    fields->addWidget(Label3, 2, 0);
    fields->addWidget(EditDz, 2, 1);
  }
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ButtonOk);
  buttons->addWidget(ButtonCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addWidget(LabelHint);
  layout->addLayout(buttons);
  setFixedWidth(320);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Key preview: every child's keys pass the form first.
  for (QWidget* child : {static_cast<QWidget*>(EditDx), static_cast<QWidget*>(EditDy),
                         static_cast<QWidget*>(EditDz), static_cast<QWidget*>(ButtonOk),
                         static_cast<QWidget*>(ButtonCancel)})
    child->installEventFilter(this);

  // The size must be settled first, because centring subtracts half the width and height. Without
  // a primary screen the position is left to the window system.
  adjustSize();
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
  EditDx->setFocus();
  // With the initial 0 selected, typing replaces it at once.
  EditDx->selectAll();
}

bool TFormCursorOffset::eventFilter(QObject* watched, QEvent* event)
{
  if (event->type() != QEvent::KeyPress)
    return QDialog::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  if (!IsEnter(key))
    return QDialog::eventFilter(watched, event);
  // Ctrl+Enter confirms from any field or button, skipping the remaining fields.
  if (key->modifiers() & Qt::ControlModifier) {
    accept();
  } else if (watched == EditDx) {
    EditDy->setFocus();
    EditDy->selectAll();
  } else if (watched == EditDy) {
    // isVisibleTo asks whether the field would show together with the form, so the answer does not
    // depend on the form being on screen. With two fields, Enter in the second one confirms; with
    // three, it moves on to Dz.
    if (EditDz->isVisibleTo(this)) {
      EditDz->setFocus();
      EditDz->selectAll();
    } else {
      accept();
    }
  } else if (watched == EditDz) {
    accept();
  } else {
    return QDialog::eventFilter(watched, event);
  }
  // Reporting the key as handled keeps it from the edit and from the dialog, which would otherwise
  // process Enter as well.
  return true;
}

// accept and reject both arrive here, so OK, Ctrl+Enter and the last Enter share one check, while
// cancelling skips the evaluation.
void TFormCursorOffset::done(int result)
{
  if (result == QDialog::Accepted) {
    // Results are gathered in a copy and stored only when every shown field has evaluated. If the
    // first gives 6 and the second fails, dx keeps its former value. A hidden Dz leaves dz as it
    // was.
    double values[3] = {dx, dy, dz};
    QLineEdit* edits[3] = {EditDx, EditDy, EditDz};
    QLineEdit* failed = nullptr;
    for (int i = 0; i < 3; ++i) {
      if (i == 2 && !EditDz->isVisibleTo(this))
        break;
      if (!Evaluate(edits[i], values[i]))
        failed = edits[i];
    }
    if (failed != nullptr) {
      failed->setFocus();
      failed->selectAll();
      // Returning without QDialog::done leaves exec running, so the user can correct the field.
      return;
    }
    dx = values[0];
    dy = values[1];
    dz = values[2];
  }
  QDialog::done(result);
}

namespace {

// Fills values only when it returns true; the callers pass uninitialised arrays and must leave
// before reading them after a cancel.
bool RunForm(TFormCursorOffset::TKind kind, QWidget* parent, double values[3])
{
  TFormCursorOffset form(kind, parent);
  if (form.exec() != QDialog::Accepted)
    return false;
  values[0] = form.dx;
  values[1] = form.dy;
  values[2] = form.dz;
  return true;
}

} // namespace

bool InputOffsetPolar(double& dist, double& angle, QWidget* parent)
{
  double values[3];
  if (!RunForm(TFormCursorOffset::TKind::Polar, parent, values))
    return false;
  dist = values[0];
  // The form works in degrees, the callers in radians: 90 becomes about 1.5708.
  angle = values[1] * std::numbers::pi / 180.0;
  return true;
}

bool InputOffsetDxDy(double& dx, double& dy, QWidget* parent)
{
  double values[3];
  if (!RunForm(TFormCursorOffset::TKind::DxDy, parent, values))
    return false;
  dx = values[0];
  dy = values[1];
  return true;
}

bool InputOffsetDxDyDz(double& dx, double& dy, double& dz, QWidget* parent)
{
  double values[3];
  if (!RunForm(TFormCursorOffset::TKind::DxDyDz, parent, values))
    return false;
  dx = values[0];
  dy = values[1];
  dz = values[2];
  return true;
}
