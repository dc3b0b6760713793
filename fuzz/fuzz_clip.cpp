// Any text as an animation clip file.
#include "FuzzSupport.h"
#include "anim/AnimationClip.h"
#include "scene/ContentFile.h"

#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzSetUp();
    nlohmann::json doc;
    std::string why;
    // Text that parseJson refuses ends here, so fromJson is given parsed documents only; its
    // result and its error text are both dropped.
    if (!ContentFile::parseJson(asText(data, size), doc, why)) return 0;
    std::string error;
    (void)AnimationClip::fromJson(doc, "fuzz", error);
    return 0;
}
