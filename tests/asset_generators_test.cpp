// wraithputt-assetgen writes every texture, model and sound of the game. The
// files are checked here with parsers of the test's own (so a fault shared by
// the writer and the game's reader still shows), for the properties the game
// and the eye rely on, and then read with the game's readers too.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "assets/bitmap.h"
#include "assets/ms3d.h"
#if WP_HAVE_WAV_DECODE
#include "platform/wav_load.h"
#endif

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

const char* const kAllFiles[] = {"texture1.bmp",      "sky.bmp",           "brick.bmp",
                                 "rock.bmp",          "groundtile.bmp",    "skulltest.ms3d",
                                 "goblin.ms3d",       "stones.ms3d",       "paddle.ms3d",
                                 "ghostbig.ms3d",     "whip.wav",          "quack.wav",
                                 "ooh.wav",           "wraithputt-16.png", "wraithputt-32.png",
                                 "wraithputt-48.png", "wraithputt-64.png", "wraithputt-128.png",
                                 "wraithputt-256.png"};

Bytes readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int runGenerator(const std::string& dir) {
  const std::string cmd = std::string("'") + WP_ASSETGEN + "' '" + dir + "' 2>" + dir + ".err";
  return std::system(cmd.c_str());
}

// Little-endian reads at an offset; a read past the end fails the test
// instead of reading past the buffer.
struct Reader {
  const Bytes& b;
  size_t at = 0;
  bool ok = true;
  bool has(size_t n) {
    if (at + n > b.size()) ok = false;
    return ok;
  }
  uint32_t u(int n) {
    if (!has(n)) return 0;
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v |= uint32_t(b[at + i]) << (8 * i);
    at += n;
    return v;
  }
  float f() {
    uint32_t v = u(4);
    float out;
    std::memcpy(&out, &v, 4);
    return out;
  }
  void skip(size_t n) {
    if (has(n)) at += n;
  }
};

// Generates into two fresh folders once for the whole suite.
class AssetGenerator : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = fs::temp_directory_path() / ("wp_assetgen_test_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    for (const char* run : {"a", "b"}) {
      fs::create_directories(root_ / run);
      status_[run] = runGenerator((root_ / run).string());
    }
  }
  static void TearDownTestSuite() { fs::remove_all(root_); }
  static Bytes file(const std::string& name) { return readAll(root_ / "a" / name); }

  static fs::path root_;
  static std::map<std::string, int> status_;
};
fs::path AssetGenerator::root_;
std::map<std::string, int> AssetGenerator::status_;

TEST_F(AssetGenerator, WritesEveryFileTheSameOnEveryRun) {
  ASSERT_EQ(status_["a"], 0);
  ASSERT_EQ(status_["b"], 0);
  EXPECT_EQ(readAll(root_ / "a.err").size(), 0u) << "the generator wrote diagnostics";
  for (const char* name : kAllFiles) {
    SCOPED_TRACE(name);
    Bytes a = readAll(root_ / "a" / name), b = readAll(root_ / "b" / name);
    EXPECT_GT(a.size(), 44u);
    EXPECT_TRUE(a == b) << "two runs gave different bytes";
  }
}

TEST(AssetGeneratorFailure, NamesTheFileItCannotWrite) {
  const fs::path missing = fs::temp_directory_path() / "wp_assetgen_no_such_dir" / "deeper";
  const fs::path err =
      fs::temp_directory_path() / ("wp_assetgen_err_" + std::to_string(::getpid()));
  const std::string cmd =
      std::string("'") + WP_ASSETGEN + "' '" + missing.string() + "' 2>'" + err.string() + "'";
  EXPECT_NE(std::system(cmd.c_str()), 0);
  Bytes text = readAll(err);
  fs::remove(err);
  std::string s(text.begin(), text.end());
  EXPECT_NE(s.find("brick.bmp: cannot write"), std::string::npos) << s;
}

// ---- Bitmaps ----------------------------------------------------------------

struct Bitmap {
  int width = 0, height = 0;
  std::vector<double> rgb;  // rows bottom first, as stored, padding removed
  double at(int x, int y, int c) const { return rgb[(size_t(y) * width + x) * 3 + c]; }
};

// Mean absolute difference between columns x0 and x1 (or rows, when `rows`).
double lineDifference(const Bitmap& bm, int a, int b, bool rows) {
  double sum = 0;
  int n = rows ? bm.width : bm.height;
  for (int i = 0; i < n; ++i)
    for (int c = 0; c < 3; ++c)
      sum += rows ? std::fabs(bm.at(i, a, c) - bm.at(i, b, c))
                  : std::fabs(bm.at(a, i, c) - bm.at(b, i, c));
  return sum / (3.0 * n);
}

struct TextureCase {
  const char* name;
  double minMean, maxMean;  // mean brightness, 0..255
  double minSpread;         // standard deviation of brightness
};

TEST_F(AssetGenerator, TexturesAre24BitPowerOfTwoBitmapsThatTileAndAreNotFlat) {
  // The game multiplies textures by lit colours of 0.2 to 1 under fog, so all
  // but the sky must be reasonably bright; the sky is a dark night.
  const TextureCase cases[] = {{"texture1.bmp", 140, 230, 10},
                               {"sky.bmp", 10, 80, 4},
                               {"brick.bmp", 90, 200, 12},
                               {"rock.bmp", 110, 220, 12},
                               {"groundtile.bmp", 100, 210, 10}};
  for (const TextureCase& tc : cases) {
    SCOPED_TRACE(tc.name);
    Bytes b = file(tc.name);
    Reader r{b};
    ASSERT_EQ(r.u(2), 0x4D42u);
    EXPECT_EQ(r.u(4), b.size());  // bfSize
    r.skip(4);
    uint32_t offBits = r.u(4);
    EXPECT_EQ(r.u(4), 40u);  // BITMAPINFOHEADER
    int32_t w = int32_t(r.u(4)), h = int32_t(r.u(4));
    EXPECT_EQ(r.u(2), 1u);
    EXPECT_EQ(r.u(2), 24u);
    EXPECT_EQ(r.u(4), 0u);  // uncompressed
    uint32_t sizeImage = r.u(4);
    ASSERT_TRUE(r.ok);
    ASSERT_GT(w, 0);
    ASSERT_GT(h, 0);  // bottom row first
    EXPECT_EQ(w & (w - 1), 0) << "width " << w;
    EXPECT_EQ(h & (h - 1), 0) << "height " << h;
    const size_t rowBytes = (3 * size_t(w) + 3) & ~size_t(3);
    EXPECT_EQ(sizeImage, rowBytes * h);
    ASSERT_EQ(offBits, 54u);
    ASSERT_EQ(b.size(), offBits + rowBytes * h);

    Bitmap bm{w, h, {}};
    double sum = 0, sum2 = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const unsigned char* p = &b[offBits + y * rowBytes + x * 3];
        bm.rgb.insert(bm.rgb.end(), {double(p[2]), double(p[1]), double(p[0])});
        double lum = (p[0] + p[1] + p[2]) / 3.0;
        sum += lum;
        sum2 += lum * lum;
      }
    }
    const double n = double(w) * h, mean = sum / n, spread = std::sqrt(sum2 / n - mean * mean);
    EXPECT_GE(mean, tc.minMean);
    EXPECT_LE(mean, tc.maxMean);
    EXPECT_GE(spread, tc.minSpread) << "too flat";

    // Seamless: stepping across the edge, from the last column to the first,
    // changes the picture no more than a step between neighbours inside it.
    for (bool rows : {false, true}) {
      SCOPED_TRACE(rows ? "rows" : "columns");
      const int lines = rows ? h : w;
      double inside = 0;
      for (int i = 0; i + 1 < lines; ++i) inside += lineDifference(bm, i, i + 1, rows);
      inside /= lines - 1;
      EXPECT_LE(lineDifference(bm, lines - 1, 0, rows), 2.0 * inside + 0.5);
    }

    // The game's reader takes it, and hands the same pixels over in RGB order.
    BitmapImage image;
    std::string reason;
    ASSERT_TRUE(decodeBitmap(b, image, reason)) << reason;
    ASSERT_EQ(image.width, w);
    ASSERT_EQ(image.height, h);
    ASSERT_EQ(image.pixels.size(), rowBytes * h);
    for (int y : {0, h / 2, h - 1})
      for (int x : {0, w / 3, w - 1})
        for (int c = 0; c < 3; ++c)
          EXPECT_EQ(image.pixels[y * rowBytes + x * 3 + c], bm.at(x, y, c));
  }
}

// ---- Models ------------------------------------------------------------------

struct Model3 {
  struct Tri {
    uint16_t v[3];
    float n[3][3];
    float t[3];
    uint8_t group;
  };
  struct Group {
    std::string name;
    std::vector<uint16_t> tris;
    int material;
  };
  std::vector<std::array<float, 3>> vertices;
  std::vector<Tri> tris;
  std::vector<Group> groups;
  std::vector<std::array<float, 4>> emissive;
};

// Parses every section; false with the reason when the sizes do not add up
// to the file exactly (the animation trailer included).
bool parseMs3d(const Bytes& b, Model3& m, std::string& why) {
  Reader r{b};
  if (b.size() < 14 || std::memcmp(b.data(), "MS3D000000", 10) != 0)
    return why = "identifier", false;
  r.at = 10;
  if (r.u(4) != 4) return why = "version", false;
  m.vertices.resize(r.u(2));
  for (auto& v : m.vertices) {
    r.skip(1);
    for (float& c : v) c = r.f();
    r.skip(2);
  }
  m.tris.resize(r.u(2));
  for (auto& t : m.tris) {
    r.skip(2);
    for (auto& i : t.v) i = uint16_t(r.u(2));
    for (auto& n : t.n)
      for (float& c : n) c = r.f();
    r.skip(12);
    for (float& c : t.t) c = r.f();
    r.skip(1);
    t.group = uint8_t(r.u(1));
  }
  m.groups.resize(r.u(2));
  for (auto& g : m.groups) {
    r.skip(1);
    if (r.has(32))
      g.name.assign(reinterpret_cast<const char*>(&b[r.at]),
                    strnlen(reinterpret_cast<const char*>(&b[r.at]), 32));
    r.skip(32);
    g.tris.resize(r.u(2));
    for (auto& i : g.tris) i = uint16_t(r.u(2));
    g.material = int8_t(r.u(1));
  }
  m.emissive.resize(r.u(2));
  for (auto& e : m.emissive) {
    r.skip(32 + 48);
    for (float& c : e) c = r.f();
    r.skip(361 - 96);
  }
  r.skip(12);  // frames per second, current time, frame count
  const uint32_t joints = r.u(2);
  if (!r.ok) return why = "cut short", false;
  if (joints != 0) return why = "joints", false;
  if (r.at != b.size()) return why = std::to_string(b.size() - r.at) + " bytes left over", false;
  return true;
}

struct Box {
  double lo[3] = {1e30, 1e30, 1e30}, hi[3] = {-1e30, -1e30, -1e30};
  void add(const std::array<float, 3>& p) {
    for (int i = 0; i < 3; ++i) lo[i] = std::fmin(lo[i], p[i]), hi[i] = std::fmax(hi[i], p[i]);
  }
  double size(int i) const { return hi[i] - lo[i]; }
};

Box groupBox(const Model3& m, const std::string& group) {
  Box box;
  for (const auto& g : m.groups)
    if (g.name == group)
      for (uint16_t t : g.tris)
        for (uint16_t v : m.tris[t].v) box.add(m.vertices[v]);
  return box;
}

struct ModelCase {
  const char* name;
  double minHeight, maxHeight;  // y extent
  double minWidth, maxWidth;    // the larger of the x and z extents
  double minY, maxY;            // where the bottom lies
  size_t maxTriangles;          // what its size on screen is worth
};

TEST_F(AssetGenerator, ModelsAreWellFormedClosedAndSizedForTheirPlaces) {
  const ModelCase cases[] = {
      {"skulltest.ms3d", 0.4, 0.6, 0.3, 0.6, -0.35, 0.0, 1500},  // hovers around the ball
      {"goblin.ms3d", 6.5, 7.0, 2.0, 7.0, -5.0, -5.0, 1500},     // feet on the lower ground
      {"stones.ms3d", 0.8, 2.5, 2.0, 5.0, 0.0, 0.0, 1000},       // a heap on the ground
      {"paddle.ms3d", 2.8, 3.3, 0.4, 0.8, -0.26, -0.24, 600},    // sole under the ball's centre
      {"ghostbig.ms3d", 2.0, 3.0, 1.0, 3.0, 0.0, 0.3, 1500},     // hem just above its anchor
  };
  for (const ModelCase& mc : cases) {
    SCOPED_TRACE(mc.name);
    Bytes b = file(mc.name);
    Model3 m;
    std::string why;
    ASSERT_TRUE(parseMs3d(b, m, why)) << why;
    EXPECT_GE(m.tris.size(), 200u);
    EXPECT_LE(m.tris.size(), mc.maxTriangles) << "every frame sends them all";
    ASSERT_FALSE(m.groups.empty());
    ASSERT_FALSE(m.emissive.empty());

    // Every triangle in range, non-degenerate, listed by exactly its own group.
    std::vector<int> listed(m.tris.size(), 0);
    for (size_t g = 0; g < m.groups.size(); ++g) {
      EXPECT_GE(m.groups[g].material, 0);
      EXPECT_LT(m.groups[g].material, int(m.emissive.size()));
      for (uint16_t t : m.groups[g].tris) {
        ASSERT_LT(t, m.tris.size());
        EXPECT_EQ(m.tris[t].group, g);
        ++listed[t];
      }
    }
    for (int n : listed) ASSERT_EQ(n, 1);

    // Outward winding, smooth unit normals that agree with it, and a closed
    // surface: nearly every edge (vertices taken by position) is met once in
    // each direction.
    size_t disagree = 0;
    double volume = 0;
    std::map<std::pair<std::array<float, 3>, std::array<float, 3>>, int> edges;
    Box box;
    for (const auto& t : m.tris) {
      for (uint16_t v : t.v) ASSERT_LT(v, m.vertices.size());
      ASSERT_TRUE(t.v[0] != t.v[1] && t.v[1] != t.v[2] && t.v[0] != t.v[2]);
      const auto &p = m.vertices[t.v[0]], &q = m.vertices[t.v[1]], &s = m.vertices[t.v[2]];
      double u[3], w[3], fn[3];
      for (int i = 0; i < 3; ++i) u[i] = q[i] - p[i], w[i] = s[i] - p[i];
      fn[0] = u[1] * w[2] - u[2] * w[1], fn[1] = u[2] * w[0] - u[0] * w[2],
      fn[2] = u[0] * w[1] - u[1] * w[0];
      volume += (p[0] * fn[0] + p[1] * fn[1] + p[2] * fn[2]) / 6;
      for (int c = 0; c < 3; ++c) {
        const float* n = t.n[c];
        ASSERT_NEAR(std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]), 1.0, 1e-3);
        if (n[0] * fn[0] + n[1] * fn[1] + n[2] * fn[2] < 0) ++disagree;
        ++edges[{m.vertices[t.v[c]], m.vertices[t.v[(c + 1) % 3]]}];
        box.add(m.vertices[t.v[c]]);
      }
    }
    EXPECT_GT(volume, 0) << "wound inside out";
    EXPECT_LT(disagree, m.tris.size() * 3 / 100) << "normals against the winding";
    size_t unpaired = 0;
    for (const auto& [e, n] : edges)
      if (n != 1 || edges.count({e.second, e.first}) == 0 || edges.at({e.second, e.first}) != 1)
        ++unpaired;
    EXPECT_LT(unpaired, edges.size() / 100 + 1) << "holes or flipped faces";

    EXPECT_GE(box.size(1), mc.minHeight);
    EXPECT_LE(box.size(1), mc.maxHeight);
    EXPECT_GE(std::fmax(box.size(0), box.size(2)), mc.minWidth);
    EXPECT_LE(std::fmax(box.size(0), box.size(2)), mc.maxWidth);
    EXPECT_GE(box.lo[1], mc.minY - 1e-4);
    EXPECT_LE(box.lo[1], mc.maxY + 1e-4);

    // The game's reader takes the file whole, t turned the right way up.
    MilkshapeModel model;
    std::string reason;
    ASSERT_TRUE(model.decodeModelData(b, reason)) << reason;
    EXPECT_EQ(model.vertices.size(), m.vertices.size());
    ASSERT_EQ(model.triangles.size(), m.tris.size());
    EXPECT_EQ(model.meshes.size(), m.groups.size());
    EXPECT_EQ(model.materials.size(), m.emissive.size());
    EXPECT_FLOAT_EQ(model.triangles[0].t[0], 1.0f - m.tris[0].t[0]);
  }
}

TEST_F(AssetGenerator, GoblinFacesModelMinusXWithGlowingEyes) {
  // Turned by yaw -90 in the game, model -x becomes world -z: toward the
  // terrace and the player. The long nose makes the front the far side in x.
  Model3 m;
  std::string why;
  ASSERT_TRUE(parseMs3d(file("goblin.ms3d"), m, why)) << why;
  Box all = groupBox(m, "body"), eyes = groupBox(m, "eyes");
  EXPECT_GT(-all.lo[0], 2 * all.hi[0]);
  ASSERT_LT(eyes.lo[0], eyes.hi[0]) << "no eyes group";
  EXPECT_LT(eyes.hi[0], 0);
  EXPECT_GT(eyes.lo[1], all.lo[1] + 0.75 * all.size(1)) << "eyes not in the head";
  EXPECT_LT(std::fabs(eyes.lo[2] + eyes.hi[2]), 0.05) << "eyes not symmetric";
  for (const auto& g : m.groups) {
    const auto& e = m.emissive[g.material];
    if (g.name == "eyes")
      EXPECT_GT(e[0], 0.5f);
    else
      EXPECT_EQ(e[0] + e[1] + e[2], 0.0f) << "only the eyes glow";
  }
}

TEST_F(AssetGenerator, PutterHeadLiesBehindTheBallAcrossTheShot) {
  // At aim 0 the shot goes along world +x, model -z, and the ball's centre is
  // at model (0, 0, -0.25): the head lies across the shot, behind the ball,
  // and no part of the putter cuts into the ball.
  Model3 m;
  std::string why;
  ASSERT_TRUE(parseMs3d(file("paddle.ms3d"), m, why)) << why;
  Box head = groupBox(m, "head"), grip = groupBox(m, "grip");
  EXPECT_NEAR(head.size(0), 0.6, 0.1);
  EXPECT_GT(head.size(0), 2 * head.size(2));
  EXPECT_NEAR(head.lo[1], -0.25, 0.01);
  EXPECT_GT(head.lo[2], 0.0);
  EXPECT_LT(head.lo[2], 0.1);
  EXPECT_GT(grip.hi[1], 2.5);
  for (const auto& v : m.vertices) {
    double d = std::sqrt(v[0] * v[0] + v[1] * v[1] + (v[2] + 0.25) * (v[2] + 0.25));
    ASSERT_GT(d, 0.25) << "inside the ball";
  }
}

// ---- Sounds ------------------------------------------------------------------

struct SoundCase {
  const char* name;
  double minSeconds, maxSeconds;
};

TEST_F(AssetGenerator, SoundsAreShortMono16BitWavesWithoutClicks) {
  const SoundCase cases[] = {
      {"whip.wav", 0.15, 0.35}, {"quack.wav", 0.1, 0.3}, {"ooh.wav", 0.5, 1.0}};
  for (const SoundCase& sc : cases) {
    SCOPED_TRACE(sc.name);
    Bytes b = file(sc.name);
    ASSERT_GE(b.size(), 44u);
    Reader r{b};
    ASSERT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    r.at = 4;
    EXPECT_EQ(r.u(4), b.size() - 8);
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    r.at = 16;
    EXPECT_EQ(r.u(4), 16u);
    EXPECT_EQ(r.u(2), 1u);  // PCM
    EXPECT_EQ(r.u(2), 1u);  // mono
    const uint32_t rate = r.u(4);
    EXPECT_GE(rate, 8000u);
    EXPECT_LE(rate, 48000u);
    EXPECT_EQ(r.u(4), rate * 2);
    EXPECT_EQ(r.u(2), 2u);
    EXPECT_EQ(r.u(2), 16u);
    EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
    r.at = 40;
    const uint32_t dataBytes = r.u(4);
    ASSERT_EQ(dataBytes, b.size() - 44);
    ASSERT_EQ(dataBytes % 2, 0u);

    std::vector<int> s(dataBytes / 2);
    for (int& v : s) v = int16_t(r.u(2));
    const double seconds = double(s.size()) / rate;
    EXPECT_GE(seconds, sc.minSeconds);
    EXPECT_LE(seconds, sc.maxSeconds);
    int peak = 0;
    for (int v : s) peak = std::max(peak, std::abs(v));
    EXPECT_GT(peak, 32767 / 4) << "too quiet";
    EXPECT_LT(peak, 32767) << "clipped";
    // No click: silence at both ends, and only a gentle start and stop.
    EXPECT_EQ(s.front(), 0);
    EXPECT_EQ(s.back(), 0);
    for (size_t i = 0; i < 16; ++i) {
      EXPECT_LT(std::abs(s[i]), 32767 / 50) << "sample " << i;
      EXPECT_LT(std::abs(s[s.size() - 1 - i]), 32767 / 50) << "sample -" << i;
    }

#if WP_HAVE_WAV_DECODE
    platform::WavSamples wav;
    std::string error;
    ASSERT_TRUE(platform::decodeWav(b, wav, error)) << error;
    EXPECT_EQ(wav.format, AUDIO_S16LSB);
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.rate, int(rate));
    EXPECT_EQ(wav.bytes.size(), dataBytes);
#endif
  }
}

}  // namespace
