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
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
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

// A reference to another template, loaded (once) with the file that names it. A template
// that names itself (or one of the files including it) is resolved on first use instead.
struct TemplateRef {
    std::shared_ptr<const Template> tpl;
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

// How each field kind is read from JSON (parse, at load), made real (resolve, at instantiate)
// and written back (dump).
template <class T, class = void>
struct FieldTraits;

template <class T>
struct PlainTraits {
    using Parsed = T;
    static T resolve(const Parsed& p, const InstantiateContext&) { return p; }
};

template <>
struct FieldTraits<int> : PlainTraits<int> {
    static int parse(const Json& j, LoadContext& c) {
        if (j.is_number_integer()) return j.get<int>();
        if (j.is_number_float() && j.get<double>() == static_cast<int>(j.get<double>()))
            return static_cast<int>(j.get<double>());
        c.fail("expected a whole number, got " + jsonTypeName(j));
    }
    static Json dump(int v) { return v; }
};
template <>
struct FieldTraits<float> : PlainTraits<float> {
    static float parse(const Json& j, LoadContext& c) {
        if (j.is_number()) return j.get<float>();
        c.fail("expected a number, got " + jsonTypeName(j));
    }
    static Json dump(float v) { return v; }
};
template <>
struct FieldTraits<bool> : PlainTraits<bool> {
    static bool parse(const Json& j, LoadContext& c) {
        if (j.is_boolean()) return j.get<bool>();
        c.fail("expected true or false, got " + jsonTypeName(j));
    }
    static Json dump(bool v) { return v; }
};
template <>
struct FieldTraits<std::string> : PlainTraits<std::string> {
    static std::string parse(const Json& j, LoadContext& c) {
        if (j.is_string()) return j.get<std::string>();
        c.fail("expected a text, got " + jsonTypeName(j));
    }
    static Json dump(const std::string& v) { return v; }
};

// Reads an array of exactly n numbers.
void parseNumbers(const Json& j, LoadContext& c, float* out, size_t n, const char* what);

template <>
struct FieldTraits<Vec2> : PlainTraits<Vec2> {
    static Vec2 parse(const Json& j, LoadContext& c) {
        Vec2 v;
        parseNumbers(j, c, &v.x, 2, "[x, y]");
        return v;
    }
    static Json dump(Vec2 v) { return Json::array({v.x, v.y}); }
};
template <>
struct FieldTraits<Vec3> : PlainTraits<Vec3> {
    static Vec3 parse(const Json& j, LoadContext& c) {
        Vec3 v;
        parseNumbers(j, c, &v.x, 3, "[x, y, z]");
        return v;
    }
    static Json dump(Vec3 v) { return Json::array({v.x, v.y, v.z}); }
};
template <>
struct FieldTraits<Quat> : PlainTraits<Quat> {
    // Euler angles in degrees, as the editor shows rotations.
    static Quat parse(const Json& j, LoadContext& c) {
        Vec3 e;
        parseNumbers(j, c, &e.x, 3, "Euler angles [x, y, z] in degrees");
        return Quat::euler(e);
    }
    static Json dump(Quat q) { return FieldTraits<Vec3>::dump(q.eulerAngles()); }
};
template <>
struct FieldTraits<Color> : PlainTraits<Color> {
    // "#RRGGBB", "#RRGGBBAA" or [r, g, b] / [r, g, b, a] in 0..1.
    static Color parse(const Json& j, LoadContext& c);
    static Json dump(Color v) { return Json::array({v.r, v.g, v.b, v.a}); }
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> : PlainTraits<E> {
    static E parse(const Json& j, LoadContext& c) {
        const auto& names = EnumNames<E>::list();
        if (j.is_string()) {
            for (auto& [n, v] : names)
                if (n == j.get<std::string>()) return v;
        } else if (j.is_number_integer()) {
            for (auto& [n, v] : names)
                if (static_cast<long long>(v) == j.get<long long>()) return v;
        }
        std::string expected = "expected one of";
        for (auto& [n, v] : names) expected += " \"" + n + "\"";
        c.fail(expected + ", got " + j.dump());
    }
    static Json dump(E v) {
        for (auto& [n, e] : EnumNames<E>::list())
            if (e == v) return n;
        return static_cast<long long>(v);
    }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    using Elem = FieldTraits<T>;
    using Parsed = std::vector<typename Elem::Parsed>;
    static Parsed parse(const Json& j, LoadContext& c) {
        if (!j.is_array()) c.fail("expected a list, got " + jsonTypeName(j));
        Parsed out;
        out.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            LoadContext::Scope s(c, std::to_string(i));
            out.push_back(Elem::parse(j[i], c));
        }
        return out;
    }
    static std::vector<T> resolve(const Parsed& p, const InstantiateContext& ic) {
        std::vector<T> out;
        out.reserve(p.size());
        for (auto& e : p) out.push_back(Elem::resolve(e, ic));
        return out;
    }
    static Json dump(const std::vector<T>& v) {
        Json a = Json::array();
        for (auto& e : v) a.push_back(Elem::dump(e));
        return a;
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
        firstComponentMatching(o, [](const Component* p) { return dynamic_cast<const C*>(p) != nullptr; }));
}

template <>
struct FieldTraits<Ref<GameObject>> {
    using Parsed = int;
    static int parse(const Json& j, LoadContext& c) { return parseObjectRef(j, c, nullptr); }
    static Ref<GameObject> resolve(int node, const InstantiateContext& ic) { return resolveObject(node, ic); }
    static Json dump(const Ref<GameObject>& r) { return objectPathJson(r.get()); }
};

template <class C>
struct FieldTraits<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    using Parsed = int;
    static int parse(const Json& j, LoadContext& c) {
        int node = parseObjectRef(j, c, "");
        if (node >= 0 && !nodeHasComponent(node, c, [](const Component* p) {
                return dynamic_cast<const C*>(p) != nullptr;
            }))
            c.fail("expected a reference to an object with the component this field needs (" + j.dump() +
                   " has none)");
        return node;
    }
    static Ref<C> resolve(int node, const InstantiateContext& ic) {
        GameObject* o = resolveObject(node, ic);
        return o ? componentOf<C>(o) : nullptr;
    }
    static Json dump(const Ref<C>& r) { return objectPathJson(r ? &r->gameObject() : nullptr); }
};

template <>
struct FieldTraits<TemplateRef> : PlainTraits<TemplateRef> {
    static TemplateRef parse(const Json& j, LoadContext& c);
    static Json dump(const TemplateRef& t) { return t.path.empty() ? Json() : Json(t.path); }
};

// Shared assets (data assets, meshes, materials, sprites, clips): a path to a file in content/
// or an inline object with a "type"; the same path always yields the same instance.
template <class T>
struct FieldTraits<std::shared_ptr<T>> {
    using Parsed = std::shared_ptr<T>;
    static Parsed parse(const Json& j, LoadContext& c) {
        if (j.is_null()) return nullptr;
        return std::static_pointer_cast<T>(loadAssetErased(*c.content, typeid(T), j, c));
    }
    static Parsed resolve(const Parsed& p, const InstantiateContext&) { return p; }
    // Assets from files dump as their path; inline data assets as their fields.
    static Json dump(const Parsed& p) { return p ? dumpAsset(typeid(T), p.get()) : Json(); }
};

// One field: compiles its JSON into a setter; dumps its current value.
struct FieldInfo {
    std::string name;
    // object: the Component* of a component, or the data asset itself.
    using Setter = std::function<void(void* object, const InstantiateContext&)>;
    std::function<Setter(const Json&, LoadContext&)> compile;
    std::function<Json(const void* object)> dump;
};

template <class C>
class Fields {
  public:
    explicit Fields(std::vector<FieldInfo>& out) : out_(out) {}

    template <class T>
    Fields& add(const char* name, T C::*member) {
        using Tr = FieldTraits<T>;
        FieldInfo f;
        f.name = name;
        f.compile = [member](const Json& j, LoadContext& ctx) -> FieldInfo::Setter {
            auto parsed = std::make_shared<typename Tr::Parsed>(Tr::parse(j, ctx));
            return [member, parsed](void* o, const InstantiateContext& ic) {
                self(o)->*member = Tr::resolve(*parsed, ic);
            };
        };
        f.dump = [member](const void* o) { return Json(Tr::dump(self(const_cast<void*>(o))->*member)); };
        out_.push_back(std::move(f));
        return *this;
    }
    // A number field that must lie in [lo, hi].
    template <class T>
    Fields& add(const char* name, T C::*member, T lo, T hi) {
        add(name, member);
        auto inner = out_.back().compile;
        out_.back().compile = [inner, lo, hi](const Json& j, LoadContext& ctx) {
            if (j.is_number() && (j.get<double>() < lo || j.get<double>() > hi))
                ctx.fail("expected a value from " + std::to_string(lo) + " to " + std::to_string(hi) +
                         ", got " + j.dump());
            return inner(j, ctx);
        };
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
