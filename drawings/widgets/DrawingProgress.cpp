/*
 * Puts the common progress form behind the interface drawings report to, forwarding each call to a
 * form that lives exactly as long as the returned object.
 */
#include "drawings/widgets/DrawingProgress.h"

#include "widgets/FormProgress.h"

namespace {

class TDrawingProgress : public IFormProgress {
public:
  TDrawingProgress(const std::string& Text, int Steps) : FForm(Text, Steps) {}
  void OnProgress(double Percent, bool& Cancel, const std::string& Info) override
  {
    // With no handler set, the report is dropped and Cancel keeps its value.
    if (FForm.OnProgress)
      FForm.OnProgress(Percent, Cancel, Info);
  }
  void NextProgress() override { FForm.NextProgress(); }
  bool Cancel() const override { return FForm.Cancel(); }

private:
  TFormProgress FForm;
};

} // namespace

std::unique_ptr<IFormProgress> MakeDrawingProgress(const std::string& Text, int Steps)
{
  return std::make_unique<TDrawingProgress>(Text, Steps);
}
