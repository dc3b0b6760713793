#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>

#include "scene/Component.h"
#include "scene/FieldCodec.h"

// One record per component type: its name in scene files, a factory, a copier, its settings
// (name to member) and its public operations (name to member function).
class ComponentType {
public:
    struct Field {
        std::string name;
        std::function<void(Component&, const nlohmann::json&, LoadContext&)> read;
        std::function<void(Component&, const CloneMap&)> remap;  // empty unless it holds references
        std::function<double(const Component&)> number;           // empty unless it is a number
        std::function<bool(const Component&)> unset;              // empty unless it is a reference
    };

    std::string name;
    std::type_index typeId = typeid(void);
    size_t size = 0;  // of an object of this type
    std::function<std::unique_ptr<Component>()> create;
    std::function<std::unique_ptr<Component>(const Component&)> clone;
    // Empty unless the type declares `void reuse(const T& original)`: a component kept with its
    // object for a later copy (KeptCopies) is then set again from the template's instead of
    // being destroyed and copied afresh.
    std::function<void(Component&, const Component&)> reuse;
    std::vector<Field> fields;
    bool holdsReferences = false;  // some field has a remap: a copy points it into the copied tree
    uint8_t hooks = kAllHooks;  // ComponentHook bits: the per-frame hooks this type has
    uint32_t index = 0;         // 0, 1, 2 ... in the order of registration: for tables by type
    std::unordered_map<std::string, std::function<void(Component&)>> operations;

    const Field* field(std::string_view n) const;
    bool hasOperation(std::string_view op) const { return operations.count(std::string(op)) > 0; }
    // Runs a public operation by name; false when this type has none of that name.
    bool call(Component& c, std::string_view op) const;

    // The record of a component's dynamic type; throws for an unregistered type.
    static const ComponentType& of(const Component& c);
};

class TypeRegistry {
public:
    static TypeRegistry& instance();

    template <ComponentClass T>
    class Builder {
    public:
        explicit Builder(ComponentType& t) : t_(t) {}
        template <class M, class B>
            requires std::is_base_of_v<B, T>
        Builder& field(const std::string& name, M B::*member) {
            ComponentType::Field f;
            f.name = name;
            f.read = [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
                FieldCodec<M>::read(j, static_cast<T&>(c).*member, ctx);
            };
            if constexpr (requires(M& m, const CloneMap& cm) { FieldCodec<M>::remap(m, cm); }) {
                f.remap = [member](Component& c, const CloneMap& map) {
                    FieldCodec<M>::remap(static_cast<T&>(c).*member, map);
                };
            }
            if constexpr (std::is_arithmetic_v<M> && !std::is_same_v<M, bool>) {
                f.number = [member](const Component& c) { return static_cast<double>(static_cast<const T&>(c).*member); };
            }
            if constexpr (requires(const M& m) { m.get(); m == nullptr; }) {
                f.unset = [member](const Component& c) { return (static_cast<const T&>(c).*member) == nullptr; };
            }
            if (f.remap) t_.holdsReferences = true;
            t_.fields.push_back(std::move(f));
            return *this;
        }
        // Bounds of the numeric setting registered last: a scene file's value outside
        // [lo, hi] does not load. For numbers that size the world or its speed, where a wild
        // value would exhaust memory or never end.
        Builder& range(double lo, double hi) {
            ComponentType::Field& f = t_.fields.back();
            if (!f.number) throw std::logic_error("range() given to the setting '" + f.name + "', which is not a number");
            f.read = [read = f.read, lo, hi](Component& c, const nlohmann::json& j, LoadContext& ctx) {
                read(c, j, ctx);  // a number, or the read has failed
                const double v = j.get<double>();
                if (!(v >= lo && v <= hi))
                    ctx.fail(fmt::format("{} is outside the range this setting allows, {} to {}", v, lo, hi));
            };
            return *this;
        }
        template <class B>
            requires std::is_base_of_v<B, T>
        Builder& op(const std::string& name, void (B::*fn)()) {
            t_.operations[name] = [fn](Component& c) { (static_cast<T&>(c).*fn)(); };
            return *this;
        }
        // An operation that calls `fn` with the component: several operations of one kind, each
        // with what sets it apart (a table's row) bound into its `fn`.
        template <class F>
            requires(!std::is_member_function_pointer_v<F> && std::is_invocable_v<F&, T&>)
        Builder& op(const std::string& name, F fn) {
            t_.operations[name] = [fn](Component& c) mutable { fn(static_cast<T&>(c)); };
            return *this;
        }
        // Takes over the settings and operations of a registered base class.
        template <ComponentClass B>
        Builder& inherits() {
            static_assert(std::is_base_of_v<B, T>);
            const ComponentType& b = TypeRegistry::instance().get<B>();
            for (const auto& f : b.fields) t_.fields.push_back(f);
            t_.holdsReferences = t_.holdsReferences || b.holdsReferences;
            for (const auto& [n, o] : b.operations) t_.operations[n] = o;
            return *this;
        }

    private:
        ComponentType& t_;
    };

    // Registers T under `name` (once; a second call returns the same record's builder).
    template <ComponentClass T>
    Builder<T> add(const std::string& name) {
        auto& slot = byType_[typeid(T)];
        if (!slot) {
            slot = std::make_unique<ComponentType>();
            slot->name = name;
            slot->typeId = typeid(T);
            slot->size = sizeof(T);
            slot->hooks = componentHooks<T>();
            slot->index = static_cast<uint32_t>(byType_.size() - 1);
            if constexpr (!std::is_abstract_v<T>) {
                slot->create = [] { return std::make_unique<T>(); };
                slot->clone = [](const Component& c) -> std::unique_ptr<Component> {
                    return std::make_unique<T>(static_cast<const T&>(c));
                };
                // Declared by T itself: a base's reuse would leave T's own fields as they were.
                if constexpr (requires { requires std::is_same_v<decltype(&T::reuse), void (T::*)(const T&)>; }) {
                    slot->reuse = [](Component& c, const Component& original) {
                        static_cast<T&>(c).reuse(static_cast<const T&>(original));
                    };
                }
            }
            byName_[name] = slot.get();
        } else {
            slot->fields.clear();
            slot->holdsReferences = false;
            slot->operations.clear();
        }
        return Builder<T>(*slot);
    }

    const ComponentType* find(std::string_view name) const;
    const ComponentType* find(std::type_index t) const;
    template <ComponentClass T>
    const ComponentType& get() const {
        const ComponentType* t = find(typeid(T));
        if (!t) throw std::logic_error(std::string("component type not registered: ") + typeid(T).name());
        return *t;
    }

private:
    std::unordered_map<std::type_index, std::unique_ptr<ComponentType>> byType_;
    std::unordered_map<std::string, ComponentType*> byName_;
};
