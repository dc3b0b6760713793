/*
 * Converts JSON values into typed settings, with the specialisation picked at compile time from
 * the setting's type. Reads check the JSON's shape first and report a mismatch through the load
 * context, whose fail throws, so the conversion after a check can rely on it. References to
 * objects of the same file are resolved later through defer, because the target may not exist yet.
 * Kinds that can hold references also have a remap, which points them into the copy when a
 * template is copied.
 */
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "scene/Assets.h"
#include "scene/LoadContext.h"
#include "scene/Math.h"
#include "scene/Ref.h"
#include "scene/SceneObject.h"

// How one kind of setting is read from a scene file and fixed up when a template is copied.
// Add a specialisation for a new kind of setting.
template <class T, class Enable = void>
struct FieldCodec;

namespace codec_detail {
inline void expect(bool ok, const LoadContext& ctx, const char* what) {
    if (!ok) ctx.fail(std::string("expected ") + what);
}
template <class V>
V readVector(const nlohmann::json& j, const LoadContext& ctx, int n) {
    // The count must match exactly, and this comes before any indexing, since j[i] on a const
    // array does not check its range.
    expect(j.is_array() && static_cast<int>(j.size()) == n, ctx, n == 2 ? "[x, y]" : n == 3 ? "[x, y, z]" : "[x, y, z, w]");
    V v{};
    for (int i = 0; i < n; ++i) {
        expect(j[i].is_number(), ctx, "numbers");
        const double d = j[i].get<double>();
        // Tested after narrowing: 1e39 is finite as a double but infinite as a float, so it is
        // refused.
        expect(std::isfinite(static_cast<float>(d)), ctx, "finite numbers");
        v[i] = static_cast<float>(d);
    }
    return v;
}
}  // namespace codec_detail

template <>
struct FieldCodec<bool> {
    static void read(const nlohmann::json& j, bool& v, LoadContext& ctx) {
        codec_detail::expect(j.is_boolean(), ctx, "true or false");
        v = j.get<bool>();
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    // A number the setting's type cannot hold is refused rather than wrapped or made infinite.
    static void read(const nlohmann::json& j, T& v, LoadContext& ctx) {
        using Limits = std::numeric_limits<T>;
        if constexpr (std::is_integral_v<T>) {
            codec_detail::expect(j.is_number_integer(), ctx, "an integer");
            // The parser stores non-negative integers as unsigned and negative ones as signed, so
            // each is compared in its own type. For uint8_t, 255 passes, 256 fails the unsigned
            // test and -1 fails against the minimum of 0. The sizeof test skips the upper bound
            // for 64-bit types: the maximum of uint64_t cast to int64_t would be -1 and refuse
            // valid values.
            const bool fits = j.is_number_unsigned()
                                  ? j.get<uint64_t>() <= static_cast<uint64_t>(Limits::max())
                                  : (j.get<int64_t>() >= static_cast<int64_t>(Limits::min()) &&
                                     (Limits::is_signed || j.get<int64_t>() >= 0) &&
                                     (sizeof(T) >= sizeof(int64_t) || j.get<int64_t>() <= static_cast<int64_t>(Limits::max())));
            if (!fits) ctx.fail("expected an integer from " + std::to_string(Limits::min()) + " to " + std::to_string(Limits::max()));
        } else {
            codec_detail::expect(j.is_number(), ctx, "a number");
            codec_detail::expect(std::isfinite(static_cast<T>(j.get<double>())), ctx, "a finite number");
        }
        v = j.get<T>();
    }
};

template <>
struct FieldCodec<std::string> {
    static void read(const nlohmann::json& j, std::string& v, LoadContext& ctx) {
        codec_detail::expect(j.is_string(), ctx, "a text");
        v = j.get<std::string>();
    }
};

template <>
struct FieldCodec<Vec2> {
    static void read(const nlohmann::json& j, Vec2& v, LoadContext& ctx) { v = codec_detail::readVector<Vec2>(j, ctx, 2); }
};
template <>
struct FieldCodec<Vec3> {
    static void read(const nlohmann::json& j, Vec3& v, LoadContext& ctx) { v = codec_detail::readVector<Vec3>(j, ctx, 3); }
};
template <>
struct FieldCodec<Vec4> {
    static void read(const nlohmann::json& j, Vec4& v, LoadContext& ctx) { v = codec_detail::readVector<Vec4>(j, ctx, 4); }
};
// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<Quat> {
    static void read(const nlohmann::json& j, Quat& v, LoadContext& ctx) {
        v = math::fromEuler(codec_detail::readVector<Vec3>(j, ctx, 3));
    }
};

// A reference to a scene object or one of its components:
//   "Path/In/File"                     an object of the same file
//   {"template": "templates/x.json"}   a template (for copying)
//   null                               none
template <class T>
struct FieldCodec<Ref<T>> {
    static void read(const nlohmann::json& j, Ref<T>& v, LoadContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        SceneObject* target = nullptr;
        if (j.is_object() && j.contains("template") && j["template"].is_string()) {
            // A template comes from its own file, so it can be assigned at once without waiting
            // for the rest of this one.
            target = &ctx.templateAt(j["template"].get<std::string>());
            assign(target, v, ctx);
            return;
        }
        codec_detail::expect(j.is_string(), ctx, "an object path, {\"template\": path} or null");
        const std::string path = j.get<std::string>();
        // The closure holds the addresses of v and ctx, so both must stay in place until the
        // deferred work runs; path is copied, so j need not last that long.
        ctx.defer([&v, &ctx, path] { assign(&ctx.objectAt(path), v, ctx); });
    }
    static void assign(SceneObject* target, Ref<T>& v, const LoadContext& ctx) {
        if constexpr (std::is_same_v<T, SceneObject>) {
            v = target;
        } else {
            T* c = target->getComponent<T>();
            if (!c) ctx.fail("object '" + target->path() + "' has no component of the wanted kind");
            v = c;
        }
    }
    static void remap(Ref<T>& v, const CloneMap& map) {
        if (T* old = v.get()) {
            // A reference into the copied tree moves to the matching part of the copy, and the
            // cast relies on that part having the original's type. For a target outside the tree
            // find gives null and the reference keeps its target.
            if (Tracked* copy = map.find(old)) v = static_cast<T*>(copy);
        }
    }
};

// An asset under content/ by path: textures, sounds, clips, materials. The asset type provides
// `static std::shared_ptr<A> loadAsset(const std::filesystem::path& file, std::string& error)`.
template <class A>
struct FieldCodec<std::shared_ptr<A>> {
    static void read(const nlohmann::json& j, std::shared_ptr<A>& v, LoadContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        codec_detail::expect(j.is_string(), ctx, "an asset path under content/");
        std::string error;
        v = Assets::get<A>(j.get<std::string>(), error);
        if (!v) ctx.fail(error);
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void read(const nlohmann::json& j, std::vector<T>& v, LoadContext& ctx) {
        codec_detail::expect(j.is_array(), ctx, "a list");
        v.clear();
        // Sized fully before any element is read: deferred references keep the addresses of
        // elements, which growing the list one by one could invalidate.
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) FieldCodec<T>::read(j[i], v[i], ctx);
    }
    static void remap(std::vector<T>& v, const CloneMap& map) {
        // Lists of plain values such as numbers have no element remap, so this compiles to nothing
        // for them; nested lists recurse.
        if constexpr (requires(T& t) { FieldCodec<T>::remap(t, map); }) {
            for (auto& e : v) FieldCodec<T>::remap(e, map);
        }
    }
};
