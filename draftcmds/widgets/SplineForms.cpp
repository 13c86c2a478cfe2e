/*
 * Edits the hatch parameters on the form's own copy, FState, taken from the current drafting state
 * when the form is built. Step, angle and type go through FState.Take, which accepts or refuses
 * them, and the sample is drawn from FState; the two line type lists are rebuilt from it after a
 * move. TryAccept is the one place that writes outward, to the editor's state and to the settings.
 */
#include "draftcmds/widgets/SplineForms.h"

#include "draft2d/base/DraftRecords.h"
#include "draft2d/base/EditorContext.h"
#include "draft2d/base/NumberTexts.h"
#include "draftcmds/engine/Engine.h"
#include "services/Localization.h"
#include "settings/MvrParams.h"
#include "widgets/QtText.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

QString Tr(const char* Text)
{
  return ToQt(TranslateText(Text));
}

constexpr int SampleWidth = 240, SampleHeight = 160;

// The drafting state of the editor of this thread and that of the settings.
template <class F>
void ForDraftingStates(F&& Apply)
{
  // Both states are written, not just the first one found, so the open editor and the settings get
  // the same values; one that does not exist is skipped.
  if (TEditorContext* c = CurrentEditor())
    Apply(c->Drafting);
  if (TMvrParams* s = MvrParams())
    Apply(s->Drafting());
}

TDraftingState CurrentDrafting()
{
  // The editor wins over the settings; with neither, the dialog starts from a default state.
  if (TEditorContext* c = CurrentEditor())
    return c->Drafting;
  if (TMvrParams* s = MvrParams())
    return s->Drafting();
  return {};
}

// The text is set last because adding the first item to an empty box selects it and fills the edit
// field. A value outside the list, such as 1.7, is shown all the same.
void SetCombo(QComboBox* C, std::initializer_list<const char*> Items, const QString& Text)
{
  C->setEditable(true);
  for (const char* i : Items)
    C->addItem(ToQt(i));
  C->setEditText(Text);
}

} // namespace

TForm90::TForm90(QWidget* Parent) : TForm(Parent), FState(CurrentDrafting())
{
  setWindowTitle(Tr("Параметры штриховки"));
  auto* main = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  main->addLayout(top);
  auto* left = new QVBoxLayout;
  top->addLayout(left);
  left->addWidget(new QLabel(Tr("Тип штриховки"), this));
  FTypes = new QListWidget(this);
  for (const std::string& name : FillHatchMaterialNames())
    FTypes->addItem(ToQt(name));
  // Room for ten rows plus the frame above and below: a row of 17 and a frame of 1 give 172. The
  // list must be filled first, as an empty one has no row to measure.
  FTypes->setFixedHeight(FTypes->sizeHintForRow(0) * 10 + 2 * FTypes->frameWidth());
  left->addWidget(FTypes);
  auto* numbers = new QGridLayout;
  left->addLayout(numbers);
  numbers->addWidget(new QLabel(Tr("Шаг"), this), 0, 0);
  FStep = new QComboBox(this);
  SetCombo(FStep, {"1", "1.5", "2", "2.5", "3", "5"}, ToQt(FloatToStrNoZeros(FState.Step)));
  numbers->addWidget(FStep, 0, 1);
  numbers->addWidget(new QLabel(Tr("Угол"), this), 1, 0);
  FAngle = new QComboBox(this);
  SetCombo(FAngle, {"0", "30", "45", "60", "90", "120", "135", "150"}, ToQt(FloatToStrNoZeros(FState.Angle)));
  numbers->addWidget(FAngle, 1, 1);
  FSample = new QLabel(this);
  FSample->setFixedSize(SampleWidth, SampleHeight);
  FSample->setFrameShape(QFrame::Box);
  top->addWidget(FSample, 0, Qt::AlignTop);

  auto* types = new QGridLayout;
  main->addLayout(types);
  types->addWidget(new QLabel(Tr("Не включать в контур"), this), 0, 0);
  types->addWidget(new QLabel(Tr("Включать в контур"), this), 0, 2);
  FOutside = new QListWidget(this);
  FInside = new QListWidget(this);
  types->addWidget(FOutside, 1, 0);
  types->addWidget(FInside, 1, 2);
  auto* moves = new QVBoxLayout;
  FRight = new QPushButton(QStringLiteral(">"), this);
  FRight->setToolTip(Tr("Переместить вправо"));
  FLeft = new QPushButton(QStringLiteral("<"), this);
  FLeft->setToolTip(Tr("Переместить влево"));
  moves->addWidget(FRight);
  moves->addWidget(FLeft);
  types->addLayout(moves, 1, 1);

  auto* buttons = new QHBoxLayout;
  main->addLayout(buttons);
  buttons->addStretch();
  FOk = new QPushButton(Tr("ОК"), this);
  FOk->setDefault(true);
  auto* cancel = new QPushButton(Tr("Отмена"), this);
  buttons->addWidget(FOk);
  buttons->addWidget(cancel);

  FillLineTypes();
  if (FOutside->count() > 0)
    FOutside->setCurrentRow(0);
  // Types count from 1 and rows from 0, so type 3 selects row 2. A type out of range takes the
  // nearest end: 0 gives row 0 and 12 gives row 8.
  FTypes->setCurrentRow(std::clamp(FState.Type, 1, 9) - 1);
  DrawSample();

  connect(FTypes, &QListWidget::itemClicked, this, [this] { ParamsChanged(); });
  for (QComboBox* box : {FStep, FAngle}) {
    connect(box, &QComboBox::activated, this, [this] { ParamsChanged(); });
    connect(box->lineEdit(), &QLineEdit::returnPressed, this, [this] { ParamsChanged(); });
  }
  connect(FRight, &QPushButton::clicked, this, [this] { MoveRight(); });
  connect(FLeft, &QPushButton::clicked, this, [this] { MoveLeft(); });
  // Entering a list takes its first item and leaves the other list.
  connect(FOutside, &QListWidget::itemPressed, this, [this] { FInside->clearSelection(); });
  connect(FInside, &QListWidget::itemPressed, this, [this] { FOutside->clearSelection(); });
  connect(FOk, &QPushButton::clicked, this, [this] { TryAccept(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  AfterConstruction();
}

// The names are indexed by the type number itself, which each item also carries as user data.
// Clearing a list drops its current row, so the callers set the row afterwards. Both arrow buttons
// must exist before the first call.
void TForm90::FillLineTypes()
{
  const auto names = FillLineTypeNames();
  for (auto [list, types] : {std::pair{FOutside, &FState.Outside}, std::pair{FInside, &FState.Inside}}) {
    list->clear();
    for (const int t : *types) {
      auto* item = new QListWidgetItem(ToQt(names[size_t(t)]), list);
      item->setData(Qt::UserRole, t);
    }
  }
  FRight->setEnabled(FOutside->count() > 0);
  FLeft->setEnabled(FInside->count() > 0);
}

void TForm90::ParamsChanged()
{
  int bad = 0;
  // Kept from before Take so that a refused entry can be put back; bad tells which box to reset, 1
  // for the step, otherwise the angle.
  const double step = FState.Step;
  const int angle = FState.Angle;
  if (!FState.Take(FTypes->currentRow(), FromQt(FStep->currentText()), FromQt(FAngle->currentText()), bad)) {
    if (bad == 1)
      FStep->setEditText(ToQt(FloatToStrNoZeros(step)));
    else
      FAngle->setEditText(ToQt(FloatToStrNoZeros(angle)));
    return;
  }
  DrawSample();
}

// Works on the current row, not the highlight: when a press in the other list clears the selection
// here, the current row stays. FState.MoveRight returns the row to select once the lists are
// rebuilt.
void TForm90::MoveRight()
{
  const int row = FOutside->currentRow();
  if (row < 0)
    return;
  const int next = FState.MoveRight(row);
  FillLineTypes();
  FOutside->setCurrentRow(next);
}

void TForm90::MoveLeft()
{
  const int row = FInside->currentRow();
  if (row < 0)
    return;
  const int next = FState.MoveLeft(row);
  FillLineTypes();
  FInside->setCurrentRow(next);
}

void TForm90::TryAccept()
{
  // The contour line types are stored before the numbers are checked, so they stay stored when a
  // refused step or angle keeps the form open.
  ForDraftingStates([this](TDraftingState& D) { FState.ApplyContourSet(D); });
  int bad = 0;
  // Reads the controls again, so a number typed but not confirmed with Enter counts too.
  if (!FState.Take(FTypes->currentRow(), FromQt(FStep->currentText()), FromQt(FAngle->currentText()), bad)) {
    (bad == 1 ? FStep : FAngle)->setFocus();
    return;
  }
  ForDraftingStates([this](TDraftingState& D) { FState.ApplyParams(D); });
  accept();
}

void TForm90::DrawSample()
{
  QPixmap pm(SampleWidth, SampleHeight);
  pm.fill(Qt::white);
  QPainter p(&pm);
  p.setPen(QPen(QColor(225, 225, 225), 1));
  for (int x = 0; x < SampleWidth; x += 10)
    p.drawLine(x, 0, x, SampleHeight);
  for (int y = 0; y < SampleHeight; y += 10)
    p.drawLine(0, y, SampleWidth, y);
  p.setPen(QPen(Qt::black, 1));
  // Drawing units upwards, pixels downwards.
  auto px = [](const Pnt& P) { return QPointF(P.xp, SampleHeight - P.yp); };
  const THatchStrokes s = HatchSample(FState.Type, FState.Angle, FState.Step, SampleWidth, SampleHeight);
  for (const LIN& l : s.Lines)
    p.drawLine(px(l.pl1), px(l.pl2));
  for (const DUGA& a : s.Arcs) {
    const double r = std::hypot(a.pl1.xp - a.pl3.xp, a.pl1.yp - a.pl3.yp);
    const double a1 = std::atan2(a.pl1.yp - a.pl3.yp, a.pl1.xp - a.pl3.xp) * 180 / 3.14159265358979;
    const double a2 = std::atan2(a.pl2.yp - a.pl3.yp, a.pl2.xp - a.pl3.xp) * 180 / 3.14159265358979;
    // The ends are pl1 and pl2 around the centre pl3, and ORN set means counter-clockwise. With
    // ends at 170 and -170 degrees and ORN set, the difference of -340 becomes 20; with ORN clear
    // it is 340 and is drawn as -340.
    double sweep = a.ORN ? a2 - a1 : a1 - a2;
    while (sweep < 0)
      sweep += 360;
    // Only the box is flipped, as drawArc already counts angles counter-clockwise. A centre at
    // height 40 with radius 10 puts the top at 160 - 40 - 10 = 110.
    const QRectF box(a.pl3.xp - r, SampleHeight - a.pl3.yp - r, 2 * r, 2 * r);
    // Qt takes sixteenths of a degree, so a sweep of 20 goes in as 320.
    p.drawArc(box, int(std::lround(a1 * 16)), int(std::lround((a.ORN ? sweep : -sweep) * 16)));
  }
  p.drawRect(2, 2, SampleWidth - 5, SampleHeight - 5);
  p.end();
  FSample->setPixmap(pm);
}

bool ShowHatchDialog()
{
  TForm90 form(QApplication::activeWindow());
  return form.exec() == QDialog::Accepted;
}

void InstallHatchDialog(TCommandEngine& Engine)
{
  Engine.HatchDialog = [] { return ShowHatchDialog(); };
}
