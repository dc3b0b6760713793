// Meshes the content tools make, read from their files: the levels in order, and a clear error
// naming the file for anything a renderer could not draw.
#include <gtest/gtest.h>

#include <string>

#include "EngineFixture.h"
#include "render/MeshFile.h"
#include "scene/Assets.h"

namespace {
class MeshFileTest : public EngineFixture {};

// One triangle with its vertex lists; `extra` adds keys to the level.
std::string level(const std::string& positions, const std::string& indices = "[0, 2, 1]", const std::string& extra = "",
                  const std::string& normals = "[0, 0, -1, 0, 0, -1, 0, 0, -1]") {
    // The three uv pairs are fixed, so positions or normals for another number of vertices make
    // the counts disagree, which the missing-normal case relies on. The text of `extra` lands
    // directly after the index list, so it has to bring its own leading comma.
    return R"({"positions": )" + positions + R"(, "normals": )" + normals + R"(, "uvs": [0, 0, 1, 0, 0, 1], "indices": )" + indices +
           extra + "}";
}
// Corners (0,0,0), (1,0,0) and (0,1,0). In the default index order 0, 2, 1 the edges from the
// first corner are (0,1,0) and (1,0,0), whose cross product is (0,0,-1), the same direction as the
// default normals.
const std::string kTriangle = "[0, 0, 0, 1, 0, 0, 0, 1, 0]";
}  // namespace

TEST_F(MeshFileTest, ReadsEveryLevelFinestFirst) {
    useContentDir(fixturesDir() / "render");
    std::string error;
    auto m = Assets::get<MeshFile>("meshes/wedge.json", error);
    ASSERT_TRUE(m) << error;
    // Ends the test on a wrong count, because the lines below index levels 0 and 1 directly.
    ASSERT_EQ(m->levels().size(), 2u);
    const MeshData& fine = *m->levels()[0].data;
    EXPECT_EQ(fine.vertices.size(), 4u);
    // 12 indices over 4 vertices are four triangles sharing corners; the coarser level is down to
    // one triangle.
    EXPECT_EQ(fine.indices.size(), 12u);
    EXPECT_FLOAT_EQ(fine.radius, 1.0f);
    for (const auto& v : fine.vertices) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-5f) << "normals are made unit";
    EXPECT_FLOAT_EQ(m->levels()[0].outlineError, 0.0f);
    EXPECT_FLOAT_EQ(m->levels()[1].outlineError, 0.005f);
    EXPECT_EQ(m->levels()[1].data->indices.size(), 3u);
}

TEST_F(MeshFileTest, AFaultyFileIsRefusedWithItsReason) {
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    // Reasons are matched as substrings, so only the telling part of a message is pinned. Three
    // vertices allow indices 0 to 2, so 3 and -1 are refused in the same words. In the
    // out-of-order case both levels would pass alone; the fault is 0.1 following 0.5, hence it is
    // reported at levels[1]. For text that is not JSON only the path is looked for, which leaves
    // the parser's wording free to change.
    const Case cases[] = {
        {"not an object", "[]", "expected an object"},
        {"no levels", R"({"levels": []})", "levels: expected a list of one or more levels"},
        {"unknown key", R"({"levels": [)" + level(kTriangle) + R"(], "colour": 1})", "unknown key 'colour'"},
        {"unknown level key", R"({"levels": [)" + level(kTriangle, "[0, 2, 1]", R"(, "tangents": [])") + "]}",
         "levels[0]: unknown key 'tangents'"},
        {"a vertex cut short", R"({"levels": [)" + level("[0, 0, 0, 1, 0, 0, 0, 1]") + "]}", "positions: 8 numbers is not a whole number of 3s"},
        {"a normal missing", R"({"levels": [)" + level(kTriangle, "[0, 2, 1]", "", "[0, 0, -1, 0, 0, -1]") + "]}",
         "3 positions, 2 normals and 3 uvs"},
        {"a normal of nothing", R"({"levels": [)" + level(kTriangle, "[0, 2, 1]", "", "[0, 0, 0, 0, 0, -1, 0, 0, -1]") + "]}",
         "normals: vertex 0 has none"},
        {"a text for a number", R"({"levels": [)" + level(R"([0, 0, 0, 1, 0, 0, 0, "1", 0])") + "]}", "positions: expected numbers"},
        {"an index past the vertices", R"({"levels": [)" + level(kTriangle, "[0, 3, 1]") + "]}", "indices: each must name one of the 3 vertices"},
        {"a negative index", R"({"levels": [)" + level(kTriangle, "[0, -1, 1]") + "]}", "indices: each must name one of the 3 vertices"},
        {"half a triangle", R"({"levels": [)" + level(kTriangle, "[0, 2]") + "]}", "indices: expected a list of whole triangles"},
        {"a negative error", R"({"levels": [)" + level(kTriangle, "[0, 2, 1]", R"(, "outlineError": -1)") + "]}",
         "levels[0]: outlineError: expected a number of 0 or more"},
        {"levels out of order",
         R"({"levels": [)" + level(kTriangle, "[0, 2, 1]", R"(, "outlineError": 0.5)") + ", " +
             level(kTriangle, "[0, 2, 1]", R"(, "outlineError": 0.1)") + "]}",
         "levels[1]: outlineError: a coarser level cannot stray less than the finer one before it"},
        {"not JSON", "{\"levels\": [", "meshes/bad.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.write("meshes/bad.json", c.text);
        useContentDir(dir.path());
        // The cases share one path, so clearing keeps a result held from the previous text from
        // answering for this one.
        Assets::clear();
        std::string error;
        EXPECT_EQ(Assets::get<MeshFile>("meshes/bad.json", error), nullptr);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_NE(error.find("bad.json"), std::string::npos) << "the message names the file: " << error;
    }
}

// A path needs the .json ending with something in front of it: the bare ending, another extension
// and the empty string all count as names.
TEST_F(MeshFileTest, ARendererNamesAFileByItsPathAndAPrimitiveByItsName) {
    const std::pair<const char*, bool> cases[] = {{"meshes/hero_head.json", true}, {"box", false}, {"sphere", false},
                                                  {".json", false}, {"", false}, {"meshes/head.png", false}};
    for (const auto& [name, path] : cases) EXPECT_EQ(MeshFile::isPath(name), path) << name;
}
