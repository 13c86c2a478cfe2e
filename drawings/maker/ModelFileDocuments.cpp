/*
 * Keeps one process-wide table of hooks and makes documents through it, turning both an unset hook
 * and a null result into an EDrawingError, so a caller always gets a document.
 */
#include "drawings/maker/ModelFileDocuments.h"

#include "drawings/DrawingError.h"

TModelDocumentHooks& ModelDocumentHooks()
{
  // Built on first use, so installing a maker does not depend on static initialisation order.
  static TModelDocumentHooks hooks;
  return hooks;
}

namespace {

const TSeamEntry<TModelDocumentHooks> RequiredHooks[] = {
    KD_SEAM_ENTRY(TModelDocumentHooks, NewModelFileDocument),
};

} // namespace

std::span<const TSeamEntry<TModelDocumentHooks>> RequiredModelDocumentHooks() { return RequiredHooks; }

std::unique_ptr<IModelFileDocument> NewModelFileDocument()
{
  const auto& make = ModelDocumentHooks().NewModelFileDocument;
  if (!make)
    throw EDrawingError("No maker of model file documents is installed (TModelDocumentHooks.NewModelFileDocument)");
  std::unique_ptr<IModelFileDocument> document = make();
  if (!document)
    throw EDrawingError("The installed maker of model file documents made none");
  return document;
}
