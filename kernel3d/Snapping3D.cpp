#include "kernel3d/Designer3D.h"
