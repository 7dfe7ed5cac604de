// Designer data binding: each component (and each data asset type) lists its fields once by
// their code names; the loader compiles JSON into setters, validating types, ranges and
// references at load time, and the state dump reads fields back out.
//
//   class EnemySC : public Component {
//   public:
//       float _Speed = 3;
//       Ref<GameObject> _Target;
//       static void reflect(Fields<EnemySC>& f) { f.add("_Speed", &EnemySC::_Speed).add("_Target",
//       &EnemySC::_Target); }
//   };
//   SNAP_COMPONENT(EnemySC)   // in EnemySC.cpp
//
// Field kinds: int, float, bool, std::string, Vec2, Vec3, Color, Quat (Euler degrees in data),
// enums (by name or number, see SNAP_ENUM), std::vector of any kind, Ref<GameObject> and
// Ref<SomeComponent> ({"ref": "Body/Head"}: a path inside the same tree), TemplateRef
// ("templates/Enemy.json"), and shared assets std::shared_ptr<T> for types with an asset loader.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/base/Handle.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace snap {

using Json = nlohmann::json;

class Component;
class GameObject;
class Content;
class Template;

// Broken designer data: names the file, the JSON path and what was expected.
class DataError : public std::runtime_error {
  public:
    DataError(std::string file, std::string jsonPath, const std::string& expected)
        : std::runtime_error(file + ": " + (jsonPath.empty() ? "/" : jsonPath) + ": " + expected),
          file_(std::move(file)),
          jsonPath_(std::move(jsonPath)) {}
    const std::string& file() const { return file_; }
    const std::string& jsonPath() const { return jsonPath_; }

  private:
    std::string file_;
    std::string jsonPath_;
};

// While compiling a file: where we are, for messages, and how to resolve paths.
struct LoadContext {
    std::string file;
    std::string jsonPath;
    Content* content = nullptr;
    // Resolves an object path inside the tree being compiled to a node index; -1 if absent.
    std::function<int(const std::string&)> findNode;
    // Registered component type names present on a node (for Ref<Component> checks).
    std::function<std::vector<std::string>(int)> nodeComponents;

    [[noreturn]] void fail(const std::string& expected) const { throw DataError(file, jsonPath, expected); }
    // Scoped descent into a child key or index for messages.
    struct Scope {
        LoadContext& ctx;
        size_t oldSize;
        Scope(LoadContext& c, const std::string& key) : ctx(c), oldSize(c.jsonPath.size()) {
            c.jsonPath += "/" + key;
        }
        ~Scope() { ctx.jsonPath.resize(oldSize); }
    };
};

// While instantiating: the objects created for each node of the tree.
struct InstantiateContext {
    const std::vector<GameObject*>* objects = nullptr;
    int nodeBase = 0;  // offset of a nested template's nodes
    GameObject* node(int index) const {
        return index < 0 ? nullptr : (*objects)[static_cast<size_t>(index + nodeBase)];
    }
};

// A reference to another template. Loading the file that names it checks that the file is
// there; it is compiled on first use (get()), once, and shared through the content cache. A
// broken file is reported then and get() answers null.
struct TemplateRef {
    mutable std::shared_ptr<const Template> tpl;  // filled on first use
    std::string path;
    explicit operator bool() const { return !path.empty(); }
    const Template* get() const;
};

// Names of an enum's values for designer data: specialise with SNAP_ENUM.
template <class E>
struct EnumNames;

#define SNAP_ENUM(E, ...)                                                          \
    template <>                                                                    \
    struct snap::EnumNames<E> {                                                    \
        static const std::vector<std::pair<std::string, E>>& list() {              \
            static const std::vector<std::pair<std::string, E>> l = {__VA_ARGS__}; \
            return l;                                                              \
        }                                                                          \
    };

std::string jsonTypeName(const Json& j);
Json objectPathJson(const GameObject* o);  // "Level/Stop1/Enemy", or null
std::shared_ptr<void> loadAssetErased(Content& content, const std::type_info& type, const Json& j,
                                      LoadContext& ctx);
// The content path an asset was loaded from ("" for inline ones).
std::string assetPathOf(const void* asset);
Json dumpAsset(const std::type_info& type, const void* asset);

// How one kind of field is read from JSON at load time and written back for state dumps. The
// kinds and every JSON call live in .cpp files, so this header needs only json_fwd.hpp; one
// instance of a kind serves every field of that kind.
class FieldKind {
  public:
    // member: the field inside its object.
    using Setter = std::function<void(void* member, const InstantiateContext&)>;
    virtual ~FieldKind() = default;
    // Validates j now; the setter makes it real (resolving references) at instantiate time.
    virtual Setter compile(const Json& j, LoadContext& ctx) const = 0;
    virtual Json dump(const void* member) const = 0;
};

// The kind of each C++ field type. Plain values also parse on their own, by the same rules,
// for files that are not reflected (settings, scripts, meshes); src/engine/scene/ValueKind.h
// turns a type's parse and dump into its kind.
template <class T, class = void>
struct FieldTraits;

template <>
struct FieldTraits<int> {
    static int parse(const Json& j, LoadContext& c);
    static Json dump(int v);
    static const FieldKind& kind();
};
template <>
struct FieldTraits<float> {
    static float parse(const Json& j, LoadContext& c);
    static Json dump(float v);
    static const FieldKind& kind();
};
template <>
struct FieldTraits<bool> {
    static bool parse(const Json& j, LoadContext& c);
    static Json dump(bool v);
    static const FieldKind& kind();
};
template <>
struct FieldTraits<std::string> {
    static std::string parse(const Json& j, LoadContext& c);
    static Json dump(const std::string& v);
    static const FieldKind& kind();
};
template <>
struct FieldTraits<Vec2> {
    static Vec2 parse(const Json& j, LoadContext& c);
    static Json dump(Vec2 v);
    static const FieldKind& kind();
};
template <>
struct FieldTraits<Vec3> {
    static Vec3 parse(const Json& j, LoadContext& c);
    static Json dump(Vec3 v);
    static const FieldKind& kind();
};
// Euler angles in degrees, as the editor shows rotations.
template <>
struct FieldTraits<Quat> {
    static Quat parse(const Json& j, LoadContext& c);
    static Json dump(Quat q);
    static const FieldKind& kind();
};
// "#RRGGBB", "#RRGGBBAA" or [r, g, b] / [r, g, b, a] in 0..1.
template <>
struct FieldTraits<Color> {
    static Color parse(const Json& j, LoadContext& c);
    static Json dump(Color v);
    static const FieldKind& kind();
};
template <>
struct FieldTraits<TemplateRef> {
    static TemplateRef parse(const Json& j, LoadContext& c);
    static Json dump(const TemplateRef& t);
    static const FieldKind& kind();
};

// Reads an array of exactly n numbers.
void parseNumbers(const Json& j, LoadContext& c, float* out, size_t n, const char* what);

// Enums by name or by number in data, dumped by name; the names come from SNAP_ENUM.
class EnumKind final : public FieldKind {
  public:
    using Names = std::vector<std::pair<std::string, long long>>;
    EnumKind(Names names, long long (*get)(const void* member), void (*set)(void* member, long long value));
    // The value j names.
    long long parse(const Json& j, LoadContext& ctx) const;
    Setter compile(const Json& j, LoadContext& ctx) const override;
    Json dump(const void* member) const override;

  private:
    Names names_;
    long long (*get_)(const void* member);
    void (*set_)(void* member, long long value);
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static E parse(const Json& j, LoadContext& c) { return static_cast<E>(kind().parse(j, c)); }
    static const EnumKind& kind() {
        static const EnumKind k(
            names(), [](const void* m) { return static_cast<long long>(*static_cast<const E*>(m)); },
            [](void* m, long long v) { *static_cast<E*>(m) = static_cast<E>(v); });
        return k;
    }

  private:
    static EnumKind::Names names() {
        EnumKind::Names out;
        for (auto& [n, v] : EnumNames<E>::list()) out.emplace_back(n, static_cast<long long>(v));
        return out;
    }
};

// std::vector of any kind; the data replaces the whole list.
class ListKind final : public FieldKind {
  public:
    struct Access {
        size_t (*size)(const void* list);
        void (*reset)(void* list, size_t size);  // to `size` default elements
        void* (*element)(void* list, size_t i);
    };
    ListKind(const FieldKind& element, Access access) : element_(element), access_(access) {}
    Setter compile(const Json& j, LoadContext& ctx) const override;
    Json dump(const void* member) const override;

  private:
    const FieldKind& element_;
    Access access_;
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static_assert(!std::is_same_v<T, bool>,
                  "std::vector<bool> has no addressable elements: use std::vector<int>");
    // Lists of plain values (references need a tree to resolve in).
    static std::vector<T> parse(const Json& j, LoadContext& c) {
        std::vector<T> out;
        kind().compile(j, c)(&out, InstantiateContext{});
        return out;
    }
    static const ListKind& kind() {
        using List = std::vector<T>;
        static const ListKind k(FieldTraits<T>::kind(),
                                {[](const void* l) { return static_cast<const List*>(l)->size(); },
                                 [](void* l, size_t n) {
                                     static_cast<List*>(l)->clear();
                                     static_cast<List*>(l)->resize(n);
                                 },
                                 [](void* l, size_t i) -> void* { return &(*static_cast<List*>(l))[i]; }});
        return k;
    }
};

// {"ref": "path"} -> node index; null -> none.
int parseObjectRef(const Json& j, LoadContext& c, const char* componentType);
GameObject* resolveObject(int node, const InstantiateContext& ic);
bool nodeHasComponent(int node, const LoadContext& c, bool (*matches)(const Component*));
// getComponent<C> without needing GameObject's definition here.
Component* firstComponentMatching(GameObject* o, bool (*matches)(const Component*));
template <class C>
C* componentOf(GameObject* o) {
    return static_cast<C*>(
        firstComponentMatching(o, [](const Component* p) { return componentAs<C>(p) != nullptr; }));
}

// Ref<GameObject> and Ref<SomeComponent>: an object of the same tree, found at load time and
// resolved at instantiate time.
class RefKind final : public FieldKind {
  public:
    // null: any object will do.
    using Matches = bool (*)(const Component*);
    RefKind(Matches matches, void (*assign)(void* member, GameObject* target),
            const GameObject* (*target)(const void* member))
        : matches_(matches), assign_(assign), target_(target) {}
    Setter compile(const Json& j, LoadContext& ctx) const override;
    Json dump(const void* member) const override;

  private:
    Matches matches_;
    void (*assign_)(void* member, GameObject* target);
    const GameObject* (*target_)(const void* member);
};

template <>
struct FieldTraits<Ref<GameObject>> {
    static const RefKind& kind();
};

template <class C>
struct FieldTraits<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static const RefKind& kind() {
        static const RefKind k(
            [](const Component* p) { return componentAs<C>(p) != nullptr; },
            [](void* m, GameObject* o) { *static_cast<Ref<C>*>(m) = o ? componentOf<C>(o) : nullptr; },
            [](const void* m) -> const GameObject* {
                const Ref<C>& r = *static_cast<const Ref<C>*>(m);
                return r ? &r->gameObject() : nullptr;
            });
        return k;
    }
};

// Shared assets (data assets, meshes, materials, sprites, clips): a path to a file in content/
// or an inline object with a "type"; the same path always yields the same instance. Assets
// from files dump as their path; inline data assets as their fields.
class AssetKind final : public FieldKind {
  public:
    AssetKind(const std::type_info& type, void (*assign)(void* member, std::shared_ptr<void> asset),
              const void* (*get)(const void* member))
        : type_(type), assign_(assign), get_(get) {}
    // The asset j names; null for null.
    std::shared_ptr<void> parse(const Json& j, LoadContext& ctx) const;
    Setter compile(const Json& j, LoadContext& ctx) const override;
    Json dump(const void* member) const override;

  private:
    const std::type_info& type_;
    void (*assign_)(void* member, std::shared_ptr<void> asset);
    const void* (*get_)(const void* member);
};

template <class T>
struct FieldTraits<std::shared_ptr<T>> {
    static std::shared_ptr<T> parse(const Json& j, LoadContext& c) {
        return std::static_pointer_cast<T>(kind().parse(j, c));
    }
    static const AssetKind& kind() {
        static const AssetKind k(
            typeid(T),
            [](void* m, std::shared_ptr<void> a) {
                *static_cast<std::shared_ptr<T>*>(m) = std::static_pointer_cast<T>(std::move(a));
            },
            [](const void* m) -> const void* { return static_cast<const std::shared_ptr<T>*>(m)->get(); });
        return k;
    }
};

// A bound for range messages, in the shortest form that reads back as the same number.
std::string formatBound(double v);

// One field: compiles its JSON into a setter; dumps its current value.
struct FieldInfo {
    // object: the Component* of a component, or the data asset itself.
    using Setter = std::function<void(void* object, const InstantiateContext&)>;
    // For number fields that must lie in [lo, hi]; `expected` names the bounds for messages.
    struct Range {
        double lo;
        double hi;
        std::string expected;
    };

    std::string name;
    const FieldKind* kind = nullptr;
    // The field inside an object of its type.
    std::function<void*(void* object)> member;
    std::optional<Range> range;

    Setter compile(const Json& j, LoadContext& ctx) const;
    Json dump(const void* object) const;
};

template <class C>
class Fields {
  public:
    explicit Fields(std::vector<FieldInfo>& out) : out_(out) {}

    template <class T>
    Fields& add(const char* name, T C::*member) {
        FieldInfo f;
        f.name = name;
        f.kind = &FieldTraits<T>::kind();
        f.member = [member](void* o) -> void* { return &(self(o)->*member); };
        out_.push_back(std::move(f));
        return *this;
    }
    // A number field that must lie in [lo, hi].
    template <class T>
    Fields& add(const char* name, T C::*member, T lo, T hi) {
        add(name, member);
        out_.back().range =
            FieldInfo::Range{static_cast<double>(lo), static_cast<double>(hi),
                             "expected a value from " + std::to_string(lo) + " to " + std::to_string(hi)};
        return *this;
    }

    // A vector field whose every coordinate must lie in [lo, hi].
    template <class V>
    requires(std::is_same_v<V, Vec2> || std::is_same_v<V, Vec3>) Fields& add(const char* name, V C::*member,
                                                                             float lo, float hi) {
        add(name, member);
        out_.back().range = FieldInfo::Range{
            lo, hi, "expected each coordinate from " + formatBound(lo) + " to " + formatBound(hi)};
        return *this;
    }

  private:
    // Components travel as Component*, data assets as their own type, through void*.
    static C* self(void* o) {
        if constexpr (std::is_base_of_v<Component, C>)
            return static_cast<C*>(static_cast<Component*>(o));
        else
            return static_cast<C*>(o);
    }
    std::vector<FieldInfo>& out_;
};

// Every component and data asset type the designer data can name.
struct TypeInfo {
    std::string name;
    std::vector<FieldInfo> fields;
    std::function<std::unique_ptr<Component>()> makeComponent;  // components only
    std::function<std::shared_ptr<void>()> makeAsset;           // data assets only
    // Data assets only, optional: refuses a record whose fields are each fine but that the game
    // cannot use as a whole (T::check(const T&, LoadContext&), run once its fields are set).
    std::function<void(const void* asset, LoadContext& ctx)> check;
    // A default-constructed instance that is never attached, for type checks at load time.
    std::function<const Component*()> prototype;  // components only
    const FieldInfo* field(const std::string& n) const {
        for (auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
};

class TypeRegistry {
  public:
    static TypeRegistry& instance();
    const TypeInfo* find(const std::string& name) const;
    const TypeInfo* find(const std::type_info& type) const;
    void add(const std::type_info& type, TypeInfo info);
    std::vector<std::string> names() const;

  private:
    std::vector<std::pair<const std::type_info*, TypeInfo>> types_;
};

template <class C>
struct ComponentRegistrar {
    explicit ComponentRegistrar(const char* name) {
        TypeInfo info;
        info.name = name;
        Fields<C> f(info.fields);
        C::reflect(f);
        info.makeComponent = [] { return std::unique_ptr<Component>(new C()); };
        info.prototype = []() -> const Component* {
            static const C probe;  // components construct without side effects
            return &probe;
        };
        TypeRegistry::instance().add(typeid(C), std::move(info));
    }
};

template <class T>
struct AssetRegistrar {
    explicit AssetRegistrar(const char* name) {
        TypeInfo info;
        info.name = name;
        Fields<T> f(info.fields);
        T::reflect(f);
        info.makeAsset = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
        if constexpr (requires(const T& t, LoadContext& c) { T::check(t, c); })
            info.check = [](const void* a, LoadContext& c) { T::check(*static_cast<const T*>(a), c); };
        TypeRegistry::instance().add(typeid(T), std::move(info));
    }
};

#define SNAP_CONCAT2(a, b) a##b
#define SNAP_CONCAT(a, b) SNAP_CONCAT2(a, b)
// Registers a component class under its own name; put it in the class's .cpp.
#define SNAP_COMPONENT(C) \
    static const ::snap::ComponentRegistrar<C> SNAP_CONCAT(snapRegistrar_, __LINE__){#C};
// Registers a data asset struct (a JSON file with "type": "<name>").
#define SNAP_DATA_ASSET(T) static const ::snap::AssetRegistrar<T> SNAP_CONCAT(snapRegistrar_, __LINE__){#T};

}  // namespace snap
