// Run-time translation of the interface texts. Every text the system shows is
// written in Russian, and the Russian text is the message identifier under which
// the GNU gettext catalogue of the current language is searched: domain
// "default", file <locale folder>/<code>/LC_MESSAGES/default.mo, the locale folder
// being "locale" beside the executable.
#pragma once

#include "services/Format.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The translation of text in the current catalogue language; text itself when the
// catalogue has no entry, when no catalogue is loaded, and for the empty text.
std::string TranslateText(std::string_view text);

// Translates the format string, then fills it with args (format errors raise EConvertError).
std::string TranslateFmt(std::string_view fmt, const TFormatArgs& args);
// The same with one argument; an ordinal value is passed as a 64-bit integer.
std::string TranslateFmt(std::string_view fmt, const TFormatArg& arg);

class TLocalization {
public:
  // Called on a language switch to translate the open windows; the window layer
  // installs it.
  using TWindowsTranslator = std::function<void()>;

  TLocalization() = delete;

  // Empties list and fills it with the codes (sorted) of the languages that have a
  // catalogue of the domain "default" in the locale folder; returns their number.
  static int GetLanguageList(std::vector<std::string>& list);
  // The native name of a language code, or the code itself when it is not known.
  static std::string GetLanguageName(std::string_view code);
  // Switches the interface language: the catalogues, every open window, the
  // captions of the message dialogs. An empty code translates nothing and is
  // stored as it is.
  static void SetLanguage(std::string_view code);
  // The code of the last SetLanguage; empty before the first one.
  static const std::string& CurrentLanguage();

  // The folder searched for catalogues ("locale" beside the executable unless set).
  static std::string LocaleFolder();
  static void SetLocaleFolder(const std::string& folder);

  static void SetWindowsTranslator(TWindowsTranslator translator);
};
