// Translation through the test catalogues "en" and "lt" built beside this program.
#include "services/Dialogs.h"
#include "services/Localization.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Every test leaves the interface Russian again (there is no catalogue for "ru").
class Localization : public ::testing::Test {
protected:
  // The callback goes first: it may capture locals of a test body that has already returned, and
  // the language switches below could call it.
  void TearDown() override
  {
    TLocalization::SetWindowsTranslator(nullptr);
    TLocalization::SetLanguage("ru");
    TLocalization::SetLanguage("");
  }
};

TEST_F(Localization, LanguageNamesComeFromTheTable)
{
  EXPECT_EQ(TLocalization::GetLanguageName("vm"), "Tiếng Việt");
  EXPECT_EQ(TLocalization::GetLanguageName("ua"), "Українська");
  EXPECT_EQ(TLocalization::GetLanguageName("ru"), "Русский");
  // A code the table does not hold comes back as its own name.
  EXPECT_EQ(TLocalization::GetLanguageName("de"), "de");
}

TEST_F(Localization, LanguageListHoldsTheFoldersWithACatalogue)
{
  // The junk entry shows that the list is replaced, not appended to.
  std::vector<std::string> list{"junk"};
  EXPECT_EQ(TLocalization::GetLanguageList(list), 2);
  EXPECT_EQ(list, (std::vector<std::string>{"en", "lt"}));
}

TEST_F(Localization, NoLocaleFolderMeansNoLanguages)
{
  const std::string folder = TLocalization::LocaleFolder();
  // The folder is shared by all tests, so it is put back at the end. The EXPECT checks do not
  // return on failure, so a failed one still reaches that line.
  TLocalization::SetLocaleFolder((std::filesystem::temp_directory_path() / "no-such-locale-folder").string());
  std::vector<std::string> list{"junk"};
  EXPECT_EQ(TLocalization::GetLanguageList(list), 0);
  EXPECT_TRUE(list.empty());
  TLocalization::SetLocaleFolder(folder);
}

TEST_F(Localization, SwitchingLanguagesTranslatesFromTheRussianIdentifiers)
{
  TLocalization::SetLanguage("en");
  EXPECT_EQ(TLocalization::CurrentLanguage(), "en");
  EXPECT_EQ(TranslateText("Отмена"), "Cancel");
  TLocalization::SetLanguage("lt");
  EXPECT_EQ(TranslateText("Отмена"), "Atšaukti");
  // No entry: the identifier itself, character for character.
  EXPECT_EQ(TranslateText("Нет"), "Нет");
  EXPECT_EQ(TranslateText("Текст без перевода\t!"), "Текст без перевода\t!");
  TLocalization::SetLanguage("en");
  // The same identifier has an entry here, so the miss above belongs to the "lt" catalogue alone
  // and is not carried over to the next language.
  EXPECT_EQ(TranslateText("Нет"), "No");
}

TEST_F(Localization, EmptyTextStaysEmptyWithACatalogueLoaded)
{
  TLocalization::SetLanguage("en");
  EXPECT_EQ(TranslateText(""), "");
}

TEST_F(Localization, AnEmptyCodeIsStoredAndTranslatesNothing)
{
  int calls = 0;
  TLocalization::SetWindowsTranslator([&] { ++calls; });
  TLocalization::SetLanguage("en");
  EXPECT_EQ(calls, 1);
  TLocalization::SetLanguage("");
  // Still 1: a switch to the empty code is stored but does not run the callback.
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(TLocalization::CurrentLanguage().empty());
  TLocalization::SetWindowsTranslator(nullptr);
}

TEST_F(Localization, TranslateFmtTranslatesTheFormatFirst)
{
  TLocalization::SetLanguage("en");
  // The Russian format is the lookup key and must match the catalogue entry character for
  // character. The numbers are filled in after the lookup, so the translation needs the same two
  // placeholders.
  EXPECT_EQ(TranslateFmt("Значение должено быть в интервале от %s до %s", {"1", "10"}),
            "The value must lie between 1 and 10");
  EXPECT_EQ(TranslateFmt("Шагов: %d", TFormatArg(true)), "Steps: 1");
  // A text given for %d raises an error, while the bool above is printed as 1.
  EXPECT_THROW(TranslateFmt("Шагов: %d", TFormatArg("x")), EConvertError);
}

TEST_F(Localization, LanguageSwitchTranslatesTheDialogButtons)
{
  TLocalization::SetLanguage("en");
  EXPECT_EQ(TDialogs::ButtonCaption(mbYes), "Yes");
  EXPECT_EQ(TDialogs::ButtonCaption(mbCancel), "Cancel");
  // The English catalogue has no entry for this button, so its caption stays the Russian
  // identifier. The same holds for mbNo in "lt" below.
  EXPECT_EQ(TDialogs::ButtonCaption(mbIgnore), "Игнорировать");
  TLocalization::SetLanguage("lt");
  EXPECT_EQ(TDialogs::ButtonCaption(mbYes), "Taip");
  EXPECT_EQ(TDialogs::ButtonCaption(mbNo), "Нет");
}

} // namespace
