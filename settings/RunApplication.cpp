#include "settings/RunApplication.h"

#include "services/Dialogs.h"
#include "services/Localization.h"
#include "settings/MvrParams.h"

#include <filesystem>

namespace {

std::string FailureReason(int code)
{
  switch (code) {
  case 0:
  case LaunchOutOfResources:
    return TranslateText("Недостаточно ресурсов");
  case LaunchFileNotFound:
    return TranslateText("Файл не найден");
  case LaunchPathNotFound:
    return TranslateText("Путь не найден");
  case LaunchAccessDenied:
    return TranslateText("Доступ запрещен");
  case LaunchBadFormat:
    return TranslateText("Файл поврежден");
  default:
    return TranslateFmt("Код ошибки = %d", code);
  }
}

} // namespace

bool RunApplication(TMvrParams& Params, const std::string& ExeName, const std::string& FileName,
                    const std::string& Parameters)
{
  TLaunchRequest request;
  request.Program = ExeName;
  if (std::filesystem::path(ExeName).parent_path().empty())
    request.Program = Params.Paths().EXEDir() + ExeName;
  if (!FileName.empty())
    request.Arguments.push_back(FileName);
  for (std::string& arg : SplitParameters(Parameters))
    request.Arguments.push_back(std::move(arg));
  request.WorkingFolder = Params.Paths().EXEDir();

  const int code = ProgramLauncher().Launch(request);
  if (code > 32)
    return true;
  TDialogs::ErrBox(TranslateFmt("Ошибка запуска файла %s: %s", {request.Program, FailureReason(code)}));
  return false;
}
