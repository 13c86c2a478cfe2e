/*
 * Holds the dialogs around a drawing's title block: the block editor with its preview, the
 * technical requirements and the parts list. The first two keep their state in a presenter FP, the
 * last in FGrid, and each moves data in two directions: widgets to state before an action, state
 * to widgets after it. Flags or blocked signals keep the second direction from being taken for
 * user input. The Show functions run the forms modally, and the parts list can call the
 * title-block editor through a hook when its sheets are drawn.
 */
#include "draftcmds/widgets/TitleBlockForms.h"

#include "draft2d/base/NumberTexts.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblOkn.h"
#include "draft2d/widgets/Child2D.h"
#include "draftcmds/texts/TextFiles.h"
#include "draftcmds/titleblock/TitleBlockDraw.h"
#include "draftcmds/widgets/TextForms.h"
#include "services/Localization.h"
#include "settings/FileDialogKinds.h"
#include "settings/MvrParams.h"
#include "widgets/QtText.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

QString Tr(const char* Text)
{
  return ToQt(TranslateText(Text));
}

struct TGridSeg {
  double X1, Y1, X2, Y2;
};

// The editor's own preview grids, in block millimetres.
std::vector<TGridSeg> PreviewGrid(int Stamp)
{
  std::vector<TGridSeg> g;
  // The helpers v and h add one vertical line at X or one horizontal line at Y, with the range of
  // the other coordinate behind it.
  auto v = [&g](double X, double Y1, double Y2) { g.push_back({X, Y1, X, Y2}); };
  auto h = [&g](double Y, double X1, double X2) { g.push_back({X1, Y, X2, Y}); };
  if (Stamp == 1) {
    for (double x : {0, 17, 40, 55, 65, 185})
      v(x, 0, 55);
    v(7, 30, 55);
    v(135, 0, 40);
    v(140, 20, 35);
    v(145, 20, 35);
    for (double x : {147, 155, 172})
      v(x, 15, 20);
    v(150, 20, 40);
    v(167, 20, 40);
    for (double y : {0, 15, 40, 55})
      h(y, 0, 185);
    for (double y : {5, 10, 20, 25, 30, 35, 45, 50})
      h(y, 0, 65);
    h(20, 135, 185);
    h(35, 135, 185);
  } else if (Stamp == 3) {
    for (double x : {0, 17, 40, 55, 65, 185})
      v(x, 0, 40);
    v(135, 0, 25);
    v(140, 15, 20);
    v(145, 15, 20);
    v(150, 15, 25);
    v(167, 15, 25);
    for (double y : {0, 25, 40})
      h(y, 0, 185);
    for (double y : {5, 10, 15, 20, 30, 35})
      h(y, 0, 65);
    h(15, 135, 185);
    h(20, 135, 185);
  } else if (Stamp == 2 || Stamp == 4) {
    for (double x : {0, 7, 17, 40, 55, 65, 175, 185})
      v(x, 0, 15);
    h(0, 0, 185);
    h(15, 0, 185);
    h(5, 0, 65);
    h(10, 0, 65);
    h(8, 175, 185);
  }
  return g;
}

// Reverse lookup over the four stamp names; 0 means no match, for which PreviewGrid returns an
// empty grid.
int StampOfName(const std::string& Name)
{
  for (int n = 1; n <= 4; ++n)
    if (Name == TListStamp::StampName(n))
      return n;
  return 0;
}

// Appends the button to All, so the order of the calls is the order in the toolbar. The parts list
// also relies on its first button being the editing one.
QToolButton* ToolButton(QWidget* Parent, const QString& Hint, std::vector<QToolButton*>& All)
{
  auto* b = new QToolButton(Parent);
  b->setText(Hint);
  b->setToolTip(Hint);
  b->setAutoRaise(true);
  All.push_back(b);
  return b;
}

// Compares the translated caption with the tooltip or the text. A button whose tooltip changes
// later, as the editing button's does, is still found by its text.
QToolButton* FindButton(const std::vector<QToolButton*>& All, const std::string& Caption)
{
  for (QToolButton* b : All)
    if (b->toolTip() == ToQt(TranslateText(Caption)) || b->text() == ToQt(TranslateText(Caption)))
      return b;
  return nullptr;
}

} // namespace

// The scaled preview of the title block: block millimetres fitted into the widget.
class TStampPreview : public QWidget {
public:
  explicit TStampPreview(TFormShtamp& Form) : QWidget(&Form), FForm(Form)
  {
    setMinimumSize(560, 180);
    setMouseTracking(false);
  }

  // The smaller of the two ratios, so the whole block fits with 4 pixels free on each side. At 563
  // x 188 these are 555 / 185 = 3 and 180 / 55 = 3.27, giving 3.
  double Scale() const { return std::min((width() - 8) / 185.0, (height() - 8) / 55.0); }
  QPointF ToPixel(double X, double Y) const
  {
    // Block Y grows upwards and pixel Y downwards, hence the subtraction from the height. At scale
    // 3 and height 188, Y = 10 lands on pixel 188 - 4 - 30 = 154.
    const double s = Scale();
    return {4 + X * s, height() - 4 - Y * s};
  }
  // Exact inverse of ToPixel, needed to find the cell under a click: pixel 154 in the example
  // gives (188 - 4 - 154) / 3 = 10 again.
  void ToBlock(const QPointF& P, double& X, double& Y) const
  {
    const double s = Scale();
    X = (P.x() - 4) / s;
    Y = (height() - 4 - P.y()) / s;
  }

protected:
  void paintEvent(QPaintEvent*) override
  {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // Everything is read from the presenter at each paint, so the form only has to call update()
    // after a change.
    const TListStamp& l = FForm.Presenter().List();
    const double s = Scale();
    p.setPen(QPen(Qt::black, 1));
    for (const TGridSeg& g : PreviewGrid(StampOfName(l.ims)))
      p.drawLine(ToPixel(g.X1, g.Y1), ToPixel(g.X2, g.Y2));
    const TStampMargins margins{1.2, 2, 3};
    QFont font(DraftingFontQtFamily());
    font.setItalic(true);
    // Returns the text width in block millimetres: measured in pixels at the current scale, then
    // divided by it. The pixel size is at least 1, as Qt rejects a font size of 0.
    auto measure = [&](const std::string& S, double H) {
      QFont f = font;
      f.setPixelSize(std::max(1, int(std::lround(H * s))));
      return QFontMetricsF(f).horizontalAdvance(ToQt(S)) / s;
    };
    for (size_t i = 0; i < l.Cells.size(); ++i) {
      const TMasStamp& c = *l.Cells[i];
      // GBottom is the larger block Y and gives the upper pixel edge; GTop gives the lower one.
      // The one-pixel inset keeps the fill off the grid lines.
      const QRectF area(ToPixel(c.GLeft, c.GBottom) + QPointF(1, 1), ToPixel(c.GRight, c.GTop) - QPointF(1, 1));
      p.fillRect(area, c.fics ? QColor(0xF0, 0xF0, 0xF0) : QColor(0xFF, 0xFF, 0xF4));
      TMasStamp shown = c;
      if (c.fics) {
        const double w = measure(c.fics_txt, c.h1);
        // Narrows a caption that is wider than its cell and never widens it: 50 mm in a 40 mm cell
        // gives 0.8, 20 mm gives 1. An empty caption measures 0 and skips the division.
        const double d = w > 0 ? std::min(1.0, (c.GRight - c.GLeft) / w) : 1;
        shown.fics = true;
        // The centred start uses the narrowed width: 20 mm in a 40 mm cell starts 10 mm from the
        // left edge, while 50 mm narrowed to 40 starts at the edge. An uncentred caption starts 1
        // mm in. The baseline lies 1 mm above the lower edge.
        TStampTextPlace t{c.fics_txt, c.centr ? (c.GRight - c.GLeft - w * d) / 2 + c.GLeft : c.GLeft + 1.0,
                          c.GTop + 1.0, c.h1, d, 0};
        DrawText(p, font, t);
        continue;
      }
      const bool any = !c.s[0].empty() || !c.s[1].empty() || !c.s[2].empty();
      // Cells with some text get a grey frame and the one being edited a blue one, which shows
      // even while it is empty.
      if (any || int(i) == FForm.Presenter().Edited()) {
        p.setPen(QPen(int(i) == FForm.Presenter().Edited() ? QColor(0, 0, 0xFF) : QColor(0x80, 0x80, 0x80), 1));
        p.drawRect(area.adjusted(1, 1, -1, -1));
      }
      // The place of the cell's own texts comes from LayoutStampCell, which is given the same
      // measure function that sizes the captions here.
      const TStampCellLayout lay = LayoutStampCell(shown, margins, measure);
      for (const TStampTextPlace& t : lay.Texts)
        DrawText(p, font, t);
      if (lay.Fraction) {
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(ToPixel(lay.FractionX1, lay.FractionY), ToPixel(lay.FractionX2, lay.FractionY));
      }
    }
  }
  void mousePressEvent(QMouseEvent* E) override
  {
    if (FSwallow) {
      FSwallow = false;
      return;
    }
    double x = 0, y = 0;
    ToBlock(E->position(), x, y);
    FForm.ClickAt(x, y);
  }
  void mouseDoubleClickEvent(QMouseEvent*) override
  {
    FSwallow = true;
    // The first press of the double click has already gone through ClickAt, so the cell under the
    // mouse is the one the list is opened for, if it can be edited.
    FForm.ChooseFromList();
  }

private:
  void DrawText(QPainter& P, const QFont& Font, const TStampTextPlace& T) const
  {
    QFont f = Font;
    const double s = Scale();
    f.setPixelSize(std::max(1, int(std::lround(T.Height * s))));
    P.save();
    P.setFont(f);
    P.setPen(Qt::black);
    const QPointF at = ToPixel(T.X, T.Y);
    // Moving the origin to the start of the text before scaling makes the factor squeeze the
    // letters only; scaling first would move the text sideways too. save and restore keep this
    // from the next text.
    P.translate(at);
    P.scale(T.Factor, 1);
    P.drawText(QPointF(0, 0), ToQt(T.Text));
    P.restore();
  }
  TFormShtamp& FForm;
  bool FSwallow = false;
};

// ---- title-block editor

TFormShtamp::TFormShtamp(TEditorContext& Context, bool Parts, bool FromTechRequirements, QWidget* Parent)
    : TForm(Parent), ChooseTexts(ChooseStoredText), FContext(Context), FP(Context, Parts, FromTechRequirements)
{
  // Builds the controls, then connects them. The presenter's values are not shown yet: that
  // happens in showEvent, once FP has been activated.
  setWindowTitle(ToQt(FP.Caption()));
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  root->addLayout(top);

  auto* sheet = new QGridLayout;
  top->addLayout(sheet);
  // Item n - 1 is stamp n, so the combo index counts from 0 while stamp numbers count from 1.
  FForm = new QComboBox(this);
  for (int n = 1; n <= 4; ++n)
    FForm->addItem(ToQt(TListStamp::StampName(n)));
  FFormat = new QComboBox(this);
  for (const std::string& f : StampFormatNames())
    FFormat->addItem(ToQt(f));
  FKratn = new QSpinBox(this);
  FKratn->setRange(1, 9);
  FKratn->setValue(1);
  // Typing is off: the arrows change the multiplicity.
  if (auto* edit = FKratn->findChild<QLineEdit*>())
    edit->setReadOnly(true);
  auto* orient = new QGroupBox(Tr("Ориентация"), this);
  auto* orientLayout = new QHBoxLayout(orient);
  FHorizontal = new QToolButton(orient);
  FVertical = new QToolButton(orient);
  FHorizontal->setText(Tr("Горизонтальная"));
  FVertical->setText(Tr("Вертикальная"));
  for (QToolButton* b : {FHorizontal, FVertical}) {
    b->setCheckable(true);
    b->setAutoExclusive(true);
    orientLayout->addWidget(b);
  }
  FAux = new QCheckBox(Tr("Вспомогательные графы"), this);
  FAux->setChecked(true);
  sheet->addWidget(FForm, 0, 0, 1, 3);
  sheet->addWidget(FFormat, 1, 0);
  sheet->addWidget(FKratn, 1, 1);
  sheet->addWidget(orient, 1, 2);
  sheet->addWidget(FAux, 2, 0, 1, 3);

  auto* rough = new QGroupBox(Tr("Шероховатость"), this);
  auto* roughLayout = new QHBoxLayout(rough);
  for (int tag = 1; tag <= 6; ++tag) {
    auto* b = new QToolButton(rough);
    b->setText(QString::number(tag));
    b->setCheckable(true);
    roughLayout->addWidget(b);
    FRough[tag - 1] = b;
    connect(b, &QToolButton::toggled, this, [this, tag](bool Down) {
      // Refresh also sets these buttons; the flag keeps that from reaching FP as a choice of the
      // user.
      if (FRefreshing)
        return;
      // One kind at a time: the others come up.
      if (Down)
        for (int t = 1; t <= 6; ++t)
          if (t != tag) {
            // Blocked so that raising the other buttons does not report each as a release; FP
            // hears only of the button that was clicked. Releasing the pressed button passes Down
            // = false, which leaves none down.
            const QSignalBlocker quiet(FRough[t - 1]);
            FRough[t - 1]->setChecked(false);
          }
      FP.RoughnessButton(tag, Down);
    });
  }
  FRoughText = new QComboBox(rough);
  FRoughText->setEditable(true);
  for (const std::string& t : RoughnessTexts())
    FRoughText->addItem(ToQt(t));
  FRoughText->setCurrentText("6,3");
  roughLayout->addWidget(FRoughText);
  top->addWidget(rough);
  // The controls that concern the sheet, gathered so that parts mode can hide them together.
  FSheetControls = {FForm, FFormat, FKratn, orient, rough, FAux};

  FPreview = new TStampPreview(*this);
  root->addWidget(FPreview, 1);

  auto* edits = new QVBoxLayout;
  edits->setSpacing(1);
  FField = new QLabel(this);
  edits->addWidget(FField);
  edits->addSpacing(2);
  for (QLineEdit*& e : FLines) {
    e = new QLineEdit(this);
    e->hide();
    edits->addWidget(e);
    // All three texts are copied on each keystroke, whichever edit changed, and the preview is
    // repainted so that the cell follows the typing.
    connect(e, &QLineEdit::textEdited, this, [this] {
      for (int i = 0; i < 3; ++i)
        FP.Edits[size_t(i)] = FromQt(FLines[i]->text());
      FP.EditsChanged();
      FPreview->update();
    });
    connect(e, &QLineEdit::returnPressed, this, [this, e] {
      // Enter moves on to the next visible edit, past the last to "Ввод".
      const int i = int(std::find(std::begin(FLines), std::end(FLines), e) - std::begin(FLines));
      if (i + 1 < 3 && FLines[i + 1]->isVisible())
        FLines[i + 1]->setFocus();
      else
        FEnter->setFocus();
    });
  }
  auto* editButtons = new QHBoxLayout;
  FEnter = new QPushButton(Tr("Ввод"), this);
  FList = new QPushButton(Tr("Выбор из списка"), this);
  FEnter->hide();
  FList->hide();
  FEnter->setAutoDefault(false);
  FList->setAutoDefault(false);
  editButtons->addWidget(FEnter);
  editButtons->addWidget(FList);
  edits->addLayout(editButtons);
  root->addLayout(edits);

  auto* buttons = new QHBoxLayout;
  FDelete = new QPushButton(Tr("Удалить"), this);
  FOk = new QPushButton(Tr("ОК"), this);
  auto* cancel = new QPushButton(Tr("Отмена"), this);
  FOk->setAutoDefault(false);
  buttons->addWidget(FDelete);
  buttons->addStretch(1);
  buttons->addWidget(FOk);
  buttons->addWidget(cancel);
  root->addLayout(buttons);
  // In parts mode only the cells can be edited; the sheet settings and the deletion of the block
  // are not offered.
  if (FP.PartsMode()) {
    for (QWidget* w : FSheetControls)
      w->hide();
    FDelete->hide();
  }

  // activated comes from the user only, so the setCurrentIndex in Refresh does not end up here.
  connect(FForm, &QComboBox::activated, this, [this](int Index) {
    FP.FormChanged(Index);
    ShowEdits();
    FPreview->update();
  });
  // Takes the controls into FP, lets it react and shows the result, since FP may have changed
  // other settings. The guard is needed because FKratn emits valueChanged when Refresh sets it,
  // and this would run in a circle.
  auto sheetChanged = [this] {
    if (FRefreshing)
      return;
    FromControls();
    FP.SheetChanged();
    Refresh();
  };
  connect(FFormat, &QComboBox::activated, this, sheetChanged);
  connect(FKratn, &QSpinBox::valueChanged, this, sheetChanged);
  connect(FHorizontal, &QToolButton::clicked, this, sheetChanged);
  connect(FVertical, &QToolButton::clicked, this, [this] {
    if (!FRefreshing)
      FP.Vertical = true;
  });
  // Needs no guard: when Refresh sets the box, the handler only writes back the value just read
  // from FP.
  connect(FAux, &QCheckBox::toggled, this, [this](bool On) { FP.AuxiliaryColumns = On; });
  connect(FRoughText, &QComboBox::currentTextChanged, this,
          [this](const QString& T) { FP.RoughnessText = FromQt(T); });
  connect(FEnter, &QPushButton::clicked, this, [this] { Enter(); });
  connect(FList, &QPushButton::clicked, this, [this] { ChooseFromList(); });
  // 3 is a result of its own beside Accepted (1) and Rejected (0); done turns it into
  // TStampClose::Delete.
  connect(FDelete, &QPushButton::clicked, this, [this] { done(3); });
  connect(FOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  resize(760, 480);
  AfterConstruction();
}

TFormShtamp::~TFormShtamp() = default;

QWidget* TFormShtamp::Preview() const
{
  return FPreview;
}

// The set-up runs on the first showing only. A second run would save the editor's own view as if
// it were the window's, and done would then restore the wrong one.
void TFormShtamp::showEvent(QShowEvent* Event)
{
  TForm::showEvent(Event);
  if (FActivated)
    return;
  FActivated = true;
  // The preview has a view state of its own while the editor is open.
  TEditorContext& e = FContext;
  // Order matters: the window's view is saved, copied into the editor's own, and that one is
  // loaded before FP is activated.
  e.SaveParamCanvas(FSavedView);
  // The preview fits the 185 x 55 mm block itself; its state starts from the window's.
  FOwnView.Assign(FSavedView);
  e.LoadParamCanvas(FOwnView);
  FP.Activate();
  Refresh();
}

// Copies the whole state of FP into the controls under FRefreshing, then updates the edits and the
// preview. The flag is dropped before ShowEdits, which does not touch the guarded controls.
void TFormShtamp::Refresh()
{
  FRefreshing = true;
  FForm->setCurrentIndex(FP.FormIndex);
  FFormat->setCurrentIndex(FP.FormatIndex);
  FKratn->setValue(FP.Multiplicity);
  FHorizontal->setChecked(!FP.Vertical);
  FVertical->setChecked(FP.Vertical);
  FAux->setChecked(FP.AuxiliaryColumns);
  // Presses the button whose tag equals the kind; a kind outside 1 to 6 leaves all of them up.
  for (int t = 1; t <= 6; ++t)
    FRough[t - 1]->setChecked(FP.RoughnessKind == t);
  FRoughText->setCurrentText(ToQt(FP.RoughnessText));
  FDelete->setVisible(FP.DeleteVisible());
  FRefreshing = false;
  ShowEdits();
  FPreview->update();
}

// Takes only the format, the multiplicity and the orientation. The auxiliary columns and the
// roughness text reach FP through their own signals, and the form index is passed by its handler
// and by done.
void TFormShtamp::FromControls()
{
  FP.FormatIndex = FFormat->currentIndex();
  FP.Multiplicity = FKratn->value();
  FP.Vertical = !FHorizontal->isChecked();
}

// Shows as many edits as the current cell has lines: with n = 2 the first two appear and the third
// is hidden. A negative Edited() means no cell is being edited, which hides them all and empties
// the label.
void TFormShtamp::ShowEdits()
{
  const int n = FP.EditLines();
  const bool edited = FP.Edited() >= 0;
  FField->setText(edited ? ToQt(FP.List().Cells[size_t(FP.Edited())]->fics_txt) : QString());
  for (int i = 0; i < 3; ++i) {
    const QSignalBlocker quiet(FLines[i]);
    FLines[i]->setVisible(edited && i < n);
    FLines[i]->setText(edited ? ToQt(FP.Edits[size_t(i)]) : QString());
  }
  FEnter->setVisible(edited);
  FList->setVisible(edited);
  if (edited)
    FLines[0]->setFocus();
}

// X and Y are in block millimetres. FP finds the cell, and the edits and the blue frame follow
// from its answer.
void TFormShtamp::ClickAt(double X, double Y)
{
  FP.Click(X, Y);
  ShowEdits();
  FPreview->update();
}

// Reads all three edits again before Commit, so that what is on screen is stored even if no
// keystroke came before.
void TFormShtamp::Enter()
{
  for (int i = 0; i < 3; ++i)
    FP.Edits[size_t(i)] = FromQt(FLines[i]->text());
  FP.Commit();
  ShowEdits();
  FPreview->update();
}

// Does nothing without a cell being edited or without a chooser. FP is told of the outcome in both
// cases, with r.Chosen telling a choice from a cancel.
void TFormShtamp::ChooseFromList()
{
  if (FP.Edited() < 0 || !ChooseTexts)
    return;
  const TMasStamp& c = *FP.List().Cells[size_t(FP.Edited())];
  const TStoredTextChoice r = ChooseTexts(c.fics_txt, ".stm", TranslateText("Данные для штампа (*.stm)|*.stm"), true);
  FP.TakeStoredTexts(r.Texts, r.Chosen);
  if (r.Chosen)
    FList->hide();
  ShowEdits();
  FPreview->update();
}

void TFormShtamp::done(int Result)
{
  // Gives the window its view back before FP.Close, so that closing works on the window's view and
  // not on the preview's. If the form was never shown, nothing was saved and nothing may be
  // loaded.
  if (FActivated)
    FContext.LoadParamCanvas(FSavedView);
  FromControls();
  FP.FormIndex = FForm->currentIndex();
  // Any result other than Accepted and 3 counts as Cancel, which includes closing the window by
  // its frame.
  FP.Close(Result == QDialog::Accepted ? TStampClose::Ok : Result == 3 ? TStampClose::Delete : TStampClose::Cancel);
  TForm::done(Result);
}

// Returns the raw dialog result, so the caller can tell OK (1) and Cancel (0) from deletion (3).
int ShowTitleBlockEditor(TEditorContext& Context, bool Parts, bool FromTechRequirements)
{
  TFormShtamp form(Context, Parts, FromTechRequirements, QApplication::activeWindow());
  return form.exec();
}

// ---- technical requirements

TFormTT::TFormTT(TEditorContext& Context, QWidget* Parent) : TForm(Parent), FP(Context)
{
  // Builds the menus, the tools, the memo and the status line. Most commands follow one pattern:
  // Pull the memo into FP.Lines, let FP change them, Push them back.
  setWindowTitle(Tr("Технические требования"));
  auto* root = new QVBoxLayout(this);
  auto* menu = new QMenuBar(this);
  root->setMenuBar(menu);
  QMenu* file = menu->addMenu(Tr("Файл"));
  QMenu* format = menu->addMenu(Tr("Формат"));
  QMenu* templates = menu->addMenu(Tr("Шаблоны"));
  for (const char* t : {"Материалы", "Размеры", "Поверхность", "Расположение", "Настройка", "Качество", "Испытания",
                        "Маркировка", "Транспортировка", "Эксплуатация", "Документы"})
    templates->addAction(Tr(t));
  templates->setEnabled(false);

  auto* tools = new QHBoxLayout;
  root->addLayout(tools);
  QToolButton* fresh = ToolButton(this, Tr("Начать новый документ"), FButtons);
  QToolButton* load = ToolButton(this, Tr("Загрузить из файла"), FButtons);
  QToolButton* save = ToolButton(this, Tr("Сохранить в текстовый файл"), FButtons);
  QToolButton* insert = ToolButton(this, Tr("Вставить номер пункта"), FButtons);
  QToolButton* remove = ToolButton(this, Tr("Удалить номер пункта"), FButtons);
  QToolButton* place = ToolButton(this, Tr("Разместить на чертеже"), FButtons);
  for (QToolButton* b : FButtons)
    tools->addWidget(b);
  tools->addStretch(1);
  tools->addWidget(new QLabel(Tr("Высота текста"), this));
  FHeight = new QComboBox(this);
  FHeight->setEditable(true);
  for (const char* h : {"5.0", "3.5", "7.0", "10.0"})
    FHeight->addItem(h);
  FHeight->setCurrentText("5.0");
  tools->addWidget(FHeight);

  FMemo = new QPlainTextEdit(this);
  FMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
  FMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  root->addWidget(FMemo, 1);
  FStatus = new QLabel(this);
  root->addWidget(FStatus);

  // Without a place to put the text, the height has no use either, so both are switched off;
  // CheckHeight then lets everything pass.
  place->setEnabled(FP.CanPlace());
  FHeight->setEnabled(FP.CanPlace());
  // The memo is filled before textChanged is connected, so the first text is not reported as an
  // edit.
  Push();

  file->addAction(Tr("Открыть"), this, [this] { LoadFile(); });
  file->addAction(Tr("Сохранить"), this, [this] { SaveFile(); });
  file->addAction(Tr("Выход"), this, &QDialog::reject);
  // The conversion works on FP.Lines, so the text on screen is pulled in first and the result
  // shown afterwards.
  format->addAction(Tr("DOS"), this, [this] {
    Pull();
    FP.ConvertFromDos();
    Push();
  });
  format->addAction(Tr("Windows"), this, [] {});
  // No Pull here: the old text is to be dropped, and FP alone decides what a new document holds.
  connect(fresh, &QToolButton::clicked, this, [this] {
    FP.NewDocument();
    Push();
  });
  connect(load, &QToolButton::clicked, this, [this] { LoadFile(); });
  connect(save, &QToolButton::clicked, this, [this] { SaveFile(); });
  connect(insert, &QToolButton::clicked, this, [this] {
    Pull();
    // The line number is taken from the memo's caret. blockNumber counts from 0, like the index
    // into FP.Lines.
    FP.InsertNumber(FMemo->textCursor().blockNumber());
    Push();
  });
  connect(remove, &QToolButton::clicked, this, [this] {
    Pull();
    FP.DeleteNumber(FMemo->textCursor().blockNumber());
    Push();
  });
  connect(place, &QToolButton::clicked, this, [this] { Place(); });
  // Each edit by the user goes through FP.Changed, which may alter the lines or the caret, and
  // comes back through Push. FPushing stops the change made by Push from starting the cycle again.
  connect(FMemo, &QPlainTextEdit::textChanged, this, [this] {
    if (FPushing)
      return;
    Pull();
    FP.Changed();
    Push();
  });
  connect(FMemo, &QPlainTextEdit::cursorPositionChanged, this, [this] { UpdateStatus(); });
  connect(FHeight->lineEdit(), &QLineEdit::returnPressed, this, [this] { CheckHeight(); });
  FMemo->installEventFilter(this);
  FHeight->lineEdit()->installEventFilter(this);
  resize(760, 520);
  AfterConstruction();
}

// Stores the typed height in FP and has it checked there. On a refusal the focus returns to the
// height and false is returned; a disabled field passes without a check.
bool TFormTT::CheckHeight()
{
  FP.HeightText = FromQt(FHeight->currentText());
  if (!FHeight->isEnabled() || FP.CheckHeight())
    return true;
  FHeight->setFocus();
  return false;
}

bool TFormTT::eventFilter(QObject* Watched, QEvent* Event)
{
  // Entering the memo checks the height typed before.
  if (Watched == FMemo && Event->type() == QEvent::FocusIn)
    CheckHeight();
  // The height takes digits and a decimal separator only.
  if (Watched == FHeight->lineEdit() && Event->type() == QEvent::KeyPress) {
    const QString t = static_cast<QKeyEvent*>(Event)->text();
    // Only single printable characters are tested, so Backspace, Enter and the arrows still work.
    // A result of 0 means the character is refused, and returning true swallows the key before the
    // edit sees it.
    if (t.size() == 1 && t[0].isPrint() && FilterNumKeyDef(t[0].unicode(), false, true) == 0)
      return true;
  }
  return TForm::eventFilter(Watched, Event);
}

QToolButton* TFormTT::Button(const std::string& Caption) const
{
  return FindButton(FButtons, Caption);
}

// Takes over the text, one line per block, and the caret as a line and a column counted from 0.
// Push uses the same pair to put the caret back.
void TFormTT::Pull()
{
  FP.Lines.clear();
  for (QTextBlock b = FMemo->document()->begin(); b.isValid(); b = b.next())
    FP.Lines.push_back(FromQt(b.text()));
  const QTextCursor c = FMemo->textCursor();
  FP.CaretLine = c.blockNumber();
  FP.CaretColumn = c.positionInBlock();
}

void TFormTT::Push()
{
  // Replacing the text emits textChanged while the caret is not yet restored; the flag keeps the
  // handler from pulling that half-finished state into FP.
  FPushing = true;
  QString text;
  for (size_t i = 0; i < FP.Lines.size(); ++i)
    text += (i ? "\n" : "") + ToQt(FP.Lines[i]);
  // An equal text is left alone, because setPlainText would clear the undo history and reset the
  // caret on every keystroke.
  if (text != FMemo->toPlainText())
    FMemo->setPlainText(text);
  QTextCursor c(FMemo->document());
  const QTextBlock b = FMemo->document()->findBlockByNumber(std::clamp(FP.CaretLine, 0, int(FP.Lines.size()) - 1));
  if (b.isValid()) {
    // A block's length includes its end mark, so the last column is length - 1: "abc" has length 4
    // and the caret may stand at 0 to 3. A column beyond a shortened line is thus moved to its
    // end.
    c.setPosition(b.position() + std::clamp(FP.CaretColumn, 0, b.length() - 1));
    FMemo->setTextCursor(c);
  }
  FPushing = false;
  UpdateStatus();
}

void TFormTT::UpdateStatus()
{
  const QTextCursor c = FMemo->textCursor();
  // Line and column are shown counted from 1, so the start of the text reads "1:1".
  FStatus->setText(QString("%1:%2").arg(c.blockNumber() + 1).arg(c.positionInBlock() + 1));
}

void TFormTT::LoadFile()
{
  TFileDialogRun run;
  run.Title = TranslateText("Ввод документа");
  run.Filter = TranslateText("Текстовые файлы (*.txt)|*.txt|Все файлы(*.*)|*.*");
  run.InitialDir = StoredTextFolder();
  if (!RunFileDialog(run) || run.FileName.empty())
    return;
  try {
    FP.Load(run.FileName);
  } catch (const ETextFileError& e) {
    TDialogs2D::ErrDlg(e.what());
  }
  // Runs after a failed load as well, so the memo shows what FP holds in either case.
  Push();
}

void TFormTT::SaveFile()
{
  // The file is written from FP.Lines, so the memo's current text has to be pulled in first.
  Pull();
  if (FP.Lines.empty())
    return;
  std::string name;
  if (!SaveFileDialog(TFileDialogType::STXT, name) || name.empty())
    return;
  try {
    FP.Save(name);
  } catch (const ETextFileError& e) {
    TDialogs2D::ErrDlg(e.what());
  }
}

// The dialog closes only when FP.Place succeeds; otherwise it stays open with the text and the
// height as typed.
void TFormTT::Place()
{
  Pull();
  FP.HeightText = FromQt(FHeight->currentText());
  if (FP.Place())
    accept();
}

bool ShowTTDialog(TEditorContext& Context)
{
  TFormTT form(Context, QApplication::activeWindow());
  return form.exec() == QDialog::Accepted;
}

// ---- parts list

TFormSetPos::TFormSetPos(int Start, QWidget* Parent) : TForm(Parent)
{
  setWindowTitle(Tr("Поставить позиции"));
  auto* g = new QGridLayout(this);
  FStart = new QDoubleSpinBox(this);
  // The range must be set before the value: the box starts with a maximum of 99.99 and would cut a
  // start of 250. Decimals of 0 make both boxes count in whole numbers.
  FStart->setRange(1, 1000);
  FStart->setDecimals(0);
  FStart->setValue(Start);
  FStep = new QDoubleSpinBox(this);
  FStep->setRange(1, 100);
  FStep->setDecimals(0);
  FStep->setValue(1);
  g->addWidget(new QLabel(Tr("Начиная с"), this), 0, 0);
  g->addWidget(FStart, 0, 1);
  g->addWidget(new QLabel(Tr("с шагом"), this), 1, 0);
  g->addWidget(FStep, 1, 1);
  auto* ok = new QPushButton(Tr("ОК"), this);
  auto* cancel = new QPushButton(Tr("Отмена"), this);
  g->addWidget(ok, 2, 0);
  g->addWidget(cancel, 2, 1);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  AfterConstruction();
}

TFormSpecif::TFormSpecif(QWidget* Parent) : TForm(Parent), ChooseTexts(ChooseStoredText)
{
  // The default question, held in a function so that it can be replaced. Start and Step are
  // written only on OK; false leaves them alone.
  AskPositions = [this](int Proposed, double& Start, double& Step) {
    TFormSetPos d(Proposed, this);
    if (d.exec() != QDialog::Accepted)
      return false;
    Start = d.StartBox()->value();
    Step = d.StepBox()->value();
    return true;
  };
  setWindowTitle(Tr("Формирование спецификации"));
  auto* root = new QVBoxLayout(this);
  // Two rows of tools: in one the captions make the form wider than a small screen.
  auto* tools = new QGridLayout;
  root->addLayout(tools);
  QToolButton* edit = ToolButton(this, Tr("Редактировать"), FButtons);
  QToolButton* add = ToolButton(this, Tr("Добавить строку"), FButtons);
  QToolButton* del = ToolButton(this, Tr("Удалить строку"), FButtons);
  QToolButton* section = ToolButton(this, Tr("Вставить раздел"), FButtons);
  QToolButton* text = ToolButton(this, Tr("Вставить текст"), FButtons);
  QToolButton* up = ToolButton(this, Tr("Переместить вверх"), FButtons);
  QToolButton* down = ToolButton(this, Tr("Переместить вниз"), FButtons);
  QToolButton* fresh = ToolButton(this, Tr("Новая спецификация"), FButtons);
  QToolButton* open = ToolButton(this, Tr("Открыть файл"), FButtons);
  QToolButton* save = ToolButton(this, Tr("Сохранить в файле"), FButtons);
  QToolButton* positions = ToolButton(this, Tr("Поставить позиции в разделе с текущей строки"), FButtons);
  QToolButton* sort = ToolButton(this, Tr("Сортировать"), FButtons);
  // Rounds up, so the first row takes the odd button: the 12 buttons give 13 / 2 = 6 per row, and
  // button 7 goes to row 1, column 1.
  const int perRow = int(FButtons.size() + 1) / 2;
  for (int i = 0; i < int(FButtons.size()); ++i)
    tools->addWidget(FButtons[size_t(i)], i / perRow, i % perRow);
  tools->setColumnStretch(perRow, 1);
  FSections = new QMenu(this);
  for (int s = 1; s <= 7; ++s) {
    QAction* a = FSections->addAction(ToQt(PartsListSectionName(s)));
    a->setCheckable(true);
    connect(a, &QAction::triggered, this, [this, s] { InsertSection(s); });
  }
  // The check marks are worked out anew at each opening, as choosing a checkable action toggles
  // its mark by itself. Pull comes first so that sections typed into the table count too.
  connect(FSections, &QMenu::aboutToShow, this, [this] {
    Pull();
    const QList<QAction*> items = FSections->actions();
    for (int s = 1; s <= 7; ++s)
      items[s - 1]->setChecked(FGrid.HasSection(PartsListSectionName(s)));
  });
  section->setMenu(FSections);
  section->setPopupMode(QToolButton::InstantPopup);

  FTable = new QTableWidget(this);
  FTable->setColumnCount(PartsListColumns);
  QStringList captions;
  for (int c = 0; c < PartsListColumns; ++c)
    captions << ToQt(PartsListColumnCaption(c));
  FTable->setHorizontalHeaderLabels(captions);
  for (int c = 0; c < PartsListColumns; ++c)
    FTable->setColumnWidth(c, PartsListColumnPixels(c));
  FTable->setSelectionBehavior(QAbstractItemView::SelectRows);
  FTable->setSelectionMode(QAbstractItemView::SingleSelection);
  FTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // cellEntered is emitted on hovering only with mouse tracking on. MouseColumn then holds the
  // column last pointed at, which InsertText needs because the selection covers whole rows.
  FTable->setMouseTracking(true);
  FTable->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(FTable, &QTableWidget::cellEntered, this, [this](int, int Column) { MouseColumn = Column; });
  connect(FTable, &QWidget::customContextMenuRequested, this, [this](const QPoint& P) {
    if (FEditing)
      return;
    QMenu m(this);
    m.addAction(Tr("Вставить строку"), this, [this] { AddRow(); });
    m.addAction(Tr("Удалить строку"), this, [this] { DeleteRow(); });
    // The same menu serves the toolbar button and this popup. addMenu does not take ownership, so
    // FSections survives the temporary menu.
    m.addMenu(FSections)->setText(Tr("Вставить раздел"));
    m.addAction(Tr("Вставить текст"), this, [this] { InsertText(); });
    m.addAction(Tr("Поставить позиции"), this, [this] { SetPositions(); });
    m.exec(FTable->viewport()->mapToGlobal(P));
  });
  root->addWidget(FTable, 1);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(new QLabel(Tr("Высота текста"), this));
  FHeight = new QDoubleSpinBox(this);
  FHeight->setRange(0.1, 1000);
  FHeight->setDecimals(1);
  FHeight->setValue(PartsListTextHeight);
  bottom->addWidget(FHeight);
  bottom->addStretch(1);
  auto* ok = new QPushButton(Tr("ОК"), this);
  auto* cancel = new QPushButton(Tr("Отмена"), this);
  bottom->addWidget(ok);
  bottom->addWidget(cancel);
  root->addLayout(bottom);

  connect(edit, &QToolButton::clicked, this, [this] { ToggleEditing(); });
  connect(add, &QToolButton::clicked, this, [this] { AddRow(); });
  connect(del, &QToolButton::clicked, this, [this] { DeleteRow(); });
  connect(text, &QToolButton::clicked, this, [this] { InsertText(); });
  connect(up, &QToolButton::clicked, this, [this] { Act([this](int R) { return FGrid.MoveUp(R); }); });
  connect(down, &QToolButton::clicked, this, [this] { Act([this](int R) { return FGrid.MoveDown(R); }); });
  connect(fresh, &QToolButton::clicked, this, [this] {
    FGrid.Clear();
    Push();
  });
  connect(open, &QToolButton::clicked, this, [this] {
    TFileDialogRun run;
    run.Filter = TranslateText("Файлы спецификаций (*.spc)|*.spc|Все файлы|*.*");
    run.DefaultExt = "spc";
    run.InitialDir = StoredTextFolder();
    if (RunFileDialog(run) && !run.FileName.empty())
      OpenNewFile(run.FileName);
  });
  connect(save, &QToolButton::clicked, this, [this] {
    TFileDialogRun run;
    run.DialogClass = TFileDialogRun::dcSave;
    run.OverwritePrompt = true;
    run.Filter = TranslateText("Файлы спецификаций (*.spc)|*.spc|Все файлы(*.*)|*.*");
    run.DefaultExt = "spc";
    run.InitialDir = StoredTextFolder();
    if (RunFileDialog(run) && !run.FileName.empty())
      SaveToFile(run.FileName);
  });
  connect(positions, &QToolButton::clicked, this, [this] { SetPositions(); });
  // Returns the row number it was given: after sorting the selection stays at the same place in
  // the table, not on the same entry.
  connect(sort, &QToolButton::clicked, this, [this] { Act([this](int R) {
            FGrid.SortSections();
            return R;
          }); });
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Moving rows needs the grid's focus; leaving the grid ends the cell editing.
  up->setEnabled(false);
  down->setEnabled(false);
  // Watches the focus of the whole application. A cell editor is a descendant of the table and
  // counts as inside the grid. Editing ends only when the focus goes to another widget of this
  // form; a different window, or no focus at all (Now is null), leaves it running.
  FFocusWatch = connect(qApp, &QApplication::focusChanged, this, [this, up, down](QWidget*, QWidget* Now) {
    const bool inGrid = Now && (Now == FTable || FTable->isAncestorOf(Now));
    // Runs before the two setEnabled calls, because ToggleEditing enables all the buttons and the
    // moves must end up off outside the grid.
    if (FEditing && !inGrid && Now && isAncestorOf(Now))
      ToggleEditing();
    up->setEnabled(inGrid && !FEditing);
    down->setEnabled(inGrid && !FEditing);
  });
  Push();
  SetCurrentRow(1);

  resize(1000, 600);
  if (TMvrParams* p = MvrParams()) {
    // The current geometry serves as the starting value for LoadWindowSize, and the result is
    // capped at 1366 x 740 so that the form fits a small screen.
    TWindowPlacement w{wsNormal, x(), y(), width(), height()};
    const QRect desk = screen() ? screen()->availableGeometry() : QRect(0, 0, 1366, 768);
    p->LoadWindowSize("TFormSpecif", w, desk.width(), desk.height());
    setGeometry(w.Left, w.Top, std::min(w.Width, 1366), std::min(w.Height, 740));
  }
  AfterConstruction();
}

TFormSpecif::~TFormSpecif()
{
  // The handler uses the table and the buttons. Focus can still change while the child widgets are
  // being destroyed, so it is cut off first.
  disconnect(FFocusWatch);
  if (TMvrParams* p = MvrParams())
    p->SaveWindowSize("TFormSpecif", TWindowPlacement{wsNormal, x(), y(), width(), height()});
}

QToolButton* TFormSpecif::Button(const std::string& Hint) const
{
  return FindButton(FButtons, Hint);
}

// Table row r is grid row r + 1, as Rows[0] has no row in the table and is left as it is. A cell
// without an item reads as an empty text.
void TFormSpecif::Pull()
{
  FGrid.Rows.resize(size_t(FTable->rowCount() + 1));
  for (int r = 0; r < FTable->rowCount(); ++r)
    for (int c = 0; c < PartsListColumns; ++c) {
      const QTableWidgetItem* i = FTable->item(r, c);
      FGrid.Rows[size_t(r + 1)].Text[size_t(c)] = i ? FromQt(i->text()) : std::string();
    }
}

// Reuses existing items and sets only texts that differ. Empty cells get no item of their own,
// which Pull allows for, but an existing item is emptied when its text is gone.
void TFormSpecif::Push()
{
  FTable->setRowCount(FGrid.RowCount() - 1);
  for (int r = 1; r < FGrid.RowCount(); ++r)
    for (int c = 0; c < PartsListColumns; ++c) {
      const QString t = ToQt(FGrid.Rows[size_t(r)].Text[size_t(c)]);
      QTableWidgetItem* i = FTable->item(r - 1, c);
      if (!i) {
        if (t.isEmpty())
          continue;
        FTable->setItem(r - 1, c, new QTableWidgetItem(t));
      } else if (i->text() != t) {
        i->setText(t);
      }
    }
}

// Returns a grid row, counted from 1. With no current cell, currentRow is -1 and the result is 1,
// so row 0 is never handed to an action.
int TFormSpecif::CurrentRow() const
{
  return std::max(FTable->currentRow(), 0) + 1;
}

// Row is a grid row and is brought into the table's range. The current column is kept, or the
// first one taken if there is none.
void TFormSpecif::SetCurrentRow(int Row)
{
  FTable->setCurrentCell(std::clamp(Row, 1, FTable->rowCount()) - 1, std::max(FTable->currentColumn(), 0));
}

// The frame for the row commands: Action gets the current grid row and returns the row to select
// afterwards. Pull comes first because edited cells live only in the table until then, and Push
// would otherwise overwrite them.
void TFormSpecif::Act(const std::function<int(int)>& Action)
{
  Pull();
  const int next = Action(CurrentRow());
  Push();
  SetCurrentRow(next);
}

void TFormSpecif::AddRow()
{
  Act([this](int R) {
    FGrid.InsertRow(R);
    return R;
  });
}

void TFormSpecif::DeleteRow()
{
  Act([this](int R) {
    FGrid.DeleteRow(R);
    // Deleting the last row moves the selection up: if row 5 was the last and RowCount is 5
    // afterwards, min(5, 4) selects row 4.
    return std::min(R, FGrid.RowCount() - 1);
  });
}

// Switches between choosing rows and editing single cells. During editing all buttons but the
// editing one are off and the popup is disabled, so no row command meets an open cell; on leaving,
// the cells are pulled into FGrid.
void TFormSpecif::ToggleEditing()
{
  FEditing = !FEditing;
  FTable->setEditTriggers(FEditing ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
  FTable->setSelectionBehavior(FEditing ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
  FTable->setContextMenuPolicy(FEditing ? Qt::NoContextMenu : Qt::CustomContextMenu);
  for (QToolButton* b : FButtons)
    if (b != FButtons[0])
      b->setEnabled(!FEditing);
  FButtons[0]->setToolTip(Tr(FEditing ? "Закончить редактирование" : "Редактировать"));
  if (!FEditing)
    Pull();
}

void TFormSpecif::InsertSection(int Section)
{
  Pull();
  const std::string name = PartsListSectionName(Section);
  // A second section of the same name is possible, but only after the user confirms it. Refusing
  // changes nothing in the grid.
  if (FGrid.HasSection(name) && !TDialogs2D::MsgDlgQuest(TranslateText("Раздел уже существует. Вставить еще один?")))
    return;
  const int next = FGrid.InsertSection(CurrentRow(), name);
  Push();
  SetCurrentRow(next);
}

void TFormSpecif::InsertText()
{
  if (!ChooseTexts)
    return;
  // MouseColumn is brought into the range of columns, since it indexes Text and selects the field
  // caption.
  const int column = std::clamp(MouseColumn, 0, PartsListColumns - 1);
  const TStoredTextChoice r = ChooseTexts(PartsListColumnFieldCaption(column), ".spt",
                                          TranslateText("Данные для спецификации(*.spt)|*.spt"), false);
  Pull();
  FGrid.Rows[size_t(CurrentRow())].Text[size_t(column)] = r.Chosen ? r.Texts[0] : std::string();
  Push();
}

void TFormSpecif::SetPositions()
{
  Pull();
  const int row = CurrentRow();
  double start = 1, step = 1;
  // Returns with the rows unchanged when there is no question function or the user cancels.
  // ProposedPosition supplies the start value offered.
  if (!AskPositions || !AskPositions(FGrid.ProposedPosition(row), start, step))
    return;
  // The boxes deliver doubles, so both numbers are rounded rather than cut to whole ones.
  FGrid.SetPositions(row, int(std::lround(start)), int(std::lround(step)));
  Push();
}

void TFormSpecif::OpenNewFile(const std::string& FileName)
{
  try {
    // A result of 0 leaves VersTabl as it is; any other value replaces it. Should Read throw, the
    // error is shown and Push still displays the grid's present state.
    const int v = FGrid.Read(FileName);
    if (v != 0)
      VersTabl = v;
  } catch (const ETextFileError& e) {
    TDialogs2D::ErrDlg(e.what());
  }
  Push();
}

void TFormSpecif::SaveToFile(const std::string& FileName)
{
  Pull();
  try {
    FGrid.Write(FileName);
  } catch (const ETextFileError& e) {
    TDialogs2D::ErrDlg(e.what());
  }
}

// Looks for repeated positions before closing, for OK and Cancel alike. Yes selects the repeated
// row and keeps the form open, while No goes on to the next one; only when none is left (0) does
// the form close.
void TFormSpecif::done(int Result)
{
  Pull();
  for (int r = FGrid.NextDuplicatePosition(0); r != 0; r = FGrid.NextDuplicatePosition(r))
    if (TDialogs::MsgDlgYesNo(TranslateText("Есть одинаковые позиции! Исправить?"), mtConfirmation)) {
      SetCurrentRow(r);
      return;
    }
  TForm::done(Result);
}

bool ShowSpecificationDialog(TEditorContext& Context, const std::string& FileName, std::vector<TOblOkn*>* Windows,
                             TPartsListSheetHooks Hooks)
{
  TFormSpecif form(QApplication::activeWindow());
  // A file that does not exist is skipped without a message and the list starts without it; its
  // name still gives the title of the drawing.
  if (!FileName.empty() && QFileInfo::exists(ToQt(FileName)))
    form.OpenNewFile(FileName);
  if (form.exec() != QDialog::Accepted)
    return false;
  form.Pull();
  // Hooks is a copy, so the default is not seen by the caller. It opens the title-block editor in
  // parts mode and counts only OK as success.
  if (!Hooks.EditTitleBlock)
    Hooks.EditTitleBlock = [&Context] { return ShowTitleBlockEditor(Context, true) == QDialog::Accepted; };
  DrawSpecification(Context, form.Grid(), form.HeightBox()->value(), PartsListFileTitle(FileName), Windows, Hooks);
  return true;
}

// The hooks keep Main alive by sharing it but hold Editor and Engine by reference, so both must
// outlive the returned hooks.
TPartsListSheetHooks Child2DSheetHooks(std::shared_ptr<IMainForm> Main, T2DEditor& Editor, I2DCommandEngine& Engine,
                                       QWidget* Parent)
{
  TPartsListSheetHooks h;
  h.NewSheetWindow = [Main, &Editor, &Engine, Parent](const std::string& Caption) -> TOblOkn* {
    auto* w = new TChild2D(Main, Editor, Engine, Parent);
    // The window deletes itself on closing, and the returned pointer leads into it, so it is valid
    // only while the window is open.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowTitle(ToQt(Caption));
    w->show();
    w->OknObl().Activate();
    return &w->OknObl();
  };
  h.ShowAll = [](TOblOkn& Doc) { ShowAllOkn(&Doc); };
  return h;
}
