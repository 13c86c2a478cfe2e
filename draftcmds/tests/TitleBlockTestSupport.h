// What the title-block tests share: texts whose width is known per character and a
// settings object of their own.
#pragma once

#include "draft2d/tests/ElementsTestSupport.h"
#include "services/Utf8.h"
#include "settings/MvrParams.h"

// Each character, Cyrillic included, is half the height wide times the width factor.
class TCharBoxTexts : public TBoxTexts {
public:
  double TextWidth(const TTextPlacement& T) const override
  {
    return 0.5 * T.Height * T.WidthFactor * double(Utf8ToUtf16(T.Text).size());
  }
};

class TTitleBlockTest : public TElementsTest {
protected:
  TTitleBlockTest()
  {
    FContext.Texts = &FChars;
    FSaved = SetMvrParams(&FParams);
  }
  ~TTitleBlockTest() override { SetMvrParams(FSaved); }

  TCharBoxTexts FChars;
  TMvrParams FParams{"", false};
  TMvrParams* FSaved = nullptr;
};
