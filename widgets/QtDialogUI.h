// The dialog seam answered by real windows: messages and questions as emulated
// task dialogs, the input box, and the toolkit's colour, folder and file dialogs.
#pragma once

#include "services/Dialogs.h"

#include <QString>

class TQtDialogUI : public IDialogUI {
public:
  TMessageAnswer ShowMessage(const TMessageRequest& request) override;
  bool InputQuery(const std::string& caption, const std::string& prompt, const std::vector<std::string>* valueList,
                  std::string& value) override;
  bool ColorDialog(TColor& color) override;
  bool SelectDirectory(const std::string& caption, std::string& directory) override;
  bool FileDialog(const TFileDialogRequest& request, std::string& fileName) override;
  void OpenFileManager(const std::string& fileName) override;
};

// A filter list "Name|*.a;*.b|..." as the toolkit's name filters "Name (*.a *.b)".
QStringList FileDialogNameFilters(const std::string& filter);
