#include "engine/scene/Reflect.h"

#include <cassert>

#include "engine/scene/Content.h"
#include "engine/scene/GameObject.h"

namespace snap {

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

void parseNumbers(const Json& j, LoadContext& c, float* out, size_t n, const char* what) {
    if (!j.is_array() || j.size() != n) c.fail(std::string("expected ") + what + ", got " + jsonTypeName(j));
    for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) {
            LoadContext::Scope s(c, std::to_string(i));
            c.fail("expected a number, got " + jsonTypeName(j[i]));
        }
        out[i] = j[i].get<float>();
    }
}

Color FieldTraits<Color>::parse(const Json& j, LoadContext& c) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                  s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!ok) c.fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + j.dump());
        uint32_t v = static_cast<uint32_t>(std::stoul(s.substr(1, 6), nullptr, 16));
        float a = s.size() == 9 ? static_cast<float>(std::stoul(s.substr(7, 2), nullptr, 16)) / 255.0f : 1.0f;
        return Color::hex(v, a);
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float v[4] = {1, 1, 1, 1};
        parseNumbers(j, c, v, j.size(), "[r, g, b] or [r, g, b, a]");
        return {v[0], v[1], v[2], v[3]};
    }
    c.fail("expected a colour \"#RRGGBB\" or [r, g, b, a], got " + jsonTypeName(j));
}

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

GameObject* resolveObject(int node, const InstantiateContext& ic) {
    return ic.objects ? ic.node(node) : nullptr;
}

bool nodeHasComponent(int node, const LoadContext& c, bool (*matches)(const Component*)) {
    if (!c.nodeComponents) return false;
    for (const std::string& name : c.nodeComponents(node)) {
        const TypeInfo* t = TypeRegistry::instance().find(name);
        if (t && t->prototype && matches(t->prototype())) return true;
    }
    return false;
}

Component* firstComponentMatching(GameObject* o, bool (*matches)(const Component*)) {
    for (auto& c : o->components())
        if (!c->isDestroying() && matches(c.get())) return c.get();
    return nullptr;
}

TemplateRef FieldTraits<TemplateRef>::parse(const Json& j, LoadContext& c) {
    if (j.is_null()) return {};
    if (!j.is_string()) c.fail("expected the path of a template file, got " + jsonTypeName(j));
    TemplateRef r;
    r.path = j.get<std::string>();
    if (c.content) r.tpl = c.content->loadTemplateOrDefer(r.path, c);
    return r;
}

const Template* TemplateRef::get() const {
    if (tpl) return tpl.get();
    if (path.empty() || !Content::current()) return nullptr;
    // A template that refers to itself is loaded here, on first use (it is in the cache by now).
    return Content::current()->loadTemplate(path).get();
}

std::shared_ptr<void> loadAssetErased(Content& content, const std::type_info& type, const Json& j,
                                      LoadContext& ctx) {
    return content.loadAsset(type, j, ctx);
}

std::string assetPathOf(const void* asset) {
    return Content::current() ? Content::current()->pathOf(asset) : "";
}

Json dumpAsset(const std::type_info& type, const void* asset) {
    std::string path = assetPathOf(asset);
    if (!path.empty()) return path;
    const TypeInfo* info = TypeRegistry::instance().find(type);
    if (!info || !info->makeAsset) return Json();
    Json out = Json::object();
    for (const FieldInfo& f : info->fields) out[f.name] = f.dump(asset);
    return out;
}

TypeRegistry& TypeRegistry::instance() {
    static TypeRegistry r;
    return r;
}

const TypeInfo* TypeRegistry::find(const std::string& name) const {
    for (auto& [t, info] : types_)
        if (info.name == name) return &info;
    return nullptr;
}

const TypeInfo* TypeRegistry::find(const std::type_info& type) const {
    for (auto& [t, info] : types_)
        if (*t == type) return &info;
    return nullptr;
}

void TypeRegistry::add(const std::type_info& type, TypeInfo info) {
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
