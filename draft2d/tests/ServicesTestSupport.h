// The drafting services of tests: the table a test's editor is made with, and a scope
// that gives the current editor other entries for one test.
#pragma once

#include "draft2d/base/EditorContext.h"
#include "draft2d/model/DraftServices.h"

#include <memory>

// A new table without entries, which a case fills through TDraftServicesScope.
inline std::shared_ptr<const TDraftServices> TestDraftServices()
{
  return std::make_shared<const TDraftServices>();
}

// Gives the editor current at its making (or Context) the table Services for the
// scope's lifetime, then puts the editor's own back.
class TDraftServicesScope {
public:
  explicit TDraftServicesScope(TDraftServices Services) : TDraftServicesScope(Editor(), std::move(Services)) {}
  TDraftServicesScope(TEditorContext& Context, TDraftServices Services)
      : FContext(Context), FSaved(Context.SharedServices())
  {
    FContext.SetServices(std::make_shared<const TDraftServices>(std::move(Services)));
  }
  ~TDraftServicesScope() { FContext.SetServices(FSaved); }
  TDraftServicesScope(const TDraftServicesScope&) = delete;
  TDraftServicesScope& operator=(const TDraftServicesScope&) = delete;

private:
  TEditorContext& FContext;
  std::shared_ptr<const TDraftServices> FSaved;
};

// The current editor's table replaced by Services (a case's fakes), for the rest of the
// editor's life.
inline void SetCurrentDraftServices(TDraftServices Services)
{
  ::Editor().SetServices(std::make_shared<const TDraftServices>(std::move(Services)));
}
