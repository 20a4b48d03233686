#pragma once
// MilkshapeModel: a Model filled from a MilkShape 3D file (versions 3 and 4).
// Only the static geometry and the material colours are read; joints and
// animation after the materials are ignored. Loading makes no GL calls.
#include "assets/model.h"

class MilkshapeModel : public Model {
 public:
  MilkshapeModel() = default;
  ~MilkshapeModel() override = default;

  // Reads the whole file and fills the model; false, with the model left
  // empty and the reason on standard error, when it cannot be read or refused.
  bool loadModelData(const char* filename) override;
};
