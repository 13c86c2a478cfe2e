/*
 * Keeps a list of ready texts with one selected entry and the state of editing it. Load or Open
 * fills the list, BeginEdit and EndEdit bracket a change to the selected entry, and Accept saves
 * the list and hands that entry out split into lines. Selected is -1 or an index into Entries, and
 * the methods that add, remove or move entries adjust it along with them. The file path is built
 * anew from folder, caption and extension at each use.
 */
#include "draftcmds/titleblock/StoredTexts.h"

#include "draft2d/base/NumberTexts.h"
#include "draftcmds/texts/TextFiles.h"
#include "settings/MvrParams.h"

#include <algorithm>
#include <filesystem>

std::string StoredTextPath(const std::string& Folder, const std::string& Caption, const std::string& Extension)
{
  std::string folder = Folder;
  if (!folder.empty() && folder.back() != '/')
    folder += '/';
  return folder + ValidFileName(Caption + Extension, false);
}

std::string StoredTextFolder()
{
  TMvrParams* p = MvrParams();
  return p ? p->Paths().TXT.GetPath() : std::string();
}

// "a|b|c|d" gives a, b and c, and the fourth part is dropped; "a" gives a and two empty texts.
std::array<std::string, 3> SplitStoredEntry(const std::string& Entry)
{
  std::array<std::string, 3> r;
  std::string rest = Entry;
  for (std::string& line : r) {
    const size_t bar = rest.find('|');
    line = rest.substr(0, bar);
    rest = bar == std::string::npos ? std::string() : rest.substr(bar + 1);
  }
  return r;
}

TStoredTextList::TStoredTextList(std::string Caption, std::string Extension, std::string Folder)
    : FCaption(std::move(Caption)), FExtension(std::move(Extension)),
      FFolder(Folder.empty() ? StoredTextFolder() : std::move(Folder))
{
}

void TStoredTextList::Load()
{
  Entries.clear();
  std::error_code ec;
  const std::string path = FilePath();
  // With the error code given, a failed lookup does not throw but counts as a missing file.
  if (std::filesystem::exists(path, ec))
    Entries = ReadTextLines(path);
  Selected = Entries.empty() ? -1 : 0;
}

std::string TStoredTextList::BeginEdit()
{
  if (Entries.empty()) {
    Entries.emplace_back();
    Selected = 0;
  }
  if (Selected < 0)
    Selected = 0;
  FEditing = true;
  return Entries[size_t(Selected)];
}

// Text is taken only between BeginEdit and the first EndEdit; a repeated call changes nothing.
void TStoredTextList::EndEdit(const std::string& Text)
{
  if (FEditing && Selected >= 0 && Selected < int(Entries.size()))
    Entries[size_t(Selected)] = Text;
  FEditing = false;
}

void TStoredTextList::DeleteEntry()
{
  if (Selected < 0 || Selected >= int(Entries.size()))
    return;
  Entries.erase(Entries.begin() + Selected);
  // The selection passes to the entry that followed; after the last entry it steps back one, and
  // an emptied list gives -1.
  Selected = std::min(Selected, int(Entries.size()) - 1);
}

void TStoredTextList::AddEntry()
{
  if (!(Entries.size() == 1 && Entries[0].empty())) {
    const int at = Selected < 0 ? 0 : Selected;
    Entries.insert(Entries.begin() + at, std::string());
    Selected = at;
  } else {
    Selected = 0;
  }
  BeginEdit();
}

void TStoredTextList::Sort()
{
  const std::string sel = Selected >= 0 && Selected < int(Entries.size()) ? Entries[size_t(Selected)] : std::string();
  std::stable_sort(Entries.begin(), Entries.end());
  // The selection follows its text to the new place; among equal entries it lands on the first.
  if (Selected >= 0)
    Selected = int(std::find(Entries.begin(), Entries.end(), sel) - Entries.begin());
}

void TStoredTextList::MoveUp()
{
  if (Selected > 0 && Selected < int(Entries.size())) {
    std::swap(Entries[size_t(Selected)], Entries[size_t(Selected - 1)]);
    --Selected;
  }
}

void TStoredTextList::MoveDown()
{
  if (Selected >= 0 && Selected + 1 < int(Entries.size())) {
    std::swap(Entries[size_t(Selected)], Entries[size_t(Selected + 1)]);
    ++Selected;
  }
}

void TStoredTextList::Open(const std::string& FileName)
{
  Entries = ReadTextLines(FileName);
  Selected = Entries.empty() ? -1 : 0;
  // With the new caption, Accept writes to the field's folder under this name, not to the file
  // opened here.
  FCaption = std::filesystem::path(FileName).stem().string();
}

void TStoredTextList::SaveAs(const std::string& FileName) const
{
  WriteTextLines(FileName, Entries);
}

TStoredTextChoice TStoredTextList::Accept()
{
  TStoredTextChoice r;
  if (Selected < 0 || Selected >= int(Entries.size()))
    return r;
  // The whole list is saved, as it stands in Entries; a text still being edited is included only
  // after EndEdit.
  WriteTextLines(FilePath(), Entries);
  r.Texts = SplitStoredEntry(Entries[size_t(Selected)]);
  r.Chosen = true;
  return r;
}
