// Inner paths of object libraries: folder names and the file name joined by "\".
#pragma once

#include <string>
#include <vector>

// The parts of an inner path; empty parts (doubled or outer separators) are dropped.
std::vector<std::string> SplitLibPath(const std::string& Path);
// The folder part of a path (without the last separator) and the last name.
std::string LibPathFolder(const std::string& Path);
std::string LibPathName(const std::string& Path);
// Folder + "\" + Name; Name alone for the root.
std::string JoinLibPath(const std::string& Folder, const std::string& Name);
// The extension of a name with its dot ("" when none), as the file systems of the
// system see it: the text from the last dot after the last separator.
std::string FileExtOf(const std::string& Name);
std::string ChangeFileExtOf(const std::string& Name, const std::string& Ext);
// Texts of errors that more than one part of the library code raises.
inline constexpr const char* LibTextWrongPath = "Неправильно указан путь в библиотеке";
inline constexpr const char* LibTextEntryExists = "Объект %s уже есть в библиотеке";
// The text passed through the translation of fixed texts.
std::string LibText(const char* Text);
// Text with every "%s" replaced in turn by the arguments.
std::string FormatLibText(const char* Text, const std::vector<std::string>& Args);
