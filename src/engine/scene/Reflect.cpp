/*
 * Turns designer JSON into C++ field values in two steps and reads them back for dumps. At load
 * time FieldInfo::compile checks the range and hands the JSON to the field's kind, which validates
 * it and returns a setter holding the parsed value, node index or asset. At instantiate time that
 * setter writes into an object, and only then do node indices become GameObject pointers. A
 * refusal goes through LoadContext::fail, which throws with the JSON path that nested Scopes have
 * built up. Dumping runs the other way, from FieldInfo::dump through the kind to JSON.
 * TypeRegistry is the shared table that links type names and C++ types to their field lists.
 */
#include "engine/scene/Reflect.h"

#include <cassert>
#include <cmath>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/scene/Content.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ValueKind.h"

namespace snap {

// The result completes a sentence ending in "got ". Numbers and texts include their value; lists
// and objects are only named, so a large one cannot flood the message.
std::string jsonTypeName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a true/false value";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "the whole number " + j.dump();
        case Json::value_t::number_float:
            return "the number " + j.dump();
        case Json::value_t::string:
            return "the text " + j.dump();
        case Json::value_t::array:
            return "a list";
        case Json::value_t::object:
            return "an object";
        default:
            return "an unreadable value";
    }
}

Json objectPathJson(const GameObject* o) {
    return o ? Json(o->path()) : Json();
}

// Writes n consecutive floats from out. The vector parsers pass the address of their first member,
// so x, y and z must stay adjacent and in that order.
void parseNumbers(const Json& j, LoadContext& c, float* out, size_t n, const char* what) {
    if (!j.is_array() || j.size() != n) c.fail(std::string("expected ") + what + ", got " + jsonTypeName(j));
    for (size_t i = 0; i < n; ++i) {
        // While this lives the path ends in the index, so a text in second place is reported at
        // ".../1".
        LoadContext::Scope s(c, std::to_string(i));
        out[i] = FieldTraits<float>::parse(j[i], c);
    }
}

int FieldTraits<int>::parse(const Json& j, LoadContext& c) {
    // A double holds each int exactly, so the comparisons below are exact at both ends.
    constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    if (!j.is_number()) c.fail("expected a whole number, got " + jsonTypeName(j));
    // Integers past 64 bits arrive as doubles; either way the value must fit an int exactly.
    double v = j.is_number_unsigned()  ? static_cast<double>(j.get<uint64_t>())
               : j.is_number_integer() ? static_cast<double>(j.get<int64_t>())
                                       : j.get<double>();
    // Judges the value, not the spelling: 3.0 passes as 3, while 3.5 is refused.
    if (v != std::floor(v)) c.fail("expected a whole number, got " + jsonTypeName(j));
    if (v < lo || v > hi)
        c.fail("expected a whole number from " + std::to_string(std::numeric_limits<int>::min()) + " to " +
               std::to_string(std::numeric_limits<int>::max()) + ", got " + j.dump());
    // The range check has already passed, so neither cast can overflow, and an unsigned value fits
    // int64_t as well.
    return j.is_number_float() ? static_cast<int>(v) : static_cast<int>(j.get<int64_t>());
}
Json FieldTraits<int>::dump(int v) {
    return v;
}
const FieldKind& FieldTraits<int>::kind() {
    return valueKind<int>();
}

float FieldTraits<float>::parse(const Json& j, LoadContext& c) {
    if (!j.is_number()) c.fail("expected a number, got " + jsonTypeName(j));
    double v = j.get<double>();
    // Compared as a double before narrowing: 1e39 is a fine double but too large for a float. The
    // negated form also refuses NaN, for which a comparison is false.
    if (!(std::fabs(v) <= std::numeric_limits<float>::max()))
        c.fail("expected a number a float can hold (at most 3.4e38 either way), got " + j.dump());
    return static_cast<float>(v);
}
// The float widens to a double in the JSON, so 0.1f is written as 0.10000000149011612.
Json FieldTraits<float>::dump(float v) {
    return v;
}
const FieldKind& FieldTraits<float>::kind() {
    return valueKind<float>();
}

bool FieldTraits<bool>::parse(const Json& j, LoadContext& c) {
    if (j.is_boolean()) return j.get<bool>();
    c.fail("expected true or false, got " + jsonTypeName(j));
}
Json FieldTraits<bool>::dump(bool v) {
    return v;
}
const FieldKind& FieldTraits<bool>::kind() {
    return valueKind<bool>();
}

std::string FieldTraits<std::string>::parse(const Json& j, LoadContext& c) {
    if (j.is_string()) return j.get<std::string>();
    c.fail("expected a text, got " + jsonTypeName(j));
}
Json FieldTraits<std::string>::dump(const std::string& v) {
    return v;
}
const FieldKind& FieldTraits<std::string>::kind() {
    return valueKind<std::string>();
}

Vec2 FieldTraits<Vec2>::parse(const Json& j, LoadContext& c) {
    Vec2 v;
    parseNumbers(j, c, &v.x, 2, "[x, y]");
    return v;
}
Json FieldTraits<Vec2>::dump(Vec2 v) {
    return Json::array({v.x, v.y});
}
const FieldKind& FieldTraits<Vec2>::kind() {
    return valueKind<Vec2>();
}

Vec3 FieldTraits<Vec3>::parse(const Json& j, LoadContext& c) {
    Vec3 v;
    parseNumbers(j, c, &v.x, 3, "[x, y, z]");
    return v;
}
Json FieldTraits<Vec3>::dump(Vec3 v) {
    return Json::array({v.x, v.y, v.z});
}
const FieldKind& FieldTraits<Vec3>::kind() {
    return valueKind<Vec3>();
}

Quat FieldTraits<Quat>::parse(const Json& j, LoadContext& c) {
    Vec3 e;
    parseNumbers(j, c, &e.x, 3, "Euler angles [x, y, z] in degrees");
    return Quat::euler(e);
}
Json FieldTraits<Quat>::dump(Quat q) {
    return FieldTraits<Vec3>::dump(q.eulerAngles());
}
const FieldKind& FieldTraits<Quat>::kind() {
    return valueKind<Quat>();
}

Color FieldTraits<Color>::parse(const Json& j, LoadContext& c) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        // The length test comes first, so s[0] is only read when it exists. The digit search
        // starts at 1 to skip the '#', and once it passes, the stoul calls below cannot throw.
        bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                  s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!ok) c.fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + j.dump());
        uint32_t v = static_cast<uint32_t>(std::stoul(s.substr(1, 6), nullptr, 16));
        // "#FF800080" gives the colour 0xFF8000 and alpha 0x80, that is 128 / 255, about 0.5.
        // Without the last two digits the colour is opaque.
        float a = s.size() == 9 ? static_cast<float>(std::stoul(s.substr(7, 2), nullptr, 16)) / 255.0f : 1.0f;
        return Color::hex(v, a);
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Starts at 1 so that a list of three leaves the alpha in v[3] opaque.
        float v[4] = {1, 1, 1, 1};
        parseNumbers(j, c, v, j.size(), "[r, g, b] or [r, g, b, a]");
        return {v[0], v[1], v[2], v[3]};
    }
    c.fail("expected a colour \"#RRGGBB\" or [r, g, b, a], got " + jsonTypeName(j));
}

Json FieldTraits<Color>::dump(Color v) {
    return Json::array({v.r, v.g, v.b, v.a});
}
const FieldKind& FieldTraits<Color>::kind() {
    return valueKind<Color>();
}

EnumKind::EnumKind(Names names, long long (*get)(const void*), void (*set)(void*, long long))
    : names_(std::move(names)), get_(get), set_(set) {}

// A number must equal a listed value, and one written as 1.0 is a float to the JSON library, so it
// is refused. Unknown names, unknown numbers and other JSON types all end in the same message
// listing the names.
long long EnumKind::parse(const Json& j, LoadContext& c) const {
    if (j.is_string()) {
        for (auto& [n, v] : names_)
            if (n == j.get<std::string>()) return v;
    } else if (j.is_number_integer()) {
        for (auto& [n, v] : names_)
            if (v == j.get<long long>()) return v;
    }
    std::string expected = "expected one of";
    for (auto& [n, v] : names_) expected += " \"" + n + "\"";
    c.fail(expected + ", got " + j.dump());
}

// parse runs while the lambda is being built, so a bad name fails at load and the setter has
// nothing left to check.
FieldKind::Setter EnumKind::compile(const Json& j, LoadContext& c) const {
    return [set = set_, value = parse(j, c)](void* member, const InstantiateContext&) { set(member, value); };
}

// If two names share a value, the first listed is written. A value with no name is written as its
// number.
Json EnumKind::dump(const void* member) const {
    long long value = get_(member);
    for (auto& [n, v] : names_)
        if (v == value) return n;
    return value;
}

FieldKind::Setter ListKind::compile(const Json& j, LoadContext& c) const {
    if (!j.is_array()) c.fail("expected a list, got " + jsonTypeName(j));
    std::vector<Setter> elements;
    elements.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        LoadContext::Scope s(c, std::to_string(i));
        elements.push_back(element_.compile(j[i], c));
    }
    // Resets the list before asking for element addresses, because resizing can move the elements.
    // An empty JSON list therefore clears whatever defaults the member had.
    return [access = access_, elements = std::move(elements)](void* list, const InstantiateContext& ic) {
        access.reset(list, elements.size());
        for (size_t i = 0; i < elements.size(); ++i) elements[i](access.element(list, i), ic);
    };
}

Json ListKind::dump(const void* member) const {
    Json a = Json::array();
    // Access::element takes a mutable pointer; nothing is written through it here.
    void* list = const_cast<void*>(member);
    for (size_t i = 0; i < access_.size(member); ++i) a.push_back(element_.dump(access_.element(list, i)));
    return a;
}

// Returns -1 for null, even where references are not allowed. The order of tests matters: j["ref"]
// may only be read from a const object once contains has found the key. The size test refuses
// extra keys beside "ref".
int parseObjectRef(const Json& j, LoadContext& c, const char*) {
    if (j.is_null()) return -1;
    if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string() || j.size() != 1)
        c.fail("expected a reference {\"ref\": \"path/inside/this/file\"} or null, got " + jsonTypeName(j));
    if (!c.findNode) c.fail("expected no object references here (data assets cannot point into scenes)");
    std::string path = j["ref"].get<std::string>();
    int node = c.findNode(path);
    if (node < 0)
        c.fail("expected a path to an object in this file, but there is no object at \"" + path + "\"");
    return node;
}

// Without an object table, as when a list is parsed on its own, the result is null. Otherwise the
// node index is shifted by nodeBase: node 2 with base 5 reads entry 7.
GameObject* resolveObject(int node, const InstantiateContext& ic) {
    return ic.objects ? ic.node(node) : nullptr;
}

// No objects exist yet at load time, so the test runs on each component type's prototype. Names
// that are not registered, or have no prototype, are passed over.
bool nodeHasComponent(int node, const LoadContext& c, bool (*matches)(const Component*)) {
    if (!c.nodeComponents) return false;
    for (const std::string& name : c.nodeComponents(node)) {
        const TypeInfo* t = TypeRegistry::instance().find(name);
        if (t && t->prototype && matches(t->prototype())) return true;
    }
    return false;
}

// Takes the first match in component order, skipping components being destroyed. o must not be
// null.
Component* firstComponentMatching(GameObject* o, bool (*matches)(const Component*)) {
    for (auto& c : o->components())
        if (!c->isDestroying() && matches(c.get())) return c.get();
    return nullptr;
}

FieldKind::Setter RefKind::compile(const Json& j, LoadContext& c) const {
    int node = parseObjectRef(j, c, nullptr);
    if (matches_ && node >= 0 && !nodeHasComponent(node, c, matches_))
        c.fail("expected a reference to an object with the component this field needs (" + j.dump() +
               " has none)");
    // Keeps the node index, not a pointer, so one compiled setter can serve many instances, each
    // resolving to its own objects.
    return [assign = assign_, node](void* member, const InstantiateContext& ic) {
        assign(member, resolveObject(node, ic));
    };
}

Json RefKind::dump(const void* member) const {
    return objectPathJson(target_(member));
}

const RefKind& FieldTraits<Ref<GameObject>>::kind() {
    static const RefKind k(
        nullptr, [](void* m, GameObject* o) { *static_cast<Ref<GameObject>*>(m) = o; },
        [](const void* m) -> const GameObject* { return static_cast<const Ref<GameObject>*>(m)->get(); });
    return k;
}

// With no content in the context only the path is kept, and get() looks the template up later.
TemplateRef FieldTraits<TemplateRef>::parse(const Json& j, LoadContext& c) {
    if (j.is_null()) return {};
    if (!j.is_string()) c.fail("expected the path of a template file, got " + jsonTypeName(j));
    TemplateRef r;
    r.path = j.get<std::string>();
    if (c.content) r.tpl = c.content->referTemplate(r.path, c);
    return r;
}

Json FieldTraits<TemplateRef>::dump(const TemplateRef& t) {
    return t.path.empty() ? Json() : Json(t.path);
}
const FieldKind& FieldTraits<TemplateRef>::kind() {
    return valueKind<TemplateRef>();
}

// Only a found template is remembered: after a null answer tpl stays empty and the next call asks
// again. The raw pointer is kept alive by tpl, so do not hold it beyond the shared owners.
const Template* TemplateRef::get() const {
    if (tpl) return tpl.get();
    if (path.empty() || !Content::current()) return nullptr;
    tpl = Content::current()->useTemplate(path);
    return tpl.get();
}

std::shared_ptr<void> loadAssetErased(Content& content, const std::type_info& type, const Json& j,
                                      LoadContext& ctx) {
    return content.loadAsset(type, j, ctx);
}

// Anything but null needs c.content to be set, since it is dereferenced here.
std::shared_ptr<void> AssetKind::parse(const Json& j, LoadContext& c) const {
    if (j.is_null()) return nullptr;
    return loadAssetErased(*c.content, type_, j, c);
}

// The asset is obtained once, at load; objects set by this setter share that instance, so a change
// made through one shows in the others.
FieldKind::Setter AssetKind::compile(const Json& j, LoadContext& c) const {
    return [assign = assign_, asset = parse(j, c)](void* member, const InstantiateContext&) {
        assign(member, asset);
    };
}

Json AssetKind::dump(const void* member) const {
    const void* asset = get_(member);
    return asset ? dumpAsset(type_, asset) : Json();
}

std::string assetPathOf(const void* asset) {
    return Content::current() ? Content::current()->pathOf(asset) : "";
}

// The path wins when there is one. Otherwise the fields are written out, which can come back here
// for assets held inside this one. Types that are not registered data assets give null.
Json dumpAsset(const std::type_info& type, const void* asset) {
    std::string path = assetPathOf(asset);
    if (!path.empty()) return path;
    const TypeInfo* info = TypeRegistry::instance().find(type);
    if (!info || !info->makeAsset) return Json();
    Json out = Json::object();
    for (const FieldInfo& f : info->fields) out[f.name] = f.dump(asset);
    return out;
}

// %g keeps six significant digits, which hides float widening: a bound of 0.1f prints as "0.1".
std::string formatBound(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

FieldInfo::Setter FieldInfo::compile(const Json& j, LoadContext& ctx) const {
    // Bounds are inclusive. Values that are not numbers count as inside, leaving the kind to
    // refuse them with its own message. Call it only when range is set.
    auto outside = [this](const Json& v) {
        return v.is_number() && !(v.get<double>() >= range->lo && v.get<double>() <= range->hi);
    };
    if (range && outside(j)) ctx.fail(range->expected + ", got " + j.dump());
    // Vectors: each coordinate against the same bounds.
    if (range && j.is_array())
        for (size_t i = 0; i < j.size(); ++i)
            if (outside(j[i])) {
                // With bounds 0 to 1, [0.5, 2] fails at index 1, and the path names that
                // coordinate.
                LoadContext::Scope s(ctx, std::to_string(i));
                ctx.fail(range->expected + ", got " + j[i].dump());
            }
    // Shared, so that copying a compiled template copies no parsed values.
    auto set = std::make_shared<const FieldKind::Setter>(kind->compile(j, ctx));
    // Captures copies, not this, so the setter does not depend on this FieldInfo staying alive.
    return [locate = member, set](void* object, const InstantiateContext& ic) { (*set)(locate(object), ic); };
}

Json FieldInfo::dump(const void* object) const {
    return kind->dump(member(const_cast<void*>(object)));
}

// Built on first call, so registrars running during static initialisation in other source files
// find it ready.
TypeRegistry& TypeRegistry::instance() {
    static TypeRegistry r;
    return r;
}

// The pointer leads into types_, so a later add may move the entries and leave it dangling. Finish
// registering before keeping one.
const TypeInfo* TypeRegistry::find(const std::string& name) const {
    for (auto& [t, info] : types_)
        if (info.name == name) return &info;
    return nullptr;
}

const TypeInfo* TypeRegistry::find(const std::type_info& type) const {
    // Compares the type_info objects, not their addresses, since one type may have more than one.
    for (auto& [t, info] : types_)
        if (*t == type) return &info;
    return nullptr;
}

void TypeRegistry::add(const std::type_info& type, TypeInfo info) {
    // Checked only where assert is active. With NDEBUG a second entry is stored, and find by name
    // returns the first.
    assert(!find(info.name) &&
           "two types registered under one name: each SNAP_COMPONENT name must be unique");
    types_.emplace_back(&type, std::move(info));
}

std::vector<std::string> TypeRegistry::names() const {
    std::vector<std::string> out;
    for (auto& [t, info] : types_) out.push_back(info.name);
    return out;
}

}  // namespace snap
