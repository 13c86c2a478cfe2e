/*
 * Turns a dialog kind into a ready file dialog. A constant table gives captions, filters and
 * settings path entries; from it a translated property table is built on the first lookup. Opening
 * and saving find the kind there, fill a TFileDialogRun, hand it to the installed runner and copy
 * the answer back to the caller. When the settings ask for it, the folder of the chosen file goes
 * into the path entry and is where the next dialog of that entry starts. A runner must be
 * installed before a dialog runs, and the settings must exist before the table is filled.
 */
#include "settings/FileDialogKinds.h"

#include "services/Dialogs.h"
#include "services/Localization.h"
#include "settings/MvrParams.h"

#include <filesystem>
#include <initializer_list>
#include <memory>

namespace {

// One row of the constant table, in untranslated text. FillDialogProperties turns it into a
// TCustomDialogProperty once the settings exist.
struct TKindText {
  TFileDialogType Kind;
  // A pointer to member, not an address: the rows are set up before there is a settings object,
  // and the entry is found later by applying this to its Paths().
  TMvrParamsPath TMvrParamsPaths::*Entry;
  const char* Caption;
  // Each string holds one or more "description|pattern" pairs and is translated as a whole,
  // patterns included. The list does not own its strings' array; that array lives as long as
  // KindTexts because the rows are static, so a row must not be built as a temporary and copied.
  std::initializer_list<const char*> Filter; // joined with "|"
};

// clang-format off
const TKindText KindTexts[] = {
  {OALL, &TMvrParamsPaths::B3D, "Введите имя файла", {"Документы (*.b3d,*.f3d,*.fr3d,*.ldw,*.blf,*.bln,*.bsl, *.shn)|*.b3d;*.f3d;*.fr3d;*.ldw;*.blf;*.bln;*.bsl;*.shn", "Трехмерные модели (*.b3d)|*.b3d", "Модели фурнитуры (*.f3d)|*.f3d", "Трехмерные фрагменты (*.fr3d)|*.fr3d", "Чертежи (*.ldw)|*.ldw", "Шкафы (*.shn)|*.shn", "Библиотеки документов (*.bln,*.blf)|*.bln;*.blf", "Все файлы (*.*)|*.*"}},
  {OPackageFile, &TMvrParamsPaths::B3D, "Введите имя файла", {"Документы (*.pack,*.b3d,*.ldw,,*.bln,*.blf,*.shn,*.bprj)|*.pack;*.b3d;*.ldw;*.bln;*.blf; *.shn; *.bprj", "Упаковка (*.pack)|*.pack", "Трехмерные модели (*.b3d)|*.b3d", "Чертежи (*.ldw)|*.ldw", "Библиотеки документов (*.bln,*.blf)|*.bln;*.blf", "Шкафы (*.shn)|*.shn", "Проекты (*.bprj)|*.bprj;"}},
  {OPictureIE, &TMvrParamsPaths::ImportExport3D, "Открыть изображение", {"JPEG (*.jpg)|*.jpg|BMP (*.bmp)|*.bmp"}},
  {OPictureTexture, &TMvrParamsPaths::TEXTUR, "Открыть изображение", {"JPEG (*.jpg)|*.jpg|BMP (*.bmp)|*.bmp"}},
  {ODBF, &TMvrParamsPaths::CMT, "Загрузить из DBF", {"DBF 3 (dBASE III) (*.dbf)|*.dbf"}},
  {ODXF, &TMvrParamsPaths::ImportExport3D, "Загрузить из DXF", {"DXF (*.dxf)|*.dxf"}},
  {OSVG, &TMvrParamsPaths::ImportExport3D, "Загрузить из SVG", {"Векторное изображение SVG (*.svg)|*.svg"}},
  {OFRW, &TMvrParamsPaths::FRW, "Чтение фрагмента", {"Фрагменты (*.frw)|*.frw"}},
  {OB3DLDW, &TMvrParamsPaths::B3D, "Открытие файла", {"Трехмерные модели (*.b3d)|*.b3d", "Чертежи (*.ldw)|*.ldw"}},
  {OLDW, &TMvrParamsPaths::LDW, "Открытие файла", {"Чертежи (*.ldw)|*.ldw", "Трехмерные модели (*.b3d)|*.b3d"}},
  {OSDB, &TMvrParamsPaths::ImportExport3D, "Загрузить шаблон DBF", {"Файлы шаблонов DBF (*.sdb)|*.sdb"}},
  {OB3D, &TMvrParamsPaths::B3D, "Открытие файла", {"Трехмерные модели (*.b3d)|*.b3d"}},
  {OBSL, &TMvrParamsPaths::B3D, "Открытие файла", {"Трехмерные модели (*.bsl)|*.bsl"}},
  {OBLF, &TMvrParamsPaths::BLF, "Введите имя библиотеки чертежей", {"Библиотеки документов (*.bln,*.blf)|*.bln;*.blf", "Библиотеки документов Мавор (*.bln)|*.bln", "Библиотеки документов Мавор7 (*.blf)|*.blf", "Копии библиотек (*.$$$)|*.$$*", "Все файлы (*.*)|*.*"}},
  {OFR3DFRW, &TMvrParamsPaths::FRW, "Открытие файла", {"Фрагменты (*.fr3d,*.frw)|*.fr3d;*.frw", "Трехмерные фрагменты (*.fr3d)|*.fr3d", "Фрагменты (*.frw)|*.frw"}},
  {OBBB, &TMvrParamsPaths::BOXES, "Открыть библиотеку ящиков", {"Библиотеки ящиков (*.bb,*.bbb)|*.bb;*.bbb", "Библиотеки ящиков (*.bb)|*.bb", "Библиотеки ящиков (*.bbb)|*.bbb"}},
  {OBOX, &TMvrParamsPaths::BOXX, "Открыть параметры установки ящиков", {"Параметры установки ящиков (*.box,*.boxx)|*.box;*.boxx", "Параметры установки ящиков (*.box)|*.box", "Параметры установки ящиков (*.boxx)|*.boxx"}},
  {ODoors, &TMvrParamsPaths::DOORS, "Открыть библиотеку дверей", {"Библиотеки дверей (*.bdl)|*.bdl"}},
  {ODoor, &TMvrParamsPaths::DOORX, "Открыть параметры установки дверей", {"Параметры установки дверей (*.doorx)|*.doorx"}},
  {OBLN, &TMvrParamsPaths::BLF, "Открытие файла", {"Библиотеки документов Мавор (*.bln)|*.bln"}},
  {OTXT, &TMvrParamsPaths::TXT, "Открытие файла", {"Текстовые файлы (*.txt)|*.txt"}},
  {OFFRW_Picture, &TMvrParamsPaths::FRW, "Открытие файла", {"Фрагменты и изображения (*.frw,*.bmp,*.jpg)|*.frw;*.bmp;*.jpg"}},
  {ORaskr, &TMvrParamsPaths::Raskr, "Открытие файла", {"Модели, библиотеки, заготовки (*.b3d,*.bln,*.obl,*.bsl)|*.b3d;*.bln;*.obl;*.bsl", "Трехмерные модели (*.b3d)|*.b3d", "Шкафы (*.shn)|*.shn", "Библиотеки документов Мавор (*.bln)|*.bln", "Чертежи (*.ldw)|*.ldw", "Текстовые файлы (*.txt)|*.txt", "Файлы заготовок (*.obl)|*.obl", "Данные проекта Vorsan (*.xml)|*.xml", "Данные проекта К3 (*.k3bz)|*.k3bz"}},
  {OBir, &TMvrParamsPaths::Raskr, "Открытие файла", {"Файлы бирок (*.bir)|*.bir"}},
  {OBr, &TMvrParamsPaths::Package, "Открытие файла", {"Шаблон бирки (*.br,*.brx,*.bsd)|*.br;*.brx;*.bsd"}},
  {OZPack, &TMvrParamsPaths::Package, "Открытие файла", {"Архив упаковки (*.zpack)|*.zpack"}},
  {OExcel, &TMvrParamsPaths::Excel, "Открытие файла", {"Файлы  Microsoft Excel (*.xls, *.xlsx)|*.xls;*.xlsx"}},
  {OExcelCSV, &TMvrParamsPaths::Excel, "Открытие файла", {"Файлы  Microsoft Excel (*.xls, *.xlsx, *.csv)|*.xls;*.xlsx;*csv"}},
  {OXLS, &TMvrParamsPaths::Excel, "Открыть документ XLS", {"Файлы Microsoft Excel (*.xls)|*.xls"}},
  {OCFG, &TMvrParamsPaths::Raskr, "Открытие файла", {"Файлы настройки (*.cfg)|*.cfg"}},
  {OPNC, &TMvrParamsPaths::LDW, "Открытие файла", {"Модели, чертежи (*.b3d, *.ldw)|*.b3d;*.ldw", "Трехмерные модели (*.b3d)|*.b3d", "Чертежи (*.ldw)|*.ldw", "Данные проекта Vorsan (*.xml)|*.xml", "Данные проекта К3 (*.k3bz)|*.k3bz"}},
  {OPRK, &TMvrParamsPaths::PRK, "Открыть проект", {"Проекты (*.bprj)|*.bprj;"}},
  {OPRKZ, &TMvrParamsPaths::PRK, "Открыть архив проекта", {"Архив проекта (*.zbprj)|*.zbprj;"}},
  {OPRKInst, &TMvrParamsPaths::B3D, "Открытие файла", {"Документы (*.b3d,*.ldw,*.bln,*.blf,*.bprj,*.obl,*.fr3d)|*.b3d;*.ldw;*.bln;*.blf;*.bprj;*.obl;*.fr3d", "Трехмерные модели (*.b3d)|*.b3d", "Чертежи (*.ldw)|*.ldw", "Библиотеки документов Мавор (*.bln)|*.bln", "Шкафы (*.shn)|*.shn", "Проекты (*.bprj)|*.bprj", "Файлы заготовок (*.obl)|*.obl", "Трехмерные фрагменты (*.fr3d)|*.fr3d"}},
  {OEXE, &TMvrParamsPaths::ImportExport3D, "Введите имя файла", {"Приложение (*.exe)|*.exe"}},
  {OBXF, &TMvrParamsPaths::BlumFiles, "Открытие файла", {"Корпус Blum Dynalog (*.bxf)|*.bxf"}},
  {O3DFormat, &TMvrParamsPaths::ImportExport3D, "Импорт файла", {"3D модели (*.3ds,*.wrl,*.wrz,*.obj,*.x3d,*.x3dv,*.md3,*.virdo,*.dae)|*.3ds;*.wrl;*.wrz;*.obj;*.x3d;*.x3dv;*.md3;*.virdo;*.dae"}},
  {OAllMPL, &TMvrParamsPaths::FRW, "Открытие файла", {"Документы (*.b3d,*.f3d,*.ldw,*.blf,*.bln,*.fr3d,*.frw)|*.b3d;*.f3d;*.ldw;*.blf;*.bln;*.fr3d;*.frw"}},
  {OVORSAN, &TMvrParamsPaths::ImportExport3D, "Введите имя файла", {"Данные проекта Vorsan (*.xml)|*.xml"}},
  {OK3, &TMvrParamsPaths::ImportExport3D, "Введите имя файла", {"Данные проекта К3 (*.k3bz)|*.k3bz"}},
  {OFurnNew, &TMvrParamsPaths::FAST, "Открытие файла", {"Файл базы фурнитуры (Furniture.config)|Furniture.config"}},
  {OFurnOld, &TMvrParamsPaths::DocumentsPath, "Открытие файла", {"Файл базы фурнитуры (MavShFurn.dat)|MavShFurn.dat"}},
  {OSIM, &TMvrParamsPaths::Raskr, "Открытие файла", {"Файлы Cutting Simulator (*.sim)|*.sim"}},
  {OFurnDB, &TMvrParamsPaths::FAST, "Открытие файла", {"Файл базы фурнитуры (*.config)|*.config"}},
  {SALL, &TMvrParamsPaths::B3D, "Сохранение файла", {"Все файлы (*.*)|*.*"}},
  {S3SM, &TMvrParamsPaths::ImportExport3D, "Экспорт", {"Трехмерные модели VMRL |*.wrl"}},
  {SBBB, &TMvrParamsPaths::BOXES, "Сохранить библиотеку ящиков", {"Библиотеки ящиков (*.bbb)|*.bbb"}},
  {SBOX, &TMvrParamsPaths::BOXX, "Сохранить параметры установки ящиков", {"Параметры установки ящиков (*.boxx)|*.boxx"}},
  {SDoors, &TMvrParamsPaths::DOORS, "Сохранить библиотеку дверей", {"Библиотеки дверей (*.bdl)|*.bdl"}},
  {SDoor, &TMvrParamsPaths::DOORX, "Сохранить параметры установки дверей", {"Параметры установки дверей (*.doorx)|*.doorx"}},
  {SBLN, &TMvrParamsPaths::BLF, "Создание библиотеки", {"Библиотеки документов Мавор (*.bln)|*.bln"}},
  {SPictureIE, &TMvrParamsPaths::ImportExport3D, "Сохранение изображения", {"JPEG (*.jpg)|*.jpg|BMP (*.bmp)|*.bmp"}},
  {SPictureTexture, &TMvrParamsPaths::TEXTUR, "Сохранение изображения", {"JPEG (*.jpg)|*.jpg|BMP (*.bmp)|*.bmp"}},
  {SCMT, &TMvrParamsPaths::CMT, "Сохранение сметы", {"Сметы (*.cmt)|*.cmt"}},
  {SDBF, &TMvrParamsPaths::CMT, "Сохранение в DBF", {"DBF 3 (dBASE III) (*.dbf)|*.dbf"}},
  {SDXF, &TMvrParamsPaths::ImportExport3D, "Сохранение в DXF", {"DXF (*.dxf)|*.dxf"}},
  {SXLS, &TMvrParamsPaths::Excel, "Сохранение документа в XLS", {"Файлы Microsoft Excel (*.xls)|*.xls"}},
  {SFRW, &TMvrParamsPaths::FRW, "Сохранение фрагмента", {"Фрагменты (*.frw)|*.frw"}},
  {SLDR, &TMvrParamsPaths::LDW, "Сохранение файла DOS", {"Чертежи (*.ldr)|*.ldr"}},
  {SOBL, &TMvrParamsPaths::Raskr, "Сохранение панелей", {"Файлы заготовок (*.obl)|*.obl"}},
  {SPRK, &TMvrParamsPaths::PRK, "Сохранение проекта", {"Проекты (*.bprj)|*.bprj"}},
  {SPRKZ, &TMvrParamsPaths::PRK, "Сохранение архива проекта", {"Архив Проекта (*.zbprj)|*.zbprj"}},
  {SSDB, &TMvrParamsPaths::ImportExport3D, "Сохранение шаблона DBF", {"Файлы шаблонов DBF (*.sdb)|*.sdb"}},
  {SSHR, &TMvrParamsPaths::SHN, "Открытие файла", {"Шкафы и трехмерные модели (*.shn,*.sh,*.b3d)|*.shn;*.sh;*.b3d"}},
  {SSHW, &TMvrParamsPaths::SHN, "Сохранение файла", {"Шкафы (*.shn)|*.shn"}},
  {SSHPR, &TMvrParamsPaths::ShPatts, "Открытие файла", {"Шаблоны секции шкафа (*.shp)|*.shp"}},
  {SSHPW, &TMvrParamsPaths::ShPatts, "Сохранение файла", {"Шаблоны секции шкафа (*.shp)|*.shp"}},
  {SSNSH, &TMvrParamsPaths::ShNormSh, "Введите имя файла", {"Параметры прямого шкафа (*.nsh)|*.nsh"}},
  {SSYSH, &TMvrParamsPaths::ShAngleSh, "Введите имя файла", {"Параметры углового шкафа (*.ysh)|*.ysh"}},
  {SSKSH, &TMvrParamsPaths::ShFasts, "Введите имя файла", {"Параметры расстановки крепежа (*.ksh)|*.ksh"}},
  {SSOSH, &TMvrParamsPaths::ShKroms, "Введите имя файла", {"Параметры облицовки (*.osh) |*.osh"}},
  {SSISH, &TMvrParamsPaths::ShNames, "Введите имя файла", {"Наименования панелей (*.ish)|*.ish"}},
  {SSASH, &TMvrParamsPaths::ShAntr, "Введите имя файла", {"Параметры антресоли (*.ash)|*.ash"}},
  {SSUSH, &TMvrParamsPaths::ShAngleSec, "Введите имя файла", {"Параметры угловой секции (*.ush)|*.ush"}},
  {SSPSH, &TMvrParamsPaths::ShBuilds, "Введите имя файла", {"Параметры построения (*.psh)|*.psh"}},
  {SSYAN, &TMvrParamsPaths::ShAngleAn, "Введите имя файла", {"Параметры угловой антресоли (*.yan)|*.yan"}},
  {STXT, &TMvrParamsPaths::TXT, "Открытие текстового файла", {"Текстовые файлы (*.txt)|*.txt"}},
  {SWMF, &TMvrParamsPaths::ImportExport3D, "Сохранение в WMF", {"Метафайл Windows (*.wmf)|*.wmf"}},
  {SSVG, &TMvrParamsPaths::ImportExport3D, "Сохранение в SVG", {"Векторное изображение SVG (*.svg)|*.svg"}},
  {SZKZ, &TMvrParamsPaths::BazaZakaz, "Сохранение заявки", {"Заявки (*.zkz)|*.zkz"}},
  {SLDW, &TMvrParamsPaths::LDW, "Сохранение файла", {"Чертежи (*.ldw)|*.ldw", "Чертежи Мавор 9 (*.ldw)|*.ldw"}},
  {SB3D, &TMvrParamsPaths::B3D, "Сохранение файла", {"Трехмерные модели (*.b3d)|*.b3d", "Трехмерные модели Мавор 9 (*.b3d)|*.b3d", "Трехмерные фрагменты (*.fr3d)|*.fr3d", "Модели фурнитуры (*.f3d)|*.f3d"}},
  {SF3D, &TMvrParamsPaths::FAST, "Сохранение файла", {"Модели фурнитуры (*.f3d)|*.f3d", "Трехмерные модели (*.b3d)|*.b3d", "Трехмерные фрагменты (*.fr3d)|*.fr3d"}},
  {SFR3D, &TMvrParamsPaths::FRW, "Сохранение файла", {"Трехмерные фрагменты (*.fr3d)|*.fr3d", "Трехмерные модели (*.b3d)|*.b3d", "Модели фурнитуры (*.f3d)|*.f3d"}},
  {SRaskr, &TMvrParamsPaths::Raskr, "Сохранение файла", {"Файлы заготовок (*.obl)|*.obl", "Текстовые файлы (*.txt)|*.txt", "Файлы Microsoft Word (*.doc)|*.doc"}},
  {SBir, &TMvrParamsPaths::Raskr, "Сохранение файла", {"Файлы бирок (*.bir)|*.bir"}},
  {SPackage, &TMvrParamsPaths::Package, "Сохранение упаковки", {"Упаковка (*.pack)|*.pack"}},
  {SZPack, &TMvrParamsPaths::Package, "Сохранение файла", {"Архив упаковки (*.zpack)|*.zpack"}},
  {SExcel, &TMvrParamsPaths::Excel, "Сохранение файла", {"Файлы  Microsoft Excel (*.xls, *.xlsx)|*.xls;*.xlsx"}},
  {SCFG, &TMvrParamsPaths::Raskr, "Сохранение файла", {"Файлы настройки (*.cfg)|*.cfg"}},
  {SRasrkExprort, &TMvrParamsPaths::ImportExport3D, "Сохранение файла", {"Файлы системы Cut Rite (*.pnx)|*.pnx", "Файлы системы OptiPro (*.csv)|*.csv", "DBF 3 (dBASE III) (*.dbf)|*.dbf", "Список всех материалов (*.svm)|*.svm", "Файлы XML (*.xml)|*.xml"}},
  {STwinCam, &TMvrParamsPaths::PNC, "Сохранение файла", {"Multiple programs (*.twn)|*.twn"}},
  {SSCMH800, &TMvrParamsPaths::PNC, "Сохранение файла", {"SCM H800 (*.cnc)|*.cnc"}},
  {SOfficeToMachine, &TMvrParamsPaths::PNC, "Сохранение файла", {"OfficeToMachine (*.csv)|*.csv"}},
  {SBLNDr, &TMvrParamsPaths::BLF, "Выбор или создание библиотеки", {"Библиотеки документов Мавор (*.bln)|*.bln"}},
  {SFurnDB, &TMvrParamsPaths::FAST, "Сохранение файла", {"Файл базы фурнитуры (*.config)|*.config"}},
  {sMW208, &TMvrParamsPaths::PNC, "Сохранение файла", {"MW208 (*.LBR)|*.LBR"}},
  {STPAxmlst, &TMvrParamsPaths::PNC, "Сохранение файла", {"List file (*.xmlst)|*.xmlst"}},
};
// clang-format on

const char* const KindNames[FileDialogTypeCount] = {"LPRK", "OALL", "OPackageFile", "OPictureIE", "OPictureTexture", "ODBF", "ODXF", "OSVG", "OFRW", "OB3DLDW", "OLDW", "OSDB", "OB3D", "OBSL", "OBLF", "OFR3DFRW", "OBBB", "OBOX", "ODoors", "ODoor", "OBLN", "OTXT", "OFFRW_Picture", "ORaskr", "OBir", "OBr", "OPackage", "OZPack", "OExcel", "OExcelCSV", "OXLS", "OCFG", "OPNC", "OPRK", "OPRKZ", "OPRKInst", "OEXE", "OBXF", "O3DFormat", "OAllMPL", "OVORSAN", "OK3", "OFurnNew", "OFurnOld", "OSIM", "OFurnDB", "OCustom", "SALL", "S3SM", "SBBB", "SBOX", "SDoors", "SDoor", "SBLN", "SPictureIE", "SPictureTexture", "SCMT", "SDBF", "SDXF", "SXLS", "SFRW", "SLDR", "SOBL", "SPRK", "SPRKZ", "SSDB", "SSHR", "SSHW", "SSHPR", "SSHPW", "SSNSH", "SSYSH", "SSKSH", "SSOSH", "SSISH", "SSASH", "SSUSH", "SSPSH", "SSYAN", "STXT", "SWMF", "SSVG", "SZKZ", "SLDW", "SB3D", "SF3D", "SFR3D", "SRaskr", "SBir", "SPackage", "SZPack", "SExcel", "SCFG", "SRasrkExprort", "STwinCam", "SSCMH800", "SOfficeToMachine", "SBLNDr", "SFurnDB", "Snil", "sMW208", "STPAxmlst"};

const char* const TextNoKind = "Не найден тип диалога";

// Null means not built yet, which GetDialogProperty takes as the order to fill it; an existing
// empty table is not filled.
std::unique_ptr<std::vector<TCustomDialogProperty>> Properties;
// Borrowed, not owned: whoever installs a runner keeps it alive until another one, or nullptr,
// takes its place.
IFileDialogRunner* Runner = nullptr;

// Keeps the last separator: "models/a.b3d" gives "models/". A bare name gives "", which
// ExecOpenDialog reads as no folder named.
std::string FolderOf(const std::string& FileName)
{
  const size_t Slash = FileName.find_last_of("/\\");
  return Slash == std::string::npos ? std::string() : FileName.substr(0, Slash + 1);
}

// The rest of what FolderOf returns, so the two results joined give the full name again.
std::string NameOf(const std::string& FileName)
{
  const size_t Slash = FileName.find_last_of("/\\");
  return Slash == std::string::npos ? FileName : FileName.substr(Slash + 1);
}

// "models//" becomes "models". The size test leaves a lone "/" standing, which would otherwise
// turn into an empty folder.
std::string WithoutTrailingDelimiter(std::string Folder)
{
  while (Folder.size() > 1 && (Folder.back() == '/' || Folder.back() == '\\'))
    Folder.pop_back();
  return Folder;
}

// Without a settings object folders are not remembered, so the dialogs still work for properties
// added by hand.
bool RememberFolders()
{
  return MvrParams() != nullptr && MvrParams()->Paths().SavePath();
}

// The remembered folder of the entry when folders are remembered, else Fallback.
std::string InitialFolder(const TCustomDialogProperty& P, const std::string& Fallback)
{
  // A remembered folder wins over Fallback, even over the folder the caller named in the file name
  // of an open dialog.
  if (RememberFolders() && P.Path != nullptr && !P.Path->SavePath.empty())
    return WithoutTrailingDelimiter(P.Path->SavePath);
  return WithoutTrailingDelimiter(Fallback);
}

// Looked up at the moment a dialog is to run, so a missing runner is reported as EFileDialogError
// and not as a null call.
IFileDialogRunner& TheRunner()
{
  if (Runner == nullptr)
    throw EFileDialogError(TranslateText("Окна выбора файлов недоступны"));
  return *Runner;
}

// The common part of both SaveFileDialog overloads. OverwritePrompt also decides whether the
// caller's FilterIndex is used for the start; a cancelled dialog empties FileName and leaves
// FilterIndex as it was.
bool RunSave(TFileDialogType Kind, std::string& FileName, int& FilterIndex, bool OverwritePrompt)
{
  // P refers into the property table, so the table must neither grow nor be cleared while the
  // dialog is open: P is used again after it returns.
  const TCustomDialogProperty& P = GetDialogProperty(Kind);
  TFileDialogRun Run;
  Run.DialogClass = TFileDialogRun::dcSave;
  Run.OverwritePrompt = OverwritePrompt;
  Run.Title = P.Caption;
  // A folder contained in FileName plays no part here; the start is the remembered folder or the
  // one of the path entry.
  Run.InitialDir = InitialFolder(P, P.Path != nullptr ? P.Path->GetPath() : std::string());
  // The folder has to be cut off first, as ValidFileName would turn its separators into
  // underscores: "out/a:b.ldw" becomes "a:b.ldw", then "a_b.ldw".
  Run.FileName = ValidFileName(NameOf(FileName));
  Run.Filter = P.Filter;
  Run.FilterIndex = OverwritePrompt ? FilterIndex : 1;
  // Depends on Filter and FilterIndex, so both are set before it. For SB3D with index 3 it is
  // "fr3d".
  Run.DefaultExt = DefaultExtOfFilter(Run.Filter, Run.FilterIndex);
  // A runner that reports success without a file counts as cancelled, which also keeps front() off
  // an empty list.
  if (TheRunner().Run(Run) && !Run.Files.empty()) {
    FileName = Run.Files.front();
    if (RememberFolders() && P.Path != nullptr)
      P.Path->SavePath = FolderOf(FileName);
    // The runner may have changed the index in Run; the caller learns from it which format the
    // user picked.
    FilterIndex = Run.FilterIndex;
  } else
    FileName.clear();
  return !FileName.empty();
}

} // namespace

const char* FileDialogTypeName(TFileDialogType Kind)
{
  // KindNames is indexed by the enum value, so its order must follow TFileDialogType exactly; a
  // new kind needs its name at the same position. Values past the end give an empty text.
  return Kind < FileDialogTypeCount ? KindNames[Kind] : "";
}

// Appends without looking for an earlier entry of the same kind; as the lookup stops at the first
// match, a later duplicate has no effect. The address of Path is kept, so it must outlive the
// table.
void AddDialogProperty(TFileDialogType Kind, TMvrParamsPath& Path, const std::string& Filter,
                       const std::string& Caption)
{
  if (!Properties)
    Properties = std::make_unique<std::vector<TCustomDialogProperty>>();
  Properties->push_back(TCustomDialogProperty{Kind, &Path, Filter, Caption});
}

// Appends all rows to the table as it stands, so a second call without ClearDialogProperties
// doubles them. The entries point into the path set of the current settings object: clear the
// table before that object goes away.
void FillDialogProperties()
{
  if (MvrParams() == nullptr)
    throw EFileDialogError(TranslateText("Для окон выбора файлов нужны настройки программы"));
  TMvrParamsPaths& Paths = MvrParams()->Paths();
  for (const TKindText& K : KindTexts) {
    std::string Filter;
    // Parts are translated one by one and joined. The two parts of OB3DLDW give four pieces
    // between bars: description, "*.b3d", description, "*.ldw". A translation must keep its bars,
    // since DefaultExtOfFilter finds the pattern by counting them.
    for (const char* Part : K.Filter) {
      if (!Filter.empty())
        Filter += "|";
      Filter += TranslateText(Part);
    }
    // Binds the row's member pointer to the live settings, so a folder stored through the property
    // lands in the settings themselves.
    AddDialogProperty(K.Kind, Paths.*K.Entry, Filter, TranslateText(K.Caption));
  }
}

// Builds the table on the first call and searches it from the front. The reference returned is
// good until AddDialogProperty enlarges the table or ClearDialogProperties drops it.
const TCustomDialogProperty& GetDialogProperty(TFileDialogType Kind)
{
  // A table already begun by AddDialogProperty counts as present and is not filled here; call
  // FillDialogProperties as well when the standard kinds are wanted beside added ones.
  if (!Properties) {
    Properties = std::make_unique<std::vector<TCustomDialogProperty>>();
    try {
      FillDialogProperties();
    } catch (...) {
      // Dropping the unfinished table lets the next call try again, for instance once the settings
      // exist. If it stayed, later lookups would search an incomplete table and report an unknown
      // kind.
      Properties.reset();
      throw;
    }
  }
  for (const TCustomDialogProperty& P : *Properties)
    if (P.DialogType == Kind)
      return P;
  // Reached for kinds without a row, such as OCustom, LPRK, OPackage and Snil, unless
  // AddDialogProperty has supplied one.
  throw EFileDialogError(TranslateText(TextNoKind));
}

// The next GetDialogProperty builds the table anew, with the texts as TranslateText gives them
// then and the paths of the settings object current at that time. Entries added by hand are lost.
void ClearDialogProperties()
{
  Properties.reset();
}

// Shows the table as it is and does not build it: before the first lookup the result is empty.
const std::vector<TCustomDialogProperty>& DialogProperties()
{
  // Static, so that the reference returned for a table not yet built stays valid after the call.
  static const std::vector<TCustomDialogProperty> None;
  return Properties ? *Properties : None;
}

// Returns the runner that was installed, so a caller can put its own in for a while and restore
// the former one. With nullptr dialogs raise EFileDialogError again.
IFileDialogRunner* SetFileDialogRunner(IFileDialogRunner* NewRunner)
{
  IFileDialogRunner* Previous = Runner;
  Runner = NewRunner;
  return Previous;
}

// Gives the extension, without the dot, that belongs to the pattern chosen by a filter index
// counted from 1. An index outside the filter gives an empty text.
std::string DefaultExtOfFilter(const std::string& Filter, int FilterIndex)
{
  std::vector<std::string> Parts;
  size_t Start = 0;
  for (;;) {
    const size_t Bar = Filter.find('|', Start);
    // The piece after the last bar is stored too, so a filter without a bar gives one piece and an
    // empty filter one empty piece.
    Parts.push_back(Filter.substr(Start, Bar == std::string::npos ? std::string::npos : Bar - Start));
    if (Bar == std::string::npos)
      break;
    Start = Bar + 1;
  }
  // Descriptions and patterns alternate, so pattern n is piece 2n - 1: index 1 takes piece 1,
  // index 2 piece 3. Index 0 gives -1 and is turned away by the test below.
  const long Item = 2L * FilterIndex - 1;
  if (Item < 0 || Item >= static_cast<long>(Parts.size()))
    return {};
  std::string Pattern = Parts[static_cast<size_t>(Item)];
  // The first of several patterns decides: "*.shn;*.sh;*.b3d" is cut to "*.shn", from which the
  // loop below leaves "shn".
  Pattern = Pattern.substr(0, Pattern.find(';'));
  for (size_t At; (At = Pattern.find("*.")) != std::string::npos;)
    Pattern.erase(At, 2);
  return Pattern;
}

// Replaces each unusable character by one underscore, so the length in bytes stays the same.
// Separators are replaced too, so pass a bare name and not a path.
std::string ValidFileName(const std::string& FileName)
{
  std::string Result = FileName;
  // The cast matters where char is signed: the bytes of UTF-8 Cyrillic would be negative, hence
  // below 32, and each would become an underscore.
  for (char& C : Result)
    if (static_cast<unsigned char>(C) < 32 || std::string_view("\\/:*?\"<>|").find(C) != std::string_view::npos)
      C = '_';
  return Result;
}

// For callers that fill in Run themselves: neither the property table nor the remembered folders
// are used or changed. Being accepted without a file counts as cancelled.
bool RunFileDialog(TFileDialogRun& Run) { return TheRunner().Run(Run) && !Run.Files.empty(); }

// Runs an open dialog of the given class for the kind. FileName goes in as the proposal and comes
// back as the choice; after a cancelled dialog it is empty and the remembered folder is unchanged.
bool ExecOpenDialog(TFileDialogRun::TDialogClass Dialog, TFileDialogType Kind, std::string& FileName,
                    bool MultiSelect)
{
  const TCustomDialogProperty& P = GetDialogProperty(Kind);
  std::string Folder = FolderOf(FileName);
  // The folder of the proposed name comes first and the path entry's second, yet both merely serve
  // as fallback when InitialFolder finds a remembered one.
  if (Folder.empty() && P.Path != nullptr)
    Folder = P.Path->GetPath();
  TFileDialogRun Run;
  Run.DialogClass = Dialog;
  Run.Title = P.Caption;
  Run.InitialDir = InitialFolder(P, Folder);
  Run.FileName = FileName;
  Run.Filter = P.Filter;
  Run.FilterIndex = 1;
  Run.MultiSelect = MultiSelect;
  if (!TheRunner().Run(Run) || Run.Files.empty()) {
    FileName.clear();
    return false;
  }
  // A single file comes back as its plain name. With several, each name is ended by CR LF, the
  // last one too, so a caller using MultiSelect must be ready for both forms.
  if (Run.Files.size() == 1)
    FileName = Run.Files.front();
  else {
    FileName.clear();
    for (const std::string& F : Run.Files)
      FileName += F + "\r\n";
  }
  // Taken from Run.Files and not from FileName, which may by now hold several lines.
  if (RememberFolders() && P.Path != nullptr)
    P.Path->SavePath = FolderOf(Run.Files.front());
  return true;
}

// The path entry, not the kind, decides whether the dialog shows a preview or pictures, so kinds
// sharing an entry get the same class of dialog.
bool OpenFileDialog(TFileDialogType Kind, std::string& FileName, bool MultiSelect)
{
  const TCustomDialogProperty& P = GetDialogProperty(Kind);
  TFileDialogRun::TDialogClass Dialog = TFileDialogRun::dcOpen;
  if (P.Path != nullptr && P.Path->DialogType == dtPreview)
    Dialog = TFileDialogRun::dcOpenPreview;
  else if (P.Path != nullptr && P.Path->DialogType == dtPicture)
    Dialog = TFileDialogRun::dcOpenPicture;
  return ExecOpenDialog(Dialog, Kind, FileName, MultiSelect);
}

// Asks before overwriting and opens with the caller's FilterIndex, counted from 1, which also
// settles the default extension. On success it holds the filter chosen.
bool SaveFileDialog(TFileDialogType Kind, std::string& FileName, int& FilterIndex)
{
  return RunSave(Kind, FileName, FilterIndex, true);
}

// For callers that do not care about the format: starts at the first filter, drops the one chosen
// and does not ask for an overwrite prompt, so checking for an existing file is left to the
// caller.
bool SaveFileDialog(TFileDialogType Kind, std::string& FileName)
{
  int FilterIndex = 1;
  return RunSave(Kind, FileName, FilterIndex, false);
}

// Needs an installed runner like the file dialogs, but no property table. The runner gets the
// caller's variable itself, as the proposal and for the answer.
bool ExecColorDialog(TColor& Color)
{
  return TheRunner().RunColor(Color);
}
