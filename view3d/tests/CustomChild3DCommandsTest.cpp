#include "view3d/tests/CustomChild3DSupport.h"
