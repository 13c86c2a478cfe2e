// One box setup file in memory: the niche setup, a drawer type and the name of its box
// library. The main form opens these to take the drawer type into the library. ".boxx"
// and ".xml" are XBS, or XML with the same content when not XBS; ".box" goes through the
// legacy importer of the drawer model. Only the XBS form is written.
#pragma once

#include <memory>
#include <string>

class TBoxParamsCustom;
class TBoxesSetupParams;
class TXBSNode;

class TBoxesSetupParamsData {
public:
  TBoxesSetupParamsData();
  ~TBoxesSetupParamsData();
  TBoxesSetupParamsData(const TBoxesSetupParamsData&) = delete;
  TBoxesSetupParamsData& operator=(const TBoxesSetupParamsData&) = delete;

  // Frees the drawer type and the setup.
  void Clear();
  // A missing file reads as an empty document. False for a file that cannot be read
  // (damaged, of neither form, a legacy file that is no box setup file or is cut short,
  // or of another extension), with the reason, naming the file, in LastError; the
  // object then holds at most the setup's defaults. Errors other than the document
  // readers' own reach the caller.
  bool LoadFromFile(const std::string& AFileName);
  const std::string& LastError() const { return FLastError; }
  // The XBS form, written to a temporary name renamed over the old file; EFCreateError
  // when it cannot be written.
  void SaveToFile(const std::string& AFileName) const;
  void LoadFromNode(TXBSNode* ANode);
  void SaveToNode(TXBSNode* ANode) const;

  std::string BoxLibraryFile;
  std::unique_ptr<TBoxesSetupParams> SetupParams; // nullptr when nothing was read
  std::unique_ptr<TBoxParamsCustom> BoxParams;    // nullptr when the file holds none
  // Kept for other callers; the wizard neither reads nor writes them.
  double GabaritWidthInside = 0;
  double GabaritWidthOutside = 0;
  double GabaritHeightInside = 0;
  double NicheDepth = 0;

private:
  std::string FLastError;
};

// A setup with every part at its defaults.
std::unique_ptr<TBoxesSetupParams> NewDefaultBoxesSetupParams();

// The most boxes the preview's setup dialog offers; it keeps at most two heights more
// than boxes in a heights list.
constexpr int MaxPreviewBoxCount = 20;
constexpr int MaxPreviewHeightsCount = MaxPreviewBoxCount + 2;
// Counts read from window settings or a setup file beyond what the dialog can set read
// as their defaults (the builds size their work by them).
void BoundSetupCounts(TBoxesSetupParams& Setup);
