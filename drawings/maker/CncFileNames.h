// Rules for names of drawing and machining files: blanks, characters that file systems
// or machine controllers refuse, a fixed length, and Latin letters for Cyrillic ones.
// All work on UTF-8 text and count characters, not bytes.
#pragma once

#include <string>

namespace TSetFileNameCNC {

// Every blank becomes "_".
std::string ReplaceSpace(const std::string& Value);
// The quotation mark and * , . / : < > ? \ | become "_", the numero sign "#". The full
// stop is among them, so an extension goes on after the cleaning.
void ReplaceBanChar(std::string& Value);
// The first ACount characters of a longer text; a shorter one padded with leading "0".
std::string SetCountChar(const std::string& Value, int ACount);
// Cyrillic letters in Latin ones (a capital gives capitals); other characters kept.
std::string Transliteration(const std::string& Value);

} // namespace TSetFileNameCNC
