// The dialog that edits the drilling holes of one fitting model file: the holes listed
// with their diameter and depth beside a live 3D view of the model, the file written
// back on OK.
#pragma once

#include "widgets/Form.h"

#include <exception>
#include <string>

class QPushButton;
class QTableWidget;
class TControl3D;
class TFastenerHole;
class TGLControlGroup;

class TFrmFastenerEditor : public TForm {
  Q_OBJECT

public:
  // Group (the program's controls) must outlive the dialog.
  explicit TFrmFastenerEditor(TGLControlGroup* Group, QWidget* parent = nullptr);
  ~TFrmFastenerEditor() override;

  // Opens FileName and shows it modally; on OK the edited sizes are written into
  // FileName and the answer is true; on cancel nothing is written. A file that cannot
  // be opened raises E3DError before anything is shown; a failed save raises its error.
  static bool Edit(const std::string& FileName, TGLControlGroup* Group);

  // Opens the file into the view and lists its holes; E3DError when it cannot be read.
  void LoadFile(const std::string& FileName);
  // Takes every data row's diameter and depth into its hole and repaints the view.
  void ApplyGrid();
  // The hole of a data row; null for other rows and once the dialog has closed.
  TFastenerHole* RowHole(int Row) const;

  // The view; null once the dialog has closed.
  TControl3D* Editor() const { return FEditor; }
  QTableWidget* ParGrid = nullptr;
  QPushButton* ButtonOK = nullptr;
  QPushButton* ButtonCancel = nullptr;

protected:
  void done(int r) override;
  void showEvent(QShowEvent* event) override;

private:
  void SelectRowHole(int Row);

  TControl3D* FEditor = nullptr;
  std::string FFileName;
  bool FLoading = false;
  bool FFitted = false;
  std::exception_ptr FSaveError;
};
