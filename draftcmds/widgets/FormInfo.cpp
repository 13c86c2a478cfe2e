/*
 * Shows measured values in a modal window and hooks it to the engine's ShowInfoForm. On a request
 * the handler takes the two elements of the automatic sub-command, ComputeInfo turns them into a
 * caption, a panel number and rows of text, and the form constructor lays out seven edits in three
 * panels and shows the one asked for. The form calculates nothing itself and is built anew for
 * each request.
 */
#include "draftcmds/widgets/FormInfo.h"

#include "draftcmds/engine/AutoCommand.h"
#include "draftcmds/engine/Engine.h"
#include "services/Localization.h"
#include "widgets/QtText.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

TFormInfo::TFormInfo(int Kind, const TInfoValues& Values, QWidget* Parent) : TForm(Parent), FNomInfo(Kind)
{
  setWindowTitle(ToQt(Values.Caption));
  auto* main = new QVBoxLayout(this);
  // Which edits each panel holds: 1 to 4, 5 and 6, 7.
  const std::array<std::pair<int, int>, 3> spans{{{0, 4}, {4, 6}, {6, 7}}};
  const char* labels[7] = {"L= ", "Fi= ", "Dx= ", "Dy= ", "Fi1= ", "Fi2= ", "R= "};
  for (size_t p = 0; p < spans.size(); ++p) {
    auto* panel = new QFrame(this);
    auto* grid = new QGridLayout(panel);
    for (int i = spans[p].first; i < spans[p].second; ++i) {
      FLabels[size_t(i)] = new QLabel(ToQt(labels[i]), panel);
      FEdits[size_t(i)] = new QLineEdit(panel);
      FEdits[size_t(i)]->setReadOnly(true);
      grid->addWidget(FLabels[size_t(i)], i - spans[p].first, 0);
      grid->addWidget(FEdits[size_t(i)], i - spans[p].first, 1);
    }
    panel->setVisible(false);
    main->addWidget(panel);
    FPanels[p] = panel;
  }
  // Another panel number leaves all three hidden. Rows fill the panel from its first edit: panel 2
  // starts at index 4, so row 0 goes to Edit(5).
  if (Values.Panel >= 1 && Values.Panel <= 3) {
    Panel(Values.Panel)->setVisible(true);
    const int first = spans[size_t(Values.Panel - 1)].first;
    for (size_t r = 0; r < Values.Rows.size(); ++r)
      Edit(first + int(r) + 1)->setText(ToQt(Values.Rows[r].second));
  }
  FOk = new QPushButton(ToQt(TranslateText("ОК")), this);
  FOk->setDefault(true);
  connect(FOk, &QPushButton::clicked, this, &QDialog::accept);
  main->addWidget(FOk, 0, Qt::AlignRight);
  AfterConstruction();
}

void InstallInfoForm(TCommandEngine& Engine)
{
  // Shared, because the flag must outlive this function and copies of the handler must see the
  // same one.
  auto open = std::make_shared<bool>(false);
  Engine.ShowInfoForm = [&Engine, open](int Kind) {
    if (*open)
      return;
    const TAutoCommand* a = Engine.GetAutoCommand();
    if (!a)
      return;
    *open = true;
    // Clears the flag on every way out, also when an exception leaves the handler; otherwise later
    // requests would be ignored.
    struct TClosed {
      bool& Flag;
      ~TClosed() { Flag = false; }
    } closed{*open};
    TFormInfo form(Kind, ComputeInfo(Kind, a->Element, a->Element1), QApplication::activeWindow());
    form.exec();
  };
}
