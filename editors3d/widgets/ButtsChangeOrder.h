// The band order dialog "Порядок облицовывания кромок": the banding positions of the
// panel under edit in banding order, moved up and down; every move is applied to the
// editor's bands at once, and anything but OK restores the order of the opening.
#pragma once

#include "editors3d/panel/ButtsOrder.h"
#include "widgets/Form.h"

#include <memory>

class QListWidget;
class QPushButton;
class TFurnPanelEditor;

class TFormButtsChangeOrder : public TForm {
  Q_OBJECT

public:
  TFormButtsChangeOrder(QWidget* Parent, TFurnPanelEditor& Editor);
  ~TFormButtsChangeOrder() override;

  // Shows the dialog modally; true when it was closed with OK.
  static bool ChangeOrder(TFurnPanelEditor& Editor);

  QListWidget* ListBox() const { return FListBox; }
  QPushButton* ButtonTop() const { return FButtonTop; }
  QPushButton* ButtonBottom() const { return FButtonBottom; }
  // "Вверх" (Up) or "Вниз" on the selected position.
  void ButtonTopClick(bool Up);

protected:
  void done(int Result) override;

private:
  void UpdateList();
  void ListBoxClick();

  TFurnPanelEditor& FEditor;
  TButtsOrderList FList;
  QListWidget* FListBox;
  QPushButton *FButtonTop, *FButtonBottom;
};
