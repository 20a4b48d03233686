#pragma once
// Helpers shared by the asset reader tests: temporary files and the
// third-party test data folder.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/asset_fixtures.h"

namespace testutil {

// Writes `bytes` to a file of that name in the test's temporary folder.
inline std::string writeTemp(const std::string& name, const fixtures::Bytes& bytes) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "wp_asset_tests";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / name).string();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

inline fixtures::Bytes readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return fixtures::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The third-party data, or empty when this checkout has none beside it.
inline std::string thirdParty(const std::string& sub) {
  const std::filesystem::path dir = std::filesystem::path(WP_THIRD_PARTY) / sub;
  return std::filesystem::is_directory(dir) ? dir.string() : std::string();
}

}  // namespace testutil
