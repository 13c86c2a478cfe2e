#include "services/Localization.h"

#include "services/Dialogs.h"

#include <libintl.h>
#include <locale.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace {

constexpr const char* Domain = "default";

struct TLanguage {
  const char* Code;
  const char* Name;
};

constexpr TLanguage Languages[] = {
  {"ru", "Русский"},   {"en", "English"},  {"lt", "Lietuvių"},   {"lv", "Latviešu"}, {"ro", "Română"},
  {"ua", "Українська"}, {"vm", "Tiếng Việt"}, {"bg", "Български"}, {"pl", "Polski"},   {"tr", "Türkçe"},
};

struct TState {
  std::mutex Mutex;
  std::atomic<bool> Bound{false};
  std::string Folder;
  std::string Current;
  TLocalization::TWindowsTranslator Translator;
};

TState& State()
{
  static TState state;
  return state;
}

std::string DefaultLocaleFolder()
{
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error)
    return "locale";
  return (exe.parent_path() / "locale").string();
}

// Binds the domain to the locale folder once, with UTF-8 output whatever the locale's code set.
void EnsureBound()
{
  TState& s = State();
  // Translation is the most frequent call of the system: no lock once bound.
  if (s.Bound.load(std::memory_order_acquire))
    return;
  const std::lock_guard lock(s.Mutex);
  if (s.Bound.load(std::memory_order_relaxed))
    return;
  if (s.Folder.empty())
    s.Folder = DefaultLocaleFolder();
  bindtextdomain(Domain, s.Folder.c_str());
  bind_textdomain_codeset(Domain, "UTF-8");
  textdomain(Domain);
  s.Bound.store(true, std::memory_order_release);
}

} // namespace

std::string TranslateText(std::string_view text)
{
  if (text.empty())
    return {};
  EnsureBound();
  const std::string id(text);
  return dgettext(Domain, id.c_str());
}

std::string TranslateFmt(std::string_view fmt, const TFormatArgs& args)
{
  return Format(TranslateText(fmt), args);
}

std::string TranslateFmt(std::string_view fmt, const TFormatArg& arg)
{
  return Format(TranslateText(fmt), TFormatArgs{arg});
}

int TLocalization::GetLanguageList(std::vector<std::string>& list)
{
  list.clear();
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(LocaleFolder(), error)) {
    const std::filesystem::path catalogue = entry.path() / "LC_MESSAGES" / (std::string(Domain) + ".mo");
    std::error_code fileError;
    if (entry.is_directory(fileError) && std::filesystem::is_regular_file(catalogue, fileError))
      list.push_back(entry.path().filename().string());
  }
  std::sort(list.begin(), list.end());
  return static_cast<int>(list.size());
}

std::string TLocalization::GetLanguageName(std::string_view code)
{
  for (const TLanguage& language : Languages)
    if (code == language.Code)
      return language.Name;
  return std::string(code);
}

void TLocalization::SetLanguage(std::string_view code)
{
  TState& s = State();
  if (!code.empty()) {
    EnsureBound();
    // The catalogue language follows LANGUAGE, which gettext ignores under the
    // plain "C" locale; the UTF-8 variant of it keeps messages switchable.
    const char* messages = setlocale(LC_MESSAGES, nullptr);
    if (messages == nullptr || strcmp(messages, "C") == 0 || strcmp(messages, "POSIX") == 0)
      setlocale(LC_MESSAGES, "C.UTF-8");
    setenv("LANGUAGE", std::string(code).c_str(), 1);
    // Setting the domain again tells gettext that its loaded catalogues are stale.
    textdomain(Domain);
    if (s.Translator)
      s.Translator();
    TDialogs::Translate();
  }
  s.Current = std::string(code);
}

const std::string& TLocalization::CurrentLanguage()
{
  return State().Current;
}

std::string TLocalization::LocaleFolder()
{
  TState& s = State();
  const std::lock_guard lock(s.Mutex);
  return s.Folder.empty() ? DefaultLocaleFolder() : s.Folder;
}

void TLocalization::SetLocaleFolder(const std::string& folder)
{
  TState& s = State();
  const std::lock_guard lock(s.Mutex);
  s.Folder = folder;
  if (s.Bound) {
    bindtextdomain(Domain, s.Folder.c_str());
    textdomain(Domain);
  }
}

void TLocalization::SetWindowsTranslator(TWindowsTranslator translator)
{
  State().Translator = std::move(translator);
}
