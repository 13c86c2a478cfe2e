// The program's open and save dialog kinds. A kind has a caption, a file filter and a
// document-kind entry in the settings, which supplies the start folder and stores the
// folder last used. The table is made from the settings object on the first request.
#pragma once

#include "platform/Exception.h"
#include "platform/Color.h"

#include <cstdint>
#include <string>
#include <vector>

class TMvrParamsPath;

KD_DECLARE_EXCEPTION(EFileDialogError, Exception);

enum TFileDialogType : uint8_t {
  LPRK, OALL, OPackageFile, OPictureIE, OPictureTexture, ODBF, ODXF, OSVG, OFRW, OB3DLDW, OLDW, OSDB, OB3D,
  OBSL, OBLF, OFR3DFRW, OBBB, OBOX, ODoors, ODoor, OBLN, OTXT, OFFRW_Picture, ORaskr, OBir, OBr, OPackage,
  OZPack, OExcel, OExcelCSV, OXLS, OCFG, OPNC, OPRK, OPRKZ, OPRKInst, OEXE, OBXF, O3DFormat, OAllMPL, OVORSAN,
  OK3, OFurnNew, OFurnOld, OSIM, OFurnDB, OCustom, SALL, S3SM, SBBB, SBOX, SDoors, SDoor, SBLN, SPictureIE,
  SPictureTexture, SCMT, SDBF, SDXF, SXLS, SFRW, SLDR, SOBL, SPRK, SPRKZ, SSDB, SSHR, SSHW, SSHPR, SSHPW,
  SSNSH, SSYSH, SSKSH, SSOSH, SSISH, SSASH, SSUSH, SSPSH, SSYAN, STXT, SWMF, SSVG, SZKZ, SLDW, SB3D, SF3D,
  SFR3D, SRaskr, SBir, SPackage, SZPack, SExcel, SCFG, SRasrkExprort, STwinCam, SSCMH800, SOfficeToMachine,
  SBLNDr, SFurnDB, Snil, sMW208, STPAxmlst
};
constexpr int FileDialogTypeCount = 102;

struct TCustomDialogProperty {
  TFileDialogType DialogType = LPRK;
  TMvrParamsPath* Path = nullptr; // an entry of the settings object, not owned
  std::string Filter;             // "Description|*.a;*.b|Description|*.c"
  std::string Caption;
};

void AddDialogProperty(TFileDialogType Kind, TMvrParamsPath& Path, const std::string& Filter,
                       const std::string& Caption);
// Appends the entries of every kind that has one, texts translated now.
void FillDialogProperties();
// The kind's entry; the table is built on first use (the settings object must exist
// then). A kind without an entry raises EFileDialogError.
const TCustomDialogProperty& GetDialogProperty(TFileDialogType Kind);
// Drops the table, so that the next request builds it again (the settings object it
// refers to is going away).
void ClearDialogProperties();
// The entries of the table in order; empty before the first request.
const std::vector<TCustomDialogProperty>& DialogProperties();
const char* FileDialogTypeName(TFileDialogType Kind);

// What a platform dialog is asked to do, and what it answers.
struct TFileDialogRun {
  enum TDialogClass : uint8_t { dcOpen, dcOpenPreview, dcOpenPicture, dcSave };
  TDialogClass DialogClass = dcOpen;
  std::string Title;
  std::string InitialDir; // without a trailing delimiter
  std::string FileName;
  std::string Filter;
  int FilterIndex = 1; // 1-based; in: preselected, out: chosen
  bool MultiSelect = false;
  bool OverwritePrompt = false;
  std::string DefaultExt; // without the dot; the save dialog keeps it in step with the file type
  std::vector<std::string> Files; // out: the chosen files
};

// Runs the platform's dialogs; the window layer installs one, tests install fakes.
class IFileDialogRunner {
public:
  virtual ~IFileDialogRunner() = default;
  // False when cancelled.
  virtual bool Run(TFileDialogRun& Run) = 0;
  virtual bool RunColor(TColor& Color) = 0;
};
// Installs Runner (nullptr: none) and returns the one installed before.
IFileDialogRunner* SetFileDialogRunner(IFileDialogRunner* Runner);

// The default extension for the file type FilterIndex (1-based) of a filter: the
// first pattern of its list without "*." ("*.b3d;*.f3d" gives "b3d").
std::string DefaultExtOfFilter(const std::string& Filter, int FilterIndex);
// Characters that no file name may hold become "_".
std::string ValidFileName(const std::string& FileName);

// A dialog that the kinds' table has no entry for, through the installed runner; false
// when cancelled or nothing was chosen. Raises EFileDialogError when no runner is installed.
bool RunFileDialog(TFileDialogRun& Run);

bool ExecOpenDialog(TFileDialogRun::TDialogClass Dialog, TFileDialogType Kind, std::string& FileName,
                    bool MultiSelect);
// The dialog class follows the dialog type of the kind's settings entry. Several chosen
// files come back one per line (CR LF after each).
bool OpenFileDialog(TFileDialogType Kind, std::string& FileName, bool MultiSelect = false);
// With an overwrite prompt; FilterIndex in: the preselected type (1-based), out: the chosen.
bool SaveFileDialog(TFileDialogType Kind, std::string& FileName, int& FilterIndex);
// Without an overwrite prompt; the first file type preselected.
bool SaveFileDialog(TFileDialogType Kind, std::string& FileName);
bool ExecColorDialog(TColor& Color);
