// The stand-in host of a drawer type in the main window until the kinds have their
// frames in the frame host. It edits a working copy of the record it was given and
// writes it back only on a successful apply; it shows the type's kind and name.
#pragma once

#include "widgets/Form.h"

#include <memory>
#include <set>
#include <string>

class QLabel;
class TBoxParamsCustom;

// The errors of an apply: sorted, each text once.
using TBoxErrorList = std::set<std::string>;

class TFrmBoxNameHost : public TFrame {
  Q_OBJECT
public:
  explicit TFrmBoxNameHost(QWidget* parent = nullptr);
  ~TFrmBoxNameHost() override;

  // Prepares the host before the first record is loaded.
  void InitBoxes();
  // Target stays the caller's; the host edits a copy of it. A null target empties the
  // host.
  void LoadBoxParams(TBoxParamsCustom* Target, bool ReadOnly);
  // The kind's checks on the working copy; with none failing the working copy is
  // assigned to the target and true returned. The texts of failing checks go to Errors.
  bool ApplyBoxParams(TBoxErrorList& Errors);
  // The working copy; null before a record was loaded.
  TBoxParamsCustom* Params() const { return FWork.get(); }
  void EnabledBox(bool Value);
  bool IsEnabledBox() const { return FEnabled; }
  bool ReadOnly() const { return FReadOnly; }

  // The shown caption of a drawer kind.
  static std::string KindCaption(const TBoxParamsCustom& Params);

private:
  void Show();

  TBoxParamsCustom* FTarget = nullptr;
  std::unique_ptr<TBoxParamsCustom> FWork;
  bool FEnabled = false;
  bool FReadOnly = true;
  QLabel* FKind;
  QLabel* FName;
};
