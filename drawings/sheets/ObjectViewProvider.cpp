/*
 * Adapts a single camera view to the drawer interface that the drafting commands call. The
 * provider makes a new drawer for each request, and that drawer keeps one view which drawing,
 * callouts and the buffer all share. Progress from drawing and from the callout check goes through
 * one relay, which turns the command's refusal into a cancel and a false result.
 */
#include "drawings/sheets/ObjectViewProvider.h"

#include "draftcmds/engine/PasteCommands.h"
#include "drawings/sheets/ObjectViews.h"
#include "drawings/drawers/PositionCallouts.h"
#include "kernel3d/List3D.h"

namespace {

// One view as the user's camera shows it; its callouts are decided as a list of one.
class TCameraViewDrawer : public IObjectViewDrawer {
public:
  TCameraViewDrawer() : FView(avCamera) {}

  void SetParams(const TMvrModelViewParams& Params) override { FView.SetParams(Params); }

  bool Draw(TDesigner3D& Designer, TList3D& Objects, TMatrix4& View, TModel3D& /*Model*/) override
  {
    // Reset on each run, so a stop in an earlier run does not fail this one.
    FStopped = false;
    FView.OnProgress = Relay();
    View = FView.Draw(&Designer, Objects);
    return !FView.Cancelled() && !FStopped;
  }

  bool CheckNeededPositions(const TMvrModelViewParams& Params) override
  {
    FStopped = false;
    // Emptied first, so a repeated check does not list the same view twice.
    FPositions.Clear();
    FPositions.Add(FView);
    FPositions.SetParams(Params);
    FPositions.OnProgress = Relay();
    return FPositions.CheckNeededPositions() && !FStopped;
  }

  void AlignAndDrawSPC() override { FView.AlignAndDrawSPC(); }
  TOblBufer& Buffer() override { return FView.DrBufer(); }

private:
  // The command's answer between steps: false stops the work.
  TFormProgressEvent Relay()
  {
    return [this](double, bool& Cancel, const std::string&) {
      if (OnProgress && !OnProgress()) {
        Cancel = true;
        // Kept beside Cancel so that the caller returns false even when the step that was running
        // still reports success.
        FStopped = true;
      }
    };
  }

  TObjViewDrawer FView;
  TDrawerListPositions FPositions;
  bool FStopped = false;
};

class TObjectViewProvider : public IObjectViewProvider {
public:
  std::unique_ptr<IObjectViewDrawer> CreateCameraDrawer() override { return std::make_unique<TCameraViewDrawer>(); }
};

} // namespace

std::shared_ptr<IObjectViewProvider> MakeObjectViewProvider()
{
  return std::make_shared<TObjectViewProvider>();
}
