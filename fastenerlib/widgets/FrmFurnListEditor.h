// The dialog that edits the furniture items a parametric fastener is made of: a grid of
// name and article per item, items added from the furniture-materials library's choice
// or read from a text file, and the list written to a text file.
#pragma once

#include "widgets/Form.h"

#include <string>
#include <vector>

class QAction;
class QPushButton;
class TParamStringGrid;

class TFrmFurnListEditor : public TForm {
  Q_OBJECT

public:
  explicit TFrmFurnListEditor(QWidget* parent = nullptr);
  ~TFrmFurnListEditor() override;

  // Shows List (material strings) modally; on OK replaces it by the rows that have a
  // name and answers true, on cancel leaves it alone and answers false.
  static bool Edit(std::vector<std::string>& List);

  void ShowList(const std::vector<std::string>& List);
  std::vector<std::string> GridList() const;

  // The buttons and menu commands, also reached by the tests.
  void AddClick();
  void DeleteClick();
  void OpenClick();
  void SaveClick();

  TParamStringGrid* FurnGrid = nullptr;
  QAction* ActionOpen = nullptr;
  QAction* ActionSave = nullptr;
  QPushButton* ButtonAdd = nullptr;
  QPushButton* ButtonDelete = nullptr;
  QPushButton* ButtonOK = nullptr;
  QPushButton* ButtonCancel = nullptr;

protected:
  void GTTranslate() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void AddMaterial(const std::string& Material);
  void FitColumns();
};
