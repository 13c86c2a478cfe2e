// Fragment files (".frw": one element list with its base point and scale) and sheet
// files (".ldw": a whole drawing document), read and written. Both share one header
// and one record grammar; the reader keeps no state between reads, so that workers
// may read fragments in their own editor contexts at the same time.
#pragma once

#include "draft2d/base/Draft2DError.h"
#include "draft2d/base/DraftRecords.h"
#include "persistence/MvrStream.h"
#include "persistence/Stream.h"

#include <string>

class TOblBufer;
class TOblOkn;

// A damaged record: a count or size the data cannot hold, nesting too deep, a record
// that cannot be read here.
KD_DECLARE_EXCEPTION(EDraftFileError, EDraft2DError);

inline constexpr const char* FrwMagic = "*MAVOR*FRW*";
inline constexpr const char* LdwMagic = "*MAVOR*LDW*";
inline constexpr const char* FrwDescription = "Фрагмент редактора Мавор";
inline constexpr const char* LdwDescription = "Лист редактора Мавор";
// The message a damaged or refused file leaves in PendingMessage.
inline constexpr const char* FileStructureError = "Ошибка в структуре файла";
// The header block size written, and the offset of the first record then.
inline constexpr int HeaderBlockSize = 80;
inline constexpr int FirstRecordOffset = 246;
// Structures nest at most this deep in a file.
inline constexpr int MaxRecordNesting = 64;
// A view holds at most this many layers.
inline constexpr int MaxViewLayers = 256;

// What a fragment's header says.
struct TFrgHeader {
  Pnt Base;         // also copied into KomPnt[3]
  double Mstb = 1;  // the scale it was drawn at; 0 in the file reads as 1
  int Version = 0;
};

class TEditorContext;

// Where a written fragment is placed: its base point, the scale it is drawn at and the
// dimension text height of its header.
struct TFrgPlacement {
  Pnt Base;
  double Mstb = 1;
  double DimTextHeight = 0;
};
// The placement a command's context gives: its base point KomPnt[3], its scale and its
// dimension text height.
TFrgPlacement FrgPlacementOf(const TEditorContext& Context);

class TRWFiles {
public:
  // Every reader works in the editor context it is given, current or not: its pending
  // message, its scale, its model's current document and its services.
  // Fragment readers. The list is emptied first. False, with FileStructureError in
  // PendingMessage and the list empty again, for a wrong magic, a version below the
  // oldest one, a damaged record or a cut file; an empty input is an empty fragment
  // (true). The title blocks, framed texts and estimates of the fragment go to the
  // context's current document, when there is one. ...FromFile... is false without a
  // message when the file cannot be opened or read.
  // The insert-fragment command's reader: false at once without a current document;
  // the list takes the current layer's colour first. On failure the list is empty and
  // PendingMessage holds what the 2D window's message dialog shows; on success texts
  // drawn at another scale are rescaled to the current one.
  static bool ReadFrgFromFile(TEditorContext& Context, const std::string& FileName, TOblBufer& AOblBufer);
  static bool ReadFrgFromFileMstb(TEditorContext& Context, const std::string& FileName, TOblBufer& AOblBufer,
                                  double& mm, TFrgHeader* Header = nullptr);
  static bool ReadFrgFromStream(TEditorContext& Context, TStream& Stream, TOblBufer& AOblBufer,
                                TFrgHeader* Header = nullptr);
  static bool ReadFrgFromStreamMstb(TEditorContext& Context, TStream& Stream, TOblBufer& AOblBufer, double& mm,
                                    TFrgHeader* Header = nullptr);

  // Sheet readers: the document is emptied and filled. A wrong magic or a version
  // below the oldest one gives false with FileStructureError in PendingMessage (the
  // document empty); so does a damaged record (the document keeps what was read). A
  // file cut inside a record raises the stream's read error.
  static bool ReadLDWFromFile(TEditorContext& Context, const std::string& FileName, TOblOkn& AOknObl);
  static bool ReadLDWFromStream(TEditorContext& Context, TStream& Stream, TOblOkn& AOblOkn);
  // A sheet read for its picture: auxiliary geometry (line type 0) left out, and the
  // furniture renumbered but its fasteners not linked.
  static bool ReadLDWForPicture(TEditorContext& Context, const std::string& FileName, TOblOkn& AOknObl);

  // A bare record list of the given version (no file header) appended to the list;
  // true when nothing was damaged (else FileStructureError in PendingMessage).
  static bool ReadOblFromStream(TEditorContext& Context, TStream& Stream, TOblBufer& AOblBufer, int AVersion);
  // The record-list reader of all readers, from the stream's position to its end.
  // NotDrawVspom drops auxiliary geometry (line type 0); daiLDW takes the product data
  // into Document. Document (may be null) receives title blocks, framed texts, cell
  // lists, estimates and views. A damaged record raises EDraft2DError, a cut one the
  // stream's read error.
  static void ReadDataFromStream(TEditorContext& Context, TMvrStreamWrapper& Stream, TOblBufer& OblRead,
                                 bool NotDrawVspom, bool daiLDW, int AVersion, TOblOkn* Document);

  // The sheet of a document: AVersion 100, or 81 for the older variant (a version
  // outside 81..100 raises EDraft2DError, nothing written). Hidden
  // elements of the layers are left out unless SaveHideElems. The file is replaced
  // only when the whole sheet was written; EDraft2DError names a file that could not be.
  // The header takes the view, scale and arrow size of Context, which is current while
  // the sheet is written.
  static void WriteOblToFile(TEditorContext& Context, TOblOkn& AOblOkn, const std::string& FileName, int AVersion,
                             bool SaveHideElems);
  static void WriteOblToStream(TEditorContext& Context, TOblOkn& AOblOkn, TMvrStreamWrapper& Stream, int AVersion,
                               bool SaveHideElems);
  // A fragment of the list placed At; an empty list writes nothing (a 0-byte file).
  static void WriteFrgToFile(TOblBufer& AOblBufer, const std::string& FileName, const TFrgPlacement& At);
  static void WriteFrgToStream(TOblBufer& AOblBufer, TMvrStreamWrapper& Stream, const TFrgPlacement& At);

  // The clipboard's form of a fragment: no file header, the base point and the scale
  // as three Doubles, then the records of the current version to the end.
  static void WriteFrgPayload(TOblBufer& AOblBufer, TMvrStreamWrapper& Stream, const TFrgPlacement& At);
  // Appends the records to the list and gives the base point and scale (Version 100).
  // False with FileStructureError in PendingMessage, the list emptied, for a damaged
  // payload: shorter than its three Doubles, a base point or scale that is no number
  // or a scale not above 0, a damaged or cut record.
  static bool ReadFrgPayload(TEditorContext& Context, TStream& Stream, TOblBufer& AOblBufer, TFrgHeader& Header);

private:
  static bool ReadSheet(TEditorContext& Context, TStream& Stream, TOblOkn& AOblOkn, bool ForPicture);
};
