#include "assets/ms3d.h"

// Placeholder until the reader lands: every model stays empty.
bool MilkshapeModel::loadModelData(const char*) { return false; }
