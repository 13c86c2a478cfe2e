// A dialog seam for tests: while it lives it stands in for the windows, records
// every question the system asks and answers it from queued replies. A message
// without a queued reply is answered as Enter would: with the default button (the
// leftmost when there is none), the check box left alone; the other dialogs
// without a queued reply are cancelled.
#pragma once

#include "services/Dialogs.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

class TDialogAnswerer : public IDialogUI {
public:
  struct TInputCall {
    std::string Caption, Prompt;
    bool HasList = false;
    std::vector<std::string> ValueList;
    std::string Value; // the start text
  };
  struct TDirectoryCall {
    std::string Caption, Directory;
  };

  TDialogAnswerer();
  ~TDialogAnswerer() override;
  TDialogAnswerer(const TDialogAnswerer&) = delete;
  TDialogAnswerer& operator=(const TDialogAnswerer&) = delete;

  void AnswerMessage(int result, bool checked = false);
  // The next message cannot be shown (the dialog fails).
  void FailNextMessage();
  // nullopt cancels; a text confirms with it as typed.
  void AnswerInput(std::optional<std::string> text);
  void AnswerColor(std::optional<TColor> color);
  void AnswerDirectory(std::optional<std::string> directory);
  void AnswerFile(std::optional<std::string> fileName);

  std::vector<TMessageRequest> Messages;
  std::vector<TInputCall> Inputs;
  std::vector<TDirectoryCall> Directories;
  std::vector<TFileDialogRequest> FileDialogs;
  std::vector<std::string> OpenedInFileManager;
  int ColorDialogs = 0;

  TMessageAnswer ShowMessage(const TMessageRequest& request) override;
  bool InputQuery(const std::string& caption, const std::string& prompt, const std::vector<std::string>* valueList,
                  std::string& value) override;
  bool ColorDialog(TColor& color) override;
  bool SelectDirectory(const std::string& caption, std::string& directory) override;
  bool FileDialog(const TFileDialogRequest& request, std::string& fileName) override;
  void OpenFileManager(const std::string& fileName) override;

private:
  IDialogUI* FPrevious;
  std::deque<TMessageAnswer> FMessageAnswers;
  std::deque<std::optional<std::string>> FInputAnswers;
  std::deque<std::optional<TColor>> FColorAnswers;
  std::deque<std::optional<std::string>> FDirectoryAnswers;
  std::deque<std::optional<std::string>> FFileAnswers;
};
