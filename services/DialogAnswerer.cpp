/*
 * Swaps itself in through TDialogs::SetUI on construction and hands back the earlier pointer on
 * destruction, so nested instances must end in reverse order. Replies wait in one queue per kind
 * of dialog, oldest first, and a call records its request before it looks for a reply.
 */
#include "services/DialogAnswerer.h"

namespace {

// An empty queue and a queued nullopt both give nullopt, but only the latter uses up an entry.
template <class T>
std::optional<T> Take(std::deque<std::optional<T>>& queue)
{
  if (queue.empty())
    return std::nullopt;
  std::optional<T> answer = std::move(queue.front());
  queue.pop_front();
  return answer;
}

} // namespace

TDialogAnswerer::TDialogAnswerer() : FPrevious(TDialogs::SetUI(this)) {}

TDialogAnswerer::~TDialogAnswerer()
{
  TDialogs::SetUI(FPrevious);
}

void TDialogAnswerer::AnswerMessage(int result, bool checked)
{
  FMessageAnswers.push_back({true, result, checked});
}

// Shares the queue with AnswerMessage: with one answer already waiting, the second message fails,
// not the first.
void TDialogAnswerer::FailNextMessage()
{
  FMessageAnswers.push_back({false, mrNone, false});
}

void TDialogAnswerer::AnswerInput(std::optional<std::string> text)
{
  FInputAnswers.push_back(std::move(text));
}

void TDialogAnswerer::AnswerColor(std::optional<TColor> color)
{
  FColorAnswers.push_back(color);
}

void TDialogAnswerer::AnswerDirectory(std::optional<std::string> directory)
{
  FDirectoryAnswers.push_back(std::move(directory));
}

void TDialogAnswerer::AnswerFile(std::optional<std::string> fileName)
{
  FFileAnswers.push_back(std::move(fileName));
}

TMessageAnswer TDialogAnswerer::ShowMessage(const TMessageRequest& request)
{
  Messages.push_back(request);
  if (!FMessageAnswers.empty()) {
    const TMessageAnswer answer = FMessageAnswers.front();
    FMessageAnswers.pop_front();
    return answer;
  }
  int result = request.DefaultResult;
  bool found = false;
  for (const TDialogButton& b : request.Buttons)
    found = found || b.Result == result;
  // A default that no button carries falls back to the first button: buttons 6 and 7 with default
  // 2 give 6.
  if (!found)
    result = request.Buttons.empty() ? mrNone : request.Buttons.front().Result;
  return {true, result, false};
}

bool TDialogAnswerer::InputQuery(const std::string& caption, const std::string& prompt,
                                 const std::vector<std::string>* valueList, std::string& value)
{
  // Stored before value is overwritten; HasList tells a null list from an empty one.
  Inputs.push_back({caption, prompt, valueList != nullptr, valueList ? *valueList : std::vector<std::string>{}, value});
  const std::optional<std::string> answer = Take(FInputAnswers);
  // Cancelling leaves value untouched, while a queued empty text still confirms.
  if (!answer)
    return false;
  value = *answer;
  return true;
}

bool TDialogAnswerer::ColorDialog(TColor& color)
{
  ++ColorDialogs;
  const std::optional<TColor> answer = Take(FColorAnswers);
  if (!answer)
    return false;
  color = *answer;
  return true;
}

bool TDialogAnswerer::SelectDirectory(const std::string& caption, std::string& directory)
{
  Directories.push_back({caption, directory});
  const std::optional<std::string> answer = Take(FDirectoryAnswers);
  if (!answer)
    return false;
  directory = *answer;
  return true;
}

bool TDialogAnswerer::FileDialog(const TFileDialogRequest& request, std::string& fileName)
{
  FileDialogs.push_back(request);
  const std::optional<std::string> answer = Take(FFileAnswers);
  // Without a reply, fileName keeps what the caller passed in.
  if (!answer)
    return false;
  fileName = *answer;
  return true;
}

void TDialogAnswerer::OpenFileManager(const std::string& fileName)
{
  OpenedInFileManager.push_back(fileName);
}
