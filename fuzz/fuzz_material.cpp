// Any bytes as a material file (its textures resolve in the game's real content).
#include "FuzzSupport.h"
#include "render/Material.h"

#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzSetUp();
    const auto file = fuzzScratch() / "material.json";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    std::string error;
    (void)Material::loadAsset(file, error);
    return 0;
}
