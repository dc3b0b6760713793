#pragma once
// Scene files write a button's extra calls as
//   {"target": "Path/To/Object", "component": "TypeName", "operation": "Name"}
// ("component" may be left out: the first component with that operation).
#include <string>

#include "scene/FieldCodec.h"
#include "ui/Button.h"

template <>
struct FieldCodec<ButtonCall> {
    static void read(const nlohmann::json& j, ButtonCall& v, LoadContext& ctx) {
        codec_detail::expect(j.is_object(), ctx, "{\"target\": path, \"component\": type, \"operation\": name}");
        for (const auto& [key, value] : j.items()) {
            if (key == "target") FieldCodec<Ref<SceneObject>>::read(value, v.target, ctx);
            else if (key == "component") FieldCodec<std::string>::read(value, v.component, ctx);
            else if (key == "operation") FieldCodec<std::string>::read(value, v.operation, ctx);
            else ctx.fail("unknown key '" + key + "' in a button call (target, component, operation)");
        }
        if (v.operation.empty()) ctx.fail("a button call needs an \"operation\"");
    }
    static void remap(ButtonCall& v, const CloneMap& map) { FieldCodec<Ref<SceneObject>>::remap(v.target, map); }
};
