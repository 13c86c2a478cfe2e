// The seam through which the maker opens model files for itself (the models of a
// project's delivery list): the window side makes the document, on a 3D control that is
// never shown, and the program installs its maker at start-up (drawings/widgets/).
#pragma once

#include "drawings/maker/DrawingMaker.h"
#include "platform/SeamEntries.h"

#include <functional>
#include <memory>
#include <span>
#include <string>

// A document that reads one model file after another, each in place of the one before.
class IModelFileDocument : public IDrawingSetDocument {
public:
  // False, with the reason in Error, when the file cannot be read.
  virtual bool OpenFile(const std::string& Path, std::string& Error) = 0;
};

struct TModelDocumentHooks {
  // A new document with an empty model.
  std::function<std::unique_ptr<IModelFileDocument>()> NewModelFileDocument;
};
TModelDocumentHooks& ModelDocumentHooks();
std::span<const TSeamEntry<TModelDocumentHooks>> RequiredModelDocumentHooks();

// A new document of the installed maker; an EDrawingError naming the seam when none was
// installed.
std::unique_ptr<IModelFileDocument> NewModelFileDocument();
