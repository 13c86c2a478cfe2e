// The technical requirements of a drawing as their dialog edits them: lines in which
// an item starts with four blanks, its number and ". ", numbered again when lines go
// or an item number is inserted or removed; loading and saving as text files, the DOS
// code-page repair, and placing them above the sheet's title block.
#pragma once

#include <functional>
#include <string>
#include <vector>

class TEditorContext;

// An item line begins with four blanks.
bool IsTechItem(const std::string& Line);
// The number of an item line: the text before its first ". ", 0 when not a number.
int TechItemNumber(const std::string& Line);
// The line made item Number: everything up to the first ". " and the blanks after it
// replaced by "    ", the number and ". ".
std::string NumberedTechItem(const std::string& Line, int Number);
// The text of an item line without its number.
std::string TechItemText(const std::string& Line);
// The line with the characters of the DOS Cyrillic code page, read as the ANSI one,
// turned into the ANSI letters they stand for.
std::string DosToAnsiLine(const std::string& Line);

class TTechRequirements {
public:
  // From the current document of Context's model, on which they are placed: the lines
  // of its placed requirements, or a first item.
  explicit TTechRequirements(TEditorContext& Context);

  std::vector<std::string> Lines;
  // The caret, 0-based.
  int CaretLine = 0;
  int CaretColumn = 0;
  // "line:column", 1-based.
  std::string Status() const;
  // The sheet holds a title block: placing and the height box are enabled.
  bool CanPlace() const { return FCanPlace; }
  // The sheet already holds technical requirements.
  bool HasPlaced() const { return FPlaced; }
  std::string HeightText = "5.0";

  // After every change of the lines: items numbered again when lines were deleted.
  void Changed();
  // "Начать новый документ".
  void NewDocument();
  void InsertNumber(int Line);
  void DeleteNumber(int Line);
  void ConvertFromDos();
  // Text files of lines; file errors raise ETextFileError.
  void Load(const std::string& FileName);
  void Save(const std::string& FileName) const;
  // The height box checked for 1..1000 (Enter in the box, entering the memo); the user
  // is told what is wrong.
  bool CheckHeight() const;
  // "Разместить на чертеже": the old requirements replaced by the lines at the height
  // of the box (2..100, else 5.0 after the message). False when there is nothing to
  // place or they were not placed.
  bool Place();
  // The sheet-text layout; the default places above the title block.
  std::function<bool(const std::vector<std::string>& Lines, double Height, std::string& Error)> PlaceText;

private:
  void Renumber(int From, int Delta);
  TEditorContext& FContext;
  int CountPoz = 1;
  int CountStrMemo = 0;
  bool FCanPlace = false;
  bool FPlaced = false;
};
