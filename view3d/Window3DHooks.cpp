#include "view3d/Window3DHooks.h"

TWindow3DHooks& Window3DHooks()
{
  static TWindow3DHooks hooks;
  return hooks;
}
