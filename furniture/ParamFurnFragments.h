// Profiles of parametric items read from 2D fragment files (".frw"). The item holds the
// fragment file's bytes unchanged in its own memory stream, saves them as raw data of the
// child node "FragmentStream" and converts them to a 2D contour on every build.
//
// The fragment is read in a 2D editor context of its own (a temporary document and a
// scratch buffer), so reading works the same on the preview's worker thread and
// leaves the caller's 2D documents alone.
#pragma once

#include "geometry/ElemList2D.h"
#include "persistence/Stream.h"

#include <functional>
#include <string>

class TCutParams;
class TXBSNode;

// Receives the contour read from a fragment; the list stays the reader's.
using TReadContourCallback = std::function<void(T2DElemList& Contour)>;

class TParamFurnFragments {
public:
  // Reads the file, checks that its fragment is made of closed contours only (the 2D
  // editor's error dialog tells "Контур не замкнут" otherwise) and, when it is, puts
  // the whole file into AFragmentStream. False, with the stream unchanged, for a
  // missing or unreadable file, an unreadable fragment or an open contour.
  static bool LoadFrgFromFile(TMemoryStream& AFragmentStream, const std::string& AFileName,
                              const TReadContourCallback& ACallback);
  // Writes the stream's bytes to the file, replacing it; false on any failure (an old
  // file then stays as it was).
  static bool SaveFrgToFile(const TMemoryStream& AFragmentStream, const std::string& AFileName);
  // The node's raw data becomes the stream; a null node changes nothing.
  static void LoadFragmentFromNode(TMemoryStream& AFragmentStream, const TXBSNode* ANode);
  // The whole stream becomes the node's raw data.
  static void SaveFragmentToNode(const TMemoryStream& AFragmentStream, TXBSNode* ANode);
  // Reads the stream's fragment (from its start) into a contour whose origin is the
  // fragment's base point and gives it to ACallback. False without a message for an
  // empty stream or an unreadable fragment; with ACheck also, after the message, for a
  // fragment with an open chain, ACallback then not being called.
  static bool ReadContourFromFragment(TMemoryStream& AFragmentStream, const TReadContourCallback& ACallback,
                                      bool ACheck);
};

// Reads the fragment file a groove preset names into Profile, relative to the
// fragment's base point (with MainLinesOnly only the lines of line type 1). The name
// comes from the shared presets file, so it is opened as a local file only: a name
// written as a URL reads nothing. False when the preset names no local file or the
// file cannot be read; Profile is then unchanged.
bool ReadCutFragment(const TCutParams& Cut, T2DElemList& Profile, bool MainLinesOnly);
