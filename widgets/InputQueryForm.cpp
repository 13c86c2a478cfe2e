/*
 * Builds a fixed-size input box by computing each position from the font, from top to bottom:
 * prompt, field, button panel. Each part is placed below the bottom edge of the one before, so the
 * order of the steps matters. Edit points at the text editor in both variants, which lets Value
 * and UpdateOK ignore whether there is a list. The dialog only reports OK or Cancel; the text is
 * read through Value.
 */
#include "widgets/InputQueryForm.h"

#include "services/Localization.h"
#include "widgets/QtText.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <cmath>

namespace {

// a * b / c rounded to the nearest integer.
int MulDiv(int a, int b, int c)
{
  // The product is formed in double, so it cannot overflow int. MulDiv(50, 7, 4) is 87.5 and gives
  // 88.
  return static_cast<int>(std::lround(static_cast<double>(a) * b / c));
}

} // namespace

TInputQueryForm::TInputQueryForm(const std::string& caption, const std::string& prompt,
                                 const std::vector<std::string>* valueList, const std::string& value, QWidget* parent)
  : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
  setWindowTitle(ToQt(caption));
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::Base));
  setPalette(palette);

  const QFontMetrics metrics(font());
  // The 52 letters give the average width, rounded down: 364 pixels make a unit of 7, and a client
  // width of 300 * 7 / 4 = 525.
  FUnitX = metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 52;
  FUnitY = metrics.height();
  const int clientWidth = MulDiv(300, FUnitX, 4);
  const int left = MulDiv(8, FUnitX, 4);

  Prompt = new QLabel(ToQt(prompt), this);
  Prompt->setTextFormat(Qt::PlainText);
  Prompt->setWordWrap(true);
  // A short prompt takes its own width; a long one wraps at the client width less three margins,
  // 525 - 42 = 483 with a unit of 7.
  const int labelWidth = std::min(metrics.horizontalAdvance(Prompt->text()) + 1, clientWidth - 3 * left);
  const int labelHeight =
    metrics.boundingRect(QRect(0, 0, labelWidth, 1 << 20), Qt::TextWordWrap, Prompt->text()).height();
  Prompt->setGeometry(left, MulDiv(8, FUnitY, 8), labelWidth, labelHeight);

  QWidget* field = nullptr;
  if (valueList != nullptr) {
    Combo = new QComboBox(this);
    Combo->setEditable(true);
    for (const std::string& item : *valueList)
      Combo->addItem(ToQt(item));
    Edit = Combo->lineEdit();
    field = Combo;
  } else {
    Edit = new QLineEdit(this);
    field = Edit;
  }
  // Set after the list is filled, because the first item added to an empty combo box becomes its
  // text.
  Edit->setText(ToQt(value));
  Edit->selectAll();
  // QRect::bottom() is the last row inside the rectangle, hence the + 1 before the gap of 5
  // pixels.
  field->setGeometry(left, Prompt->geometry().bottom() + 1 + 5, clientWidth - 2 * left, field->sizeHint().height());
  Prompt->setBuddy(field);

  ButtonPanel = new QWidget(this);
  ButtonPanel->setAutoFillBackground(true);
  QPalette panelPalette = ButtonPanel->palette();
  panelPalette.setColor(QPalette::Window, QGuiApplication::palette().color(QPalette::Button));
  ButtonPanel->setPalette(panelPalette);
  const int panelHeight = MulDiv(26, FUnitY, 8);
  ButtonPanel->setGeometry(0, field->geometry().bottom() + 1 + 15, clientWidth, panelHeight);

  const int buttonWidth = MulDiv(50, FUnitX, 4);
  const int buttonHeight = MulDiv(14, FUnitY, 8);
  const int buttonTop = (panelHeight - buttonHeight) / 2;
  ButtonOK = new QPushButton(ToQt(TranslateText("ОК")), ButtonPanel);
  ButtonOK->setDefault(true);
  // Leaves 10 pixels between the buttons and 10 to the right edge.
  ButtonOK->setGeometry(clientWidth - 2 * buttonWidth - 20, buttonTop, buttonWidth, buttonHeight);
  ButtonCancel = new QPushButton(ToQt(TranslateText("Отмена")), ButtonPanel);
  ButtonCancel->setGeometry(clientWidth - buttonWidth - 10, buttonTop, buttonWidth, buttonHeight);
  connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);

  setFixedSize(clientWidth, ButtonPanel->geometry().bottom() + 1);
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));

  connect(Edit, &QLineEdit::textChanged, this, [this] { UpdateOK(); });
  // The initial text was set before the signal was connected, so the button's first state is
  // worked out here.
  UpdateOK();
  field->setFocus();
}

std::string TInputQueryForm::Value() const
{
  return FromQt(Edit->text());
}

void TInputQueryForm::UpdateOK()
{
  // Text of nothing but spaces counts as empty, though Value returns the text untrimmed.
  ButtonOK->setEnabled(!Edit->text().trimmed().isEmpty());
}
