#pragma once
// MilkshapeModel: a model's geometry read from a MilkShape 3D file (versions
// 3 and 4). Only the static geometry and the material colours are read; joints and
// animation after the materials are ignored. Loading makes no GL calls.
//
// A file is refused whole - the model stays empty - when it is shorter than
// its header or than its counts announce, or when a triangle names a vertex,
// a group a triangle, or a group a material that the file does not hold.
#include <span>
#include <string>

#include "assets/model.h"

class ByteReader;

class MilkshapeModel : public ModelGeometry {
 public:
  MilkshapeModel() = default;
  ~MilkshapeModel() override = default;

  // Reads the file as far as its materials and fills the model; false, with the model left
  // empty and "FILE: reason" once on standard error, when it cannot be read
  // or is refused.
  bool loadModelData(const char* filename);

  // The same without the report: false with `reason` in plain words.
  bool readModelFile(const char* filename, std::string& reason);

  // Fills the empty model from a whole file held in memory; false, with the
  // model left empty and `reason` in plain words, when the bytes are refused.
  bool decodeModelData(std::span<const unsigned char> file, std::string& reason);

 private:
  bool decode(ByteReader& r, std::string& reason);
};
