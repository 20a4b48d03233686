#pragma once
// Helpers shared by the cone builders and the course reader.
#include "physics/geometry.h"

// The cone's rotation axis: the part of toPeak perpendicular to toRim. False
// for a cone that has none - a zero toRim (the axis would divide by zero) or a
// toPeak along toRim (a zero axis, about which no rotation is defined).
bool coneAxis(const Tuple& toPeak, const Tuple& toRim, Tuple& axis);
