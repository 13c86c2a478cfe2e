// A view whose contours are bounded by line types 1 and 2, for the contour
// and hatch commands.
#pragma once

#include "draftcmds/tests/EngineTestSupport.h"
#include "services/DynControlHolders.h"

// A panel whose number fields exist.
class TNumberPanel : public TFakeParams {
public:
  std::shared_ptr<IDynFloat> AddFloat(const std::string& Caption, double Value) override
  {
    auto f = std::make_shared<TDynNumberHolder<IDynFloat>>();
    f->SetHint(Caption);
    f->SetValue(Value);
    return f;
  }
};

class TContourWindowTest : public TEngineTest {
protected:
  void SetUp() override
  {
    TEngineTest::SetUp();
    Window.reset();
    EHost->Params = std::make_shared<TNumberPanel>();
    Window = NewWindow();
    PlainView();
    Idle();
    auto& buf = Editor->Context.Drafting.LineStyleBuffer;
    buf.fill(0);
    buf[0] = 0x06; // line types 1 and 2
  }
  void Rect(double x1, double y1, double x2, double y2)
  {
    AddLine({x1, y1}, {x2, y1});
    AddLine({x2, y1}, {x2, y2});
    AddLine({x2, y2}, {x1, y2});
    AddLine({x1, y2}, {x1, y1});
  }
};
