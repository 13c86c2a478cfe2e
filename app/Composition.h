// The program's start-up in one place: everything the lower layers leave for the
// program to fill is filled here, once, before any document is read or any window
// opens. The drafting elements' services, the estimate lists reader of sheets (on
// the program's price base state), the readers of the furniture records of sheets,
// the hooks of the 3D document windows, the previews of the file dialogs, the reader of
// the layout designer's samples and the dialogs of every 2D command engine the program
// makes. The object lives as long as
// the program's windows; destroying it empties the tables again (tests make one after
// the other).
#pragma once

#include <memory>
#include <string>
#include <vector>

class T2DEditor;
class TCommandEngine;
struct TDraftServices;
class TFastenerSelectorContext;
class TGLControlGroup;
class TPriceBaseContext;

class TProgramComposition {
public:
  // Needs the application object; fills every seam. Only one may live at a time.
  TProgramComposition();
  ~TProgramComposition();
  TProgramComposition(const TProgramComposition&) = delete;
  TProgramComposition& operator=(const TProgramComposition&) = delete;

  // A 2D editor with the program's drafting services; the way the program makes each
  // of its editors.
  std::unique_ptr<T2DEditor> MakeEditor() const;
  // A command engine for Editor with every dialog of the drafting commands, the editor
  // given the furniture's refresh of selected panels when it has none; the way the
  // program makes each of its engines, which its host gives the editor's windows.
  std::unique_ptr<TCommandEngine> MakeCommandEngine(T2DEditor& Editor) const;
  // The program's table of drafting services, which every editor it makes shares.
  const std::shared_ptr<const TDraftServices>& SharedDraftServices() const { return FDraftServices; }

  // The fastener browser's state the whole program shares (the 3D windows' furniture
  // chooser and the main form's frames).
  TFastenerSelectorContext& FastenerContext() { return *FFastContext; }
  // The price base state the estimates of sheets are read with.
  TPriceBaseContext& PriceBase() { return *FPriceBase; }

private:
  std::shared_ptr<const TDraftServices> FDraftServices;
  std::unique_ptr<TPriceBaseContext> FPriceBase;
  std::unique_ptr<TGLControlGroup> FFastGLGroup;
  std::unique_ptr<TFastenerSelectorContext> FFastContext;
};

// The entries of the installed tables that the program requires and finds empty, each
// named as "table.entry"; Engine, when given, is checked for its dialogs and its
// editor for its drafting services and the refresh of selected panels. Empty once the
// composition is complete and the main form is the host.
std::vector<std::string> EmptyProgramSeams(const TCommandEngine* Engine);
