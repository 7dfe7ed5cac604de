// Layer names, the collision matrix and the physics settings file.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Content.h"
#include "engine/scene/GameObject.h"  // Reflect.h resolves object refs
#include "engine/scene/ValueKind.h"

namespace snap {

namespace {

// The built-in names, used until content/physics.json is read.
const char* const kBuiltInLayers[] = {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};

// Built on first use, so a layer mask parsed before any settings load still finds the built-in
// names.
LayerTable& designerTable() {
    static LayerTable table;
    return table;
}

}  // namespace

// Starts with each row full, so each layer collides with each other one until setCollides clears a
// bit. Slots past the built-in names stay empty, which means unnamed.
LayerTable::LayerTable() : names_(kLayerCount), rows_(kLayerCount, 0xffffffffu) {
    for (size_t i = 0; i < std::size(kBuiltInLayers); ++i) names_[i] = kBuiltInLayers[i];
}

// Unnamed slots hold empty strings, so an empty name has to be turned away first or it would match
// the first unnamed layer.
int LayerTable::layer(const std::string& name) const {
    if (name.empty()) return -1;
    auto it = std::find(names_.begin(), names_.end(), name);
    return it == names_.end() ? -1 : static_cast<int>(it - names_.begin());
}

void LayerTable::setName(int layer, std::string name) {
    names_.at(static_cast<size_t>(layer)) = std::move(name);
}

// Writes both rows to keep the matrix symmetric: switching off 2 and 5 clears bit 5 of row 2 and
// bit 2 of row 5. Collides and row read one side only and rely on this.
void LayerTable::setCollides(int a, int b, bool collide) {
    auto bit = [](int l) { return 1u << l; };
    // Both rows are fetched with at() before either is written, so a layer out of range throws and
    // leaves the table unchanged.
    auto& ra = rows_.at(static_cast<size_t>(a));
    auto& rb = rows_.at(static_cast<size_t>(b));
    ra = collide ? ra | bit(b) : ra & ~bit(b);
    rb = collide ? rb | bit(a) : rb & ~bit(a);
}

// Starts from the built-in table and lays the file's data over it. The names must be read before
// the pairs, because the pairs are resolved against this table and not the designer one, which may
// still hold older names.
LayerTable LayerTable::fromJson(const Json& j, const std::string& file) {
    LayerTable t;
    if (j.contains("layers")) {
        const Json& layers = j["layers"];
        if (!layers.is_object())
            throw DataError(file, "/layers", "expected an object of layer names to numbers 0-31");
        // A "layers" object replaces the built-in names as a whole; without one they stay.
        for (auto& n : t.names_) n.clear();
        for (auto& [name, index] : layers.items()) {
            // The range is checked in 64 bits, before the narrowing to int below: 4294967296 would
            // otherwise turn into layer 0.
            if (!index.is_number_integer() || index.get<int64_t>() < 0 || index.get<int64_t>() >= kLayerCount)
                throw DataError(file, "/layers/" + name,
                                "expected a layer number from 0 to 31, got " + index.dump());
            auto& slot = t.names_[static_cast<size_t>(index.get<int>())];
            // A filled slot means an earlier entry took the same number. Letting the later one win
            // would silently drop a name.
            if (!slot.empty())
                throw DataError(file, "/layers/" + name,
                                "layer " + index.dump() + " is already named \"" + slot + "\"");
            slot = name;
        }
    }
    if (j.contains("ignoreCollisions")) {
        const Json& pairs = j["ignoreCollisions"];
        if (!pairs.is_array())
            throw DataError(file, "/ignoreCollisions", "expected a list of [layer, layer] pairs");
        for (size_t i = 0; i < pairs.size(); ++i) {
            std::string where = "/ignoreCollisions/" + std::to_string(i);
            const Json& p = pairs[i];
            if (!p.is_array() || p.size() != 2 || !p[0].is_string() || !p[1].is_string())
                throw DataError(file, where, "expected a pair of layer names, got " + p.dump());
            int a = t.layer(p[0].get<std::string>()), b = t.layer(p[1].get<std::string>());
            // An unknown name and an empty one both come back as -1, which must not reach the
            // shift in setCollides.
            if (a < 0 || b < 0)
                throw DataError(file, where, "expected names from \"layers\", got " + p.dump());
            t.setCollides(a, b, false);
        }
    }
    return t;
}

const LayerTable& designerLayers() {
    return designerTable();
}
// Stores a copy, so later changes to the caller's table do not show up in name lookups.
void setDesignerLayers(const LayerTable& table) {
    designerTable() = table;
}

// A number is taken as the raw bits, so -1 becomes a mask of all layers. A list sets one bit per
// name: with the built-in names, ["Default", "Water"] gives bits 0 and 4, which is 17. An empty
// list gives an empty mask.
LayerMask FieldTraits<LayerMask>::parse(const Json& j, LoadContext& c) {
    if (j.is_number_integer()) return LayerMask{static_cast<uint32_t>(j.get<long long>())};
    if (!j.is_array())
        c.fail("expected a layer mask: a number or a list of layer names, got " + jsonTypeName(j));
    uint32_t bits = 0;
    for (size_t i = 0; i < j.size(); ++i) {
        LoadContext::Scope s(c, std::to_string(i));
        // An entry that is not a string is given -1 as well, so it shares the error for unknown
        // names.
        int l = j[i].is_string() ? designerLayers().layer(j[i].get<std::string>()) : -1;
        if (l < 0) c.fail("expected a layer name from physics.json, got " + j[i].dump());
        bits |= 1u << l;
    }
    return LayerMask{bits};
}
// Written as a number even if the mask was read from names; parse accepts both forms, so the value
// survives the round trip.
Json FieldTraits<LayerMask>::dump(LayerMask m) {
    return m.bits;
}
const FieldKind& FieldTraits<LayerMask>::kind() {
    return valueKind<LayerMask>();
}

// Keys that are absent keep the defaults of JointDrive, so a drive without maximumForce has the
// largest float as its limit.
JointDrive FieldTraits<JointDrive>::parse(const Json& j, LoadContext& c) {
    if (!j.is_object())
        c.fail("expected {\"positionSpring\", \"positionDamper\", \"maximumForce\"}, got " + jsonTypeName(j));
    JointDrive d;
    for (auto& [key, value] : j.items()) {
        LoadContext::Scope s(c, key);
        float* target = key == "positionSpring"   ? &d.positionSpring
                        : key == "positionDamper" ? &d.positionDamper
                        : key == "maximumForce"   ? &d.maximumForce
                                                  : nullptr;
        if (!target) c.fail("expected positionSpring, positionDamper or maximumForce");
        // Zero passes, so a spring or damper can be switched off explicitly; negative values are
        // refused.
        if (!value.is_number() || value.get<double>() < 0)
            c.fail("expected a number of 0 or more, got " + value.dump());
        *target = FieldTraits<float>::parse(value, c);
    }
    return d;
}
Json FieldTraits<JointDrive>::dump(const JointDrive& d) {
    return Json{{"positionSpring", d.positionSpring},
                {"positionDamper", d.positionDamper},
                {"maximumForce", d.maximumForce}};
}
const FieldKind& FieldTraits<JointDrive>::kind() {
    return valueKind<JointDrive>();
}

// ---- Settings ----

PhysicsSettings PhysicsSettings::fromJson(const Json& j, const std::string& file) {
    // Checks the keys, then reads each setting over its default, so an empty object yields the
    // default settings.
    if (!j.is_object()) throw DataError(file, "", "expected an object");
    static const char* const kKeys[] = {"gravity",
                                        "solverIterations",
                                        "sleepLinearVelocity",
                                        "sleepAngularVelocity",
                                        "touchDistance",
                                        "layers",
                                        "ignoreCollisions",
                                        "comment",
                                        "kinematicTeleportDistance"};
    // A misspelt key is an error here, since it would otherwise leave its setting at the default
    // unnoticed. The key "comment" is accepted but not read.
    for (auto& item : j.items()) {
        const std::string& key = item.key();
        if (std::find_if(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return key == k; }) ==
            std::end(kKeys))
            throw DataError(file, "/" + key, "unknown key");
    }
    PhysicsSettings s;
    LoadContext ctx{file, "", nullptr, {}, {}};
    // Reads one optional number. An absent key leaves out as it was; the bounds are inclusive and
    // tested as double, before the value is narrowed to float.
    auto number = [&](const char* key, float& out, float lo, float hi) {
        if (!j.contains(key)) return;
        LoadContext::Scope sc(ctx, key);
        const Json& v = j[key];
        if (!v.is_number() || v.get<double>() < lo || v.get<double>() > hi)
            ctx.fail("expected a number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", got " +
                     v.dump());
        out = v.get<float>();
    };
    if (j.contains("gravity")) {
        LoadContext::Scope sc(ctx, "gravity");
        s.gravity = FieldTraits<Vec3>::parse(j["gravity"], ctx);
    }
    // The helper writes floats, so the count takes a detour through one and loses any fraction:
    // 12.7 becomes 12.
    float iterations = static_cast<float>(s.solverIterations);
    number("solverIterations", iterations, 1, 200);
    s.solverIterations = static_cast<int>(iterations);
    number("sleepLinearVelocity", s.sleepLinearVelocity, 0, 100);
    number("sleepAngularVelocity", s.sleepAngularVelocity, 0, 100);
    number("touchDistance", s.touchDistance, 0, 1);
    number("kinematicTeleportDistance", s.kinematicTeleportDistance, 0, 1e6f);
    // Gets the whole object and picks out its own two keys, which is why they had to be in the key
    // list above.
    s.layers = LayerTable::fromJson(j, file);
    return s;
}

PhysicsSettings PhysicsSettings::load(Content& content, const std::string& path) {
    return fromJson(content.readJson(path), path);
}

}  // namespace snap
