// Pictures of drawings for the file dialogs and the groove-preset form: a sheet or
// fragment file, a document, an element list or a plane contour drawn into a
// QPicture (the metafile), and a file's picture fitted into a bitmap. Each runs in an
// editor context of its own, so that the caller's editor state is the same afterwards;
// the one lasting change is that DrawOblOknToWMF shows the hidden layers of the
// document it draws.
#pragma once

#include "geometry/ElemList2D.h"

#include <QImage>
#include <QPicture>

#include <memory>
#include <string>

class TOblBufer;
class TOblOkn;
struct TDraftServices;

// The longer side of a document's picture, in picture units.
inline constexpr int PreviewLongSide = 2000;

// By the extension, in any case: ".ldw" a sheet, ".frw" a fragment (drawn at its
// scale), ".bmp" and ".jpg" a picture (one raster element of factors 1 at the origin).
// Other files give false, and so does a file that cannot be read. A sheet without elements gives true and an empty picture.
// The file is read and drawn with the current editor's drafting services, or with
// Services when no editor is current (a file dialog's preview).
bool GetFilePreviewWMF(const std::string& FileName, QPicture& MetaFile,
                       std::shared_ptr<const TDraftServices> Services = nullptr);
// The bitmap is filled with the background colour; the file's picture is stretched
// into the largest rectangle of its own proportions that fits, centred, and the result
// is true. A bitmap of zero size becomes the picture at its own size (false); a file
// that gives no picture, or an empty one, leaves the background (false).
bool GetFilePreviewBMP(const std::string& FileName, QImage& Bitmap,
                       std::shared_ptr<const TDraftServices> Services = nullptr);
// The second half of GetFilePreviewBMP for a picture made elsewhere (an installed
// preview source): the background, then Picture fitted as described there.
bool FitPreviewPicture(const QPicture& Picture, QImage& Bitmap);

// The extents of the document fitted into a picture whose longer side is
// PreviewLongSide, centred, with thin lines; the panel blocks redrawn and relinked by
// the furniture's installed entry, when there is one; hidden layers of the model views
// are made visible and stay so. No extents: an empty picture.
void DrawOblOknToWMF(TOblOkn& AOblOkn, QPicture& MetaFile);
void DrawOblBuferToWMF(const TOblBufer& AOblBufer, QPicture& MetaFile);
// The contour in main lines, coloured by line type unless its elements have colours.
void DrawContourToWMF(const T2DElemList& AContour, QPicture& MetaFile);
