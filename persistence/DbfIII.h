// One table of the dBase III file format (.dbf) held in memory: header, field
// descriptors and records, each record a fixed-length byte image. Text inside the
// table is in the OEM code page (866), field names in the ANSI code page (1251); the
// interface speaks UTF-8.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Exception.h"

// Damaged table files, malformed dates and numbers, numbers that do not fit their field.
KD_DECLARE_EXCEPTION(EDbfError, Exception);

// The longest record a table holds.
inline constexpr int DbfMaxRecordLength = 8194;

// The header.
struct TZagolovok {
  std::uint8_t Version = 3;
  std::uint8_t Data[3] = {0, 0, 0}; // date of the last update as read: year - 1900, month, day
  std::int32_t Count = 0;           // records
  std::uint8_t DeckriptorCount = 0; // fields
  std::uint16_t DlZagol = 33;       // header length in the file: 32 + 32 a field + 1
  std::uint16_t DlRecord = 1;       // record length: the deletion flag + the field lengths
};

// A field.
struct TDeskriptor {
  std::string Name; // upper case, at most 10 characters of the ANSI code page
  char Tip = 'C';   // C text, D date, L logical, N number
  std::uint8_t Dlina = 0;
  std::uint8_t Tos = 0; // decimals of a number
};

// A record.
struct TRecord {
  std::string Ctr; // text key of the last SortField
  double Num = 0;  // numeric key of the last SortField
  // The record image: byte 0 the deletion flag (a space for a live record), then the
  // fields one after another in descriptor order. Spaces where nothing was written.
  std::vector<std::uint8_t> Massiv;
};

class TDbfIII {
public:
  // Result codes of KodErr.
  enum : int {
    ErrNone = 0,
    ErrRecordNumber = 1, // no record of that number
    ErrNotText = 2,      // not a C field (text) or not a D field (dates)
    ErrNotNumber = 3,
    ErrNotLogical = 4,
    ErrNoField = 5,       // no field of that name, or no fields at all
    ErrFieldType = 6,     // AddDescriptor: type letter not C, D, L or N
    ErrDecimals = 7,      // AddDescriptor: a number shorter than its decimals
    ErrFieldExists = 8,   // AddDescriptor: a field of that name exists
    ErrTableFull = 9,     // AddDescriptor: 255 fields already, or the record would exceed DbfMaxRecordLength
  };

  int KodErr = ErrNone;
  TZagolovok Zagolovok;
  std::vector<std::unique_ptr<TDeskriptor>> SpDeskriptor;
  std::vector<std::unique_ptr<TRecord>> SpRecord;
  // Shows a message to the user (a failed save); none: the message goes nowhere.
  std::function<void(const std::string& Text)> OnShowMessage;

  TDbfIII();

  int Count() const { return Zagolovok.Count; }

  void AddDescriptor(const std::string& Name, char Tip, std::uint8_t Dlina, std::uint8_t Tos);

  // Replaces the table by the file's; false when the file cannot be read or its header
  // is short. A damaged file raises EDbfError. Deleted records are dropped.
  bool LoadFromFile(const std::string& NameFile);
  // Appends the file's fields to those held; its records are not read (Count becomes
  // the number of records held). A file that cannot be read raises EDbfError.
  void LoadDeskriptorFromFile(const std::string& NameFile);
  // Writes the table (into a new file renamed over the old one); false with a message
  // when the file cannot be written.
  bool SaveToFile(const std::string& NameFile);

  // Field operations: NomRec counts from 1; a write with NomRec <= 0 appends a record.
  std::string ReadFieldSym(const std::string& NameField, int NomRec, bool IsOEM);
  void WriteFieldSym(const std::string& NameField, int NomRec, const std::string& Txt);
  std::chrono::year_month_day ReadFieldData(const std::string& NameField, int NomRec);
  void WriteFieldData(const std::string& NameField, int NomRec, std::chrono::year_month_day D);
  double ReadFieldNum(const std::string& NameField, int NomRec);
  void WriteFieldNum(const std::string& NameField, int NomRec, double Num);
  bool ReadFieldLog(const std::string& NameField, int NomRec);
  void WriteFieldLog(const std::string& NameField, int NomRec, bool Log);

  // Sorts the records ascending by the field: by number when every record's value is
  // one, else by text.
  void SortField(const std::string& NameField);

private:
  struct TFieldPlace {
    const TDeskriptor* Field = nullptr;
    int Offset = 0; // in the record image
  };
  bool FindField(const std::string& NameField, char Tip, int WrongTypeCode, TFieldPlace& Place);
  TRecord* RecordToRead(int NomRec);
  TRecord* RecordToWrite(int NomRec);
  std::string FieldBytes(const TRecord& Record, const TFieldPlace& Place) const;
  void PutField(TRecord& Record, const TFieldPlace& Place, const std::string& Bytes);
  std::unique_ptr<TRecord> NewRecord() const;
  // Reads header and descriptors of the file's bytes (appending the descriptors).
  void ReadHeader(const std::vector<std::uint8_t>& Bytes);
  void CheckLayout() const;
};
