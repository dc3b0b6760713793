// Any text as a scene file and as a template file, with the game's real component types and
// content (references to templates, clips, sounds and materials resolve for real).
#include "FuzzSupport.h"
#include "scene/SceneLoader.h"
#include "scene/SceneObject.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzSetUp();
    const std::string text(asText(data, size));
    for (const bool isTemplate : {false, true}) {
        auto job = SceneBuildJob::fromText(text, "fuzz.json", isTemplate);
        job->runToEnd();
        if (!job->failed())
            for (auto& root : job->takeRoots()) (void)cloneTree(*root);
    }
    return 0;
}
