// Engine core figures: update dispatch, template copy and destroy, scene loading.
#include <string>

#include <benchmark/benchmark.h>

#include "EngineFixture.h"
#include "app/Engine.h"
#include "log/Log.h"
#include "scene/Assets.h"
#include "scene/SceneLoader.h"
#include "scene/TypeRegistry.h"

namespace {

// Times three engine paths apart from each other: a frame over many components, the copying and
// destroying of a template, and the loading of a scene file. Each benchmark registers the two
// component types and builds its own engine. The template and the scene are generated as JSON text
// that names those types, so their object counts are known in advance. Idle's empty update leaves
// only the cost of reaching it.
class Idle : public Component {
public:
    void update() override {}
};

// A part of a track block: a few settings and a reference into its own tree, so a copy has
// something to point back into the copy.
class BlockPart : public Component {
public:
    float speed = 1.0f;
    Vec3 offset{0.0f};
    Ref<SceneObject> block;
};

// The field names given here are the keys the generated JSON uses, so "speed": 2 in a piece ends
// up in BlockPart::speed. A key renamed here must be renamed in the JSON strings below too.
void registerBenchTypes() {
    auto& r = TypeRegistry::instance();
    r.add<Idle>("Idle");
    r.add<BlockPart>("BlockPart").field("speed", &BlockPart::speed).field("offset", &BlockPart::offset).field("block", &BlockPart::block);
}

constexpr int kComponents = 10000;

void BM_UpdateDispatch(benchmark::State& state) {
    registerBenchTypes();
    Engine engine;
    engine.setFixedFrameTime(1.0f / 60.0f);
    for (int i = 0; i < kComponents; ++i) engine.createObject("Idle").addComponent<Idle>();
    engine.tick();  // every start runs here
    for (auto _ : state) engine.tick();
    // Time per component update, the whole frame loop included.
    state.counters["per_update"] =
        benchmark::Counter(kComponents, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateDispatch)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// 1 block + 3 rows of 3 lanes holding 6 pieces, and decorations: 60 objects.
std::string blockTemplate() {
    std::string t = R"({"name": "Block", "components": [{"type": "BlockPart", "block": "Block"}], "children": [)";
    // Counts the objects written so far, beginning with the block itself. The loops bring it to 1
    // + 3 rows + 9 lanes + 45 pieces = 58, so the last loop adds two decorations.
    int made = 1;
    for (int row = 0; row < 3; ++row) {
        if (row) t += ",";
        t += R"({"name": "Row)" + std::to_string(row) + R"(", "position": [0, 0, )" + std::to_string(row * 10) + R"(], "children": [)";
        ++made;
        for (int lane = 0; lane < 3; ++lane) {
            if (lane) t += ",";
            t += R"({"name": "Lane)" + std::to_string(lane) + R"(", "position": [)" + std::to_string(lane - 1) + R"(, 0, 0], "children": [)";
            ++made;
            for (int k = 0; k < 5; ++k) {
                if (k) t += ",";
                t += R"({"name": "Piece)" + std::to_string(k) + R"(", "tag": "coin", "components": [{"type": "BlockPart", "speed": 2, "offset": [0, 1, 0], "block": "Block"}]})";
                ++made;
            }
            t += "]}";
        }
        t += "]}";
    }
    // Fill up to 60 with scenery.
    for (; made < 60; ++made) t += R"(, {"name": "Deco)" + std::to_string(made) + R"(", "components": [{"type": "Idle"}]})";
    t += "]}";
    return t;
}

void BM_CopyAndDestroyBlock(benchmark::State& state) {
    registerBenchTypes();
    Engine engine;
    engine.setFixedFrameTime(1.0f / 60.0f);
    auto job = SceneBuildJob::fromText(blockTemplate(), "block.json", true);
    job->runToEnd();
    // A failed build is reported through the job, so this test has to come before the roots are
    // taken and the first one is dereferenced.
    if (job->failed()) {
        state.SkipWithError(job->error().c_str());
        return;
    }
    auto roots = job->takeRoots();
    const SceneObject& tpl = *roots.front();
    size_t count = 0;
    tpl.transform().object().root()->visit([&](SceneObject&) { ++count; });
    // No return is needed: once the state is marked as skipped, the timed loop below runs no
    // iterations.
    if (count != 60) state.SkipWithError("the block is not 60 objects");
    for (auto _ : state) {
        SceneObject& copy = engine.instantiate(tpl, Vec3(0, 0, 30), Quat(1, 0, 0, 0));
        engine.destroy(copy);
        // The tick is part of the timed work, so whatever instantiate and destroy leave for the
        // next frame is paid for in the same iteration.
        engine.tick();
    }
    state.counters["objects"] = static_cast<double>(count);
}
BENCHMARK(BM_CopyAndDestroyBlock)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LoadScene2000(benchmark::State& state) {
    registerBenchTypes();
    TempDir dir;
    // 200 groups of 10: a root with 9 children, each with a component and settings.
    std::string s = R"({"objects": [)";
    for (int g = 0; g < 200; ++g) {
        if (g) s += ",";
        s += R"({"name": "G)" + std::to_string(g) + R"(", "position": [0, 0, )" + std::to_string(g) + R"(], "components": [{"type": "Idle"}], "children": [)";
        for (int c = 0; c < 9; ++c) {
            if (c) s += ",";
            s += R"({"name": "C)" + std::to_string(c) + R"(", "tag": "coin", "position": [1, 2, 3], "rotation": [0, 90, 0], "components": [{"type": "BlockPart", "speed": 3, "offset": [1, 1, 1], "block": "G)" +
                 std::to_string(g) + R"("}]})";
        }
        s += "]}";
    }
    s += "]}";
    dir.write("scenes/big.json", s);
    // The content folder is process-wide. It points at the temporary folder only while this
    // benchmark runs and is put back at the end.
    const auto saved = Assets::contentDir();
    Assets::setContentDir(dir.path());
    Engine engine;
    std::string error;
    for (auto _ : state) {
        // The same engine loads the scene again and again, so every load after the first also has
        // to deal with the objects of the one before.
        if (!engine.loadSceneNow("big", error)) {
            state.SkipWithError(error.c_str());
            // SkipWithError does not leave the loop by itself. Breaking out, rather than
            // returning, also lets the content folder be restored below.
            break;
        }
    }
    state.counters["objects"] = static_cast<double>(engine.liveObjectCount());
    Assets::setContentDir(saved);
}
BENCHMARK(BM_LoadScene2000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    Log::setQuiet(true);
    benchmark::Initialize(&argc, argv);
    // A mistyped flag ends the program here, before any benchmark has run.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
