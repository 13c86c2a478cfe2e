// Readers for the box files of the previous program generation: ".bb" libraries holding
// drawer types and ".box" files holding one niche setup with its drawer type. We only
// read them and convert to today's records; both are packed little-endian structures
// whose strings are counted and in the ANSI code page. Writing them back is not
// supported.
#pragma once

#include "boxes/LegacyFastenerHook.h"

#include <cstdint>
#include <memory>
#include <string>

class TBoxParamsCustom;
class TBoxesLibrary;
class TBoxesSetupParams;
class TMvrFileReader;

class TBoxesImporter {
public:
  // The record sizes of the two versions of a box record.
  static constexpr int BoxRecordSize70 = 769;
  static constexpr int BoxRecordSize40 = 745;
  static constexpr int ParamBoxSize = 15224;

  explicit TBoxesImporter(TLegacyFastenerConverter Converter = {}) : FConverter(std::move(Converter)) {}

  // Appends the drawer types of a ".bb" file to ABoxLib. False for an empty file, a
  // header of another version (after telling the user so) or no records; the reason,
  // naming the file, is then in LastError unless the user was told. A file cut short,
  // or holding a count its bytes cannot hold, raises EReadError naming the file; the
  // types read before stay in the library.
  bool LoadLibraryFromFile(const std::string& FileName, TBoxesLibrary& ABoxLib);
  // Reads a ".box" file into the setup and its drawer type into ABox (left as it is when
  // the file holds none). False, with the setup untouched, for a file that is no box
  // setup file. Raises as above; the setup is then untouched too.
  bool LoadParamsFromFile(const std::string& FileName, TBoxesSetupParams& AParams,
                          std::unique_ptr<TBoxParamsCustom>& ABox);
  const std::string& LastError() const { return FLastError; }

  // The version-40 record (745 bytes) laid out as a version-70 one (769 bytes).
  static void ConvertOldBoxRecord(const uint8_t* Old, uint8_t* New);

private:
  std::unique_ptr<TParamFastener> ReadLegacyFastener(TMvrFileReader& Reader) const;
  // One record with its trailing parts; nullptr for a record of no drawer kind.
  std::unique_ptr<TBoxParamsCustom> ReadBox(TMvrFileReader& Reader, bool Version70) const;
  void ReadTrailingParts(TMvrFileReader& Reader, TBoxParamsCustom& Box) const;

  TLegacyFastenerConverter FConverter;
  std::string FLastError;
};

// The header of a ".bb" file and of the drawer type in a ".box" file.
inline constexpr const char* LegacyBoxesHeader70 = "Kandrivel 70";
inline constexpr const char* LegacyBoxesHeader40 = "Kandrivel 40";
