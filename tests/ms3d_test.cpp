/*
 * Checks the MS3D decoder, mostly on files built in memory. A test takes the sound model from
 * fullModel, edits it, turns it into bytes with makeMs3d and decodes them into a fresh
 * MilkshapeModel. It then checks either the decoded fields or that a refusal gives a reason and
 * leaves the model empty. The last two tests read from disk, through loadModelData, which reports
 * refusals on standard error, and through readModelFile, which hands the reason back.
 */
#include "assets/ms3d.h"

#include <gtest/gtest.h>

#include "tests/asset_test_util.h"

namespace {

using fixtures::Bytes;
using fixtures::Ms3d;

// Two triangles over four vertices; two groups, one with a material and one
// without; two materials; a trailer standing for joints and animation.
Ms3d fullModel() {
  // The refusal table relies on the sizes used here: 4 vertices, 2 triangles and 2 materials. If
  // one of them changes, the indices and messages in that table must change with it.
  Ms3d m;
  // The fourth value of each vertex comes back as its boneID.
  m.vertices = {{0, 0, 0, 3}, {1, 0, 0, -1}, {0, 0, 1, 0}, {1, 2, 3, 7}};
  fixtures::Ms3dTriangle a, b;
  a.v[0] = 0, a.v[1] = 1, a.v[2] = 2;
  a.s[0] = 0.5f, a.s[1] = 0.25f, a.s[2] = 1;
  a.t[0] = 0.25f, a.t[1] = 0, a.t[2] = 1;
  b.v[0] = 3, b.v[1] = 2, b.v[2] = 1;
  b.normal[1][0] = 0.6f, b.normal[1][1] = 0.8f, b.normal[1][2] = 0;
  m.triangles = {a, b};
  // The first group lists triangle 1 twice and out of order, so a decoder that sorted or removed
  // duplicates would be caught. The material byte 0xFF stands for no material.
  m.groups = {{"first", {1, 0, 1}, 1}, {"second", {0}, 0xFF}};
  m.materials.resize(2);
  m.materials[0].texture = "wall.bmp";
  m.materials[1].shininess = 77;
  m.materials[1].emissive[0] = 0.5f;
  m.trailer = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  return m;
}

bool decode(const Bytes& bytes, MilkshapeModel& model, std::string& reason) {
  return model.decodeModelData(bytes, reason);
}

// All four arrays are checked because a bad material index can be found only after vertices and
// triangles have been read, and none of that may stay behind.
void expectEmpty(const MilkshapeModel& m) {
  EXPECT_TRUE(m.vertices.empty());
  EXPECT_TRUE(m.triangles.empty());
  EXPECT_TRUE(m.meshes.empty());
  EXPECT_TRUE(m.materials.empty());
}

TEST(Ms3dDecode, FillsEverySectionAsStored) {
  for (int version : {3, 4}) {
    SCOPED_TRACE(version);
    Ms3d src = fullModel();
    src.version = version;
    MilkshapeModel m;
    std::string reason;
    ASSERT_TRUE(decode(fixtures::makeMs3d(src), m, reason)) << reason;

    ASSERT_EQ(m.vertices.size(), 4u);
    EXPECT_EQ(m.vertices[3].location[0], 1);
    EXPECT_EQ(m.vertices[3].location[1], 2);
    EXPECT_EQ(m.vertices[3].location[2], 3);
    EXPECT_EQ(m.vertices[0].boneID, 3);
    // The -1 shows that the bone byte is read as signed; unsigned it would be 255.
    EXPECT_EQ(m.vertices[1].boneID, -1);

    ASSERT_EQ(m.triangles.size(), 2u);
    const ModelGeometry::Triangle& a = m.triangles[0];
    EXPECT_EQ(a.vertexIndices[0], 0);
    EXPECT_EQ(a.vertexIndices[2], 2);
    EXPECT_EQ(m.triangles[1].vertexIndices[0], 3);
    // s as stored; t stored as 1 - t.
    EXPECT_EQ(a.s[0], 0.5f);
    EXPECT_EQ(a.s[1], 0.25f);
    EXPECT_EQ(a.s[2], 1.0f);
    // The stored values 0.25, 0 and 1 become 0.75, 1 and 0. All of them are exact in binary, so
    // they can be compared without a tolerance.
    EXPECT_EQ(a.t[0], 0.75f);
    EXPECT_EQ(a.t[1], 1.0f);
    EXPECT_EQ(a.t[2], 0.0f);
    EXPECT_EQ(m.triangles[1].vertexNormals[1][0], 0.6f);
    EXPECT_EQ(m.triangles[1].vertexNormals[1][1], 0.8f);

    ASSERT_EQ(m.meshes.size(), 2u);
    EXPECT_EQ(m.meshes[0].triangleIndices, (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(m.meshes[0].materialIndex, 1);
    EXPECT_EQ(m.meshes[1].triangleIndices, (std::vector<int>{0}));
    EXPECT_EQ(m.meshes[1].materialIndex, -1);  // byte 0xFF

    ASSERT_EQ(m.materials.size(), 2u);
    // fullModel sets no colours for this material, so the expected values here and the shininess
    // of 12.5 are the defaults of the fixture's material. Changing those defaults breaks these
    // lines.
    EXPECT_EQ(m.materials[0].ambient[1], 0.2f);
    EXPECT_EQ(m.materials[0].diffuse[2], 0.6f);
    EXPECT_EQ(m.materials[0].specular[0], 0.7f);
    EXPECT_EQ(m.materials[0].emissive[3], 1.0f);
    EXPECT_EQ(m.materials[0].shininess, 12.5f);
    EXPECT_EQ(m.materials[0].textureFilename, "wall.bmp");
    EXPECT_EQ(m.materials[1].textureFilename, "");
    EXPECT_EQ(m.materials[1].shininess, 77.0f);
    EXPECT_EQ(m.materials[1].emissive[0], 0.5f);
    // Decoding stores the texture's file name but leaves the texture number at 0, even for the
    // material that names wall.bmp.
    for (const ModelGeometry::Material& mat : m.materials) EXPECT_EQ(mat.texture, 0u);
  }
}

TEST(Ms3dDecode, OddButSoundFilesLoad) {
  // One row of the table: edit changes a fresh copy of the full model before it is encoded, and
  // check runs only if decoding succeeded. Both are plain function pointers, so their lambdas
  // cannot capture anything.
  struct Case {
    const char* what;
    void (*edit)(Ms3d&);
    void (*check)(const MilkshapeModel&);
  };
  const Case cases[] = {
      {"no groups: loads, draws nothing", [](Ms3d& m) { m.groups.clear(); },
       [](const MilkshapeModel& m) {
         EXPECT_TRUE(m.meshes.empty());
         EXPECT_EQ(m.triangles.size(), 2u);
       }},
      {"every section empty", [](Ms3d& m) { m = Ms3d{}; },
       [](const MilkshapeModel& m) { EXPECT_TRUE(m.vertices.empty()); }},
      {"a texture name filling its 128 bytes is cut there",
       [](Ms3d& m) {
         m.materials[0].texture = std::string(128, 'x');
         // The alpha map name follows the texture name in the file. With no zero byte among the
         // 128, a reader that ran on would add "alpha.bmp" to the texture name.
         m.materials[0].alphaMap = "alpha.bmp";
       },
       [](const MilkshapeModel& m) {
         EXPECT_EQ(m.materials[0].textureFilename, std::string(128, 'x'));
       }},
      {"a negative material index other than -1 means no material too",
       [](Ms3d& m) { m.groups[1].material = 0x80; },
       [](const MilkshapeModel& m) { EXPECT_EQ(m.meshes[1].materialIndex, -128); }},
      {"a group with no triangles", [](Ms3d& m) { m.groups[1].triangles.clear(); },
       [](const MilkshapeModel& m) { EXPECT_TRUE(m.meshes[1].triangleIndices.empty()); }},
      {"no trailer at all", [](Ms3d& m) { m.trailer.clear(); },
       [](const MilkshapeModel& m) { EXPECT_EQ(m.materials.size(), 2u); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Ms3d src = fullModel();
    c.edit(src);
    MilkshapeModel m;
    std::string reason;
    ASSERT_TRUE(decode(fixtures::makeMs3d(src), m, reason)) << reason;
    c.check(m);
  }
}

TEST(Ms3dDecode, WhatFollowsTheMaterialsChangesNothing) {
  Ms3d a = fullModel(), b = fullModel();
  a.trailer.clear();
  // Bytes of 0xFF would read as huge counts if the decoder went on past the materials.
  b.trailer.assign(5000, 0xFF);
  MilkshapeModel ma, mb;
  std::string reason;
  ASSERT_TRUE(decode(fixtures::makeMs3d(a), ma, reason));
  ASSERT_TRUE(decode(fixtures::makeMs3d(b), mb, reason));
  EXPECT_EQ(ma.vertices.size(), mb.vertices.size());
  EXPECT_EQ(ma.meshes[0].triangleIndices, mb.meshes[0].triangleIndices);
  EXPECT_EQ(ma.materials[1].shininess, mb.materials[1].shininess);
}

TEST(Ms3dDecode, RefusedFilesLeaveTheModelEmpty) {
  struct Bad {
    const char* what;
    void (*edit)(Ms3d&);
    const char* reason;
  };
  // Most of the bad indices equal the count, the smallest value that is out of range: with 4
  // vertices the valid ones are 0 to 3, so 4 must be refused. A check that let an index equal the
  // count would pass them.
  const Bad cases[] = {
      {"version 2", [](Ms3d& m) { m.version = 2; }, "unsupported MS3D version 2"},
      {"version 5", [](Ms3d& m) { m.version = 5; }, "unsupported MS3D version 5"},
      {"version -1", [](Ms3d& m) { m.version = -1; }, "unsupported MS3D version -1"},
      {"vertex index out of range", [](Ms3d& m) { m.triangles[1].v[2] = 4; },
       "triangle 1 names vertex 4, but there are only 4 vertices"},
      {"triangle index out of range", [](Ms3d& m) { m.groups[1].triangles = {0, 2}; },
       "group 1 names triangle 2, but there are only 2 triangles"},
      {"material index one past the end", [](Ms3d& m) { m.groups[0].material = 2; },
       "group 0 uses material 2, but there are only 2 materials"},
      {"a material with no materials", [](Ms3d& m) { m.materials.clear(); },
       "group 0 uses material 1, but there are only 0 materials"},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.what);
    Ms3d src = fullModel();
    c.edit(src);
    MilkshapeModel m;
    std::string reason;
    EXPECT_FALSE(decode(fixtures::makeMs3d(src), m, reason));
    // Only part of the message is compared, so the decoder may add detail, such as the versions it
    // does read.
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    expectEmpty(m);
  }
}

TEST(Ms3dDecode, AnyDifferenceInTheIdentifierIsRefused) {
  const Bytes good = fixtures::makeMs3d(fullModel());
  for (int i = 0; i < 10; ++i) {
    Bytes bad = good;
    // Flipping this bit turns the letter M into m, so the comparison with the identifier has to
    // respect case as well.
    bad[i] ^= 0x20;
    MilkshapeModel m;
    std::string reason;
    EXPECT_FALSE(decode(bad, m, reason)) << "byte " << i;
    EXPECT_NE(reason.find("not an MS3D file"), std::string::npos) << reason;
    expectEmpty(m);
  }
}

// Every cut of the file short of the end of its material section is refused
// without reading past the cut (the sanitizer build would notice); the cut
// at that end and everything longer loads.
TEST(Ms3dDecode, EveryTruncationBeforeTheEndOfTheMaterialsIsRefused) {
  Ms3d src = fullModel();
  // Without a trailer the file ends with its materials, so each shorter length cuts into something
  // the decoder needs. Length 0 covers an empty file.
  src.trailer.clear();
  const Bytes whole = fixtures::makeMs3d(src);
  for (size_t n = 0; n < whole.size(); ++n) {
    // A fresh copy of exactly n bytes, so any read past it is a heap overflow.
    std::vector<unsigned char> cut(whole.begin(), whole.begin() + n);
    MilkshapeModel m;
    std::string reason;
    // ASSERT stops at the first length that goes wrong, where EXPECT would repeat the failure for
    // many of the lengths after it.
    ASSERT_FALSE(m.decodeModelData(cut, reason)) << n << " bytes";
    ASSERT_FALSE(reason.empty());
    expectEmpty(m);
  }
  MilkshapeModel m;
  std::string reason;
  EXPECT_TRUE(decode(whole, m, reason)) << reason;
}

TEST(Ms3dDecode, CountsLargerThanTheFileAreRefused) {
  // The vertex count starts at byte 14, after the 10 bytes of the identifier and the 4 of the
  // version. Two bytes of 0xFF make the largest count the field can hold.
  Bytes f = fixtures::makeMs3d(fixtures::oneTriangleModel());
  f[14] = 0xFF;  // vertex count 65535
  f[15] = 0xFF;
  MilkshapeModel m;
  std::string reason;
  EXPECT_FALSE(decode(f, m, reason));
  EXPECT_NE(reason.find("cut short in the vertex section (65535 vertices announced"), std::string::npos)
      << reason;
}

TEST(MilkshapeModelFile, LoadsAFileAndReportsARefusalOnce) {
  const std::string good = testutil::writeTemp("good.ms3d", fixtures::makeMs3d(fullModel()));
  MilkshapeModel m;
  // Each capture must be ended by GetCapturedStderr before the next one starts, as only one can be
  // active at a time.
  testing::internal::CaptureStderr();
  EXPECT_TRUE(m.loadModelData(good.c_str()));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(m.triangles.size(), 2u);

  Ms3d v5 = fullModel();
  v5.version = 5;
  const std::string bad = testutil::writeTemp("v5.ms3d", fixtures::makeMs3d(v5));
  MilkshapeModel refused;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(refused.loadModelData(bad.c_str()));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            bad + ": unsupported MS3D version 5 (3 and 4 are read)\n");
  expectEmpty(refused);

  MilkshapeModel missing;
  testing::internal::CaptureStderr();
  // The record of reported files outlives a single model. If another test in the same process
  // tried this name first, the message would already have been given and the capture here would be
  // empty.
  EXPECT_FALSE(missing.loadModelData("no-such-model.ms3d"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "no-such-model.ms3d: cannot open (No such file or directory)\n");
  expectEmpty(missing);

  // The scenery loads one file for several models: said once in all.
  MilkshapeModel again;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(again.loadModelData("no-such-model.ms3d"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(Ms3dThirdParty, RealModels) {
  const std::string dir = testutil::thirdParty("ms3d");
  if (dir.empty()) GTEST_SKIP() << "no third-party test data beside this checkout";
  std::string reason;
  MilkshapeModel jeep;
  ASSERT_TRUE(jeep.readModelFile((dir + "/assimp/jeep1.ms3d").c_str(), reason)) << reason;
  ASSERT_EQ(jeep.materials.size(), 1u);
  // The name is kept just as the file stores it, with its single backslash and leading dot.
  EXPECT_EQ(jeep.materials[0].textureFilename, ".\\jeep1.jpg");
  ASSERT_EQ(jeep.meshes.size(), 7u);
  EXPECT_EQ(jeep.meshes[0].triangleIndices.size(), 192u);
  EXPECT_EQ(jeep.meshes[6].triangleIndices.size(), 1192u);

  MilkshapeModel spheres;
  ASSERT_TRUE(spheres.readModelFile((dir + "/assimp/twospheres_withmats.ms3d").c_str(), reason));
  ASSERT_EQ(spheres.meshes.size(), 2u);
  EXPECT_EQ(spheres.meshes[0].materialIndex, 1);  // groups use them in reverse order
  EXPECT_EQ(spheres.meshes[1].materialIndex, 0);

  MilkshapeModel wuson;
  ASSERT_TRUE(wuson.readModelFile((dir + "/assimp/Wuson.ms3d").c_str(), reason));
  ASSERT_EQ(wuson.meshes.size(), 1u);
  EXPECT_EQ(wuson.meshes[0].materialIndex, -1);
  // Coordinates may go beyond 0 to 1 where a texture repeats, hence the wide range. Values read
  // from a wrong offset would probably fall far outside it.
  for (const ModelGeometry::Triangle& t : wuson.triangles) {
    for (float tc : t.t) ASSERT_TRUE(tc >= -1 && tc <= 2) << "t flipped to 1 - t";
  }
}

}  // namespace
