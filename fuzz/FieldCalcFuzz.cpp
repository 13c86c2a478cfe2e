// Texts typed into numeric fields: whatever they hold, the field calculator answers
// true or false, or raises one of its documented errors; it never crashes.
#include "services/ExprEval.h"
#include "services/FieldCalc.h"
#include "services/NumberText.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const double base : {0.0, 80.0, -12.5}) {
    double value = 0;
    try {
      if (CalcExpression(text, value, base) && !std::isfinite(value))
        std::abort(); // a success is always a finite number
    } catch (const EConvertError&) {
    } catch (const EDivByZero&) {
    }
  }
  return 0;
}
