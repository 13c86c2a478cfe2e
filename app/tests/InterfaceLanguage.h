// The program's own catalogues in one language for as long as an object lives, with
// settings that ask for it; the tests of app_tests, which know the built program.
#pragma once

#include "services/Localization.h"
#include "settings/MvrParams.h"

#include <filesystem>
#include <string>

class TInterfaceLanguage {
public:
  explicit TInterfaceLanguage(const std::string& Language) : FBefore(TLocalization::LocaleFolder()), Params("", false)
  {
    TLocalization::SetLocaleFolder(std::filesystem::path(KD_KANDRIVEL_PROGRAM).parent_path().string() + "/locale");
    TLocalization::SetLanguage(Language);
    Params.Main().ActiveLanguage = Language;
    FPrevious = SetMvrParams(&Params);
  }
  ~TInterfaceLanguage()
  {
    SetMvrParams(FPrevious);
    TLocalization::SetLanguage("ru");
    TLocalization::SetLocaleFolder(FBefore);
  }
  TInterfaceLanguage(const TInterfaceLanguage&) = delete;
  TInterfaceLanguage& operator=(const TInterfaceLanguage&) = delete;

private:
  std::string FBefore;

public:
  TMvrParams Params;

private:
  TMvrParams* FPrevious = nullptr;
};
