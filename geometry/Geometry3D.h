// The 3D geometry core in one include: records and tolerances, matrices and quaternions,
// the free routines and the polynomial solvers.
#pragma once

#include "geometry/Vector3D.h"
#include "geometry/Matrix3D.h"
#include "geometry/Routines3D.h"
#include "geometry/Polynomial.h"
