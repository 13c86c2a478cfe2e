// The lists of ready texts that the user keeps per text field (a title-block cell, a
// parts-list column, the text templates of the text dialog): one entry per line of
// a file in the folder of text documents named by the field's caption, an entry
// holding up to three lines of a cell separated by "|". The list dialog shows this
// state and hands every action to it.
#pragma once

#include <array>
#include <string>
#include <vector>

// The file of a field: the caption made a plain file name (a caption comes from sheet
// files, so it may never lead out of the folder) in Folder, with Extension.
std::string StoredTextPath(const std::string& Folder, const std::string& Caption, const std::string& Extension);
// The folder of text documents of the settings; empty without settings.
std::string StoredTextFolder();

// Up to three lines of an entry: each the text up to the next "|" (or the rest).
std::array<std::string, 3> SplitStoredEntry(const std::string& Entry);

struct TStoredTextChoice {
  std::array<std::string, 3> Texts;
  bool Chosen = false;
};

class TStoredTextList {
public:
  // Folder empty: the folder of text documents.
  TStoredTextList(std::string Caption, std::string Extension, std::string Folder = {});

  const std::string& Caption() const { return FCaption; }
  std::string FilePath() const { return StoredTextPath(FFolder, FCaption, FExtension); }
  const std::string& Folder() const { return FFolder; }

  // The list from the field's file (a missing file gives an empty list), the first
  // entry selected. Raises ETextFileError when the file cannot be read.
  void Load();

  std::vector<std::string> Entries;
  int Selected = -1;
  bool Editing() const { return FEditing; }

  // "Редактировать": an empty entry first when the list is empty; the text to edit.
  std::string BeginEdit();
  // Enter or leaving the edit: the text goes back into the selected entry.
  void EndEdit(const std::string& Text);
  void DeleteEntry();
  // At the selection, reusing a single empty entry; editing starts.
  void AddEntry();
  void Sort();
  void MoveUp();
  void MoveDown();
  // Another file: its name without the extension becomes the caption.
  void Open(const std::string& FileName);
  void SaveAs(const std::string& FileName) const;
  // OK with a selected entry: the list saved to the field's file and the entry split.
  // Nothing chosen without a selection.
  TStoredTextChoice Accept();

private:
  std::string FCaption, FExtension, FFolder;
  bool FEditing = false;
};
