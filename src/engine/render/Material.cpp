/*
 * Turns JSON into Material objects and image files into pixel buffers. A material reference
 * reaches loadMaterialAsset through the Content registry; a path is read from its own file, an
 * object is parsed in place, and both end in Material::fromJson. That checks the keys first, then
 * fills the fields and loads the texture. Failures go through LoadContext::fail, and the code
 * after such a call relies on it not returning.
 */
#include "engine/render/Material.h"

#include <stb/stb_image.h>
#include <nlohmann/json.hpp>

#include "engine/scene/Content.h"

namespace snap {

namespace {

constexpr int kRgba = 4;
const char* const kMaterialKeys[] = {"type",    "comment",  "name",  "color",
                                     "texture", "emission", "unlit", "transparent"};

void checkKeys(const Json& j, LoadContext& ctx) {
    for (auto& [key, value] : j.items()) {
        bool known =
            std::find(std::begin(kMaterialKeys), std::end(kMaterialKeys), key) != std::end(kMaterialKeys);
        if (!known) {
            LoadContext::Scope s(ctx, key);
            ctx.fail("unknown field \"" + key +
                     "\" of Material (known: color, texture, emission, unlit, transparent)");
        }
    }
    // The contains test must come first: indexing a const JSON object with a key it lacks is
    // undefined.
    if (!j.contains("type") || j["type"] != "Material")
        ctx.fail("expected an object with \"type\": \"Material\"");
}

template <class T>
T fieldOr(const Json& j, const char* key, T fallback, LoadContext& ctx) {
    if (!j.contains(key)) return fallback;
    // The scope adds the key to the context while the value is parsed, so an error can name the
    // field.
    LoadContext::Scope s(ctx, key);
    return FieldTraits<T>::parse(j[key], ctx);
}

std::shared_ptr<void> loadMaterialAsset(const Json& j, LoadContext& ctx) {
    if (j.is_string()) {
        std::string path = j.get<std::string>();
        // The file is parsed under a context made from its own path, not the caller's, and shares
        // the caller's content.
        LoadContext inner{path, "", ctx.content, {}, {}};
        auto m = Material::fromJson(readReferenced(path, ctx), inner);
        if (m->name.empty()) m->name = path;
        return m;
    }
    if (!j.is_object())
        ctx.fail("expected a material file path or an inline {\"type\": \"Material\"}, got " +
                 jsonTypeName(j));
    return Material::fromJson(j, ctx);
}

// Registers the loader during static initialisation. Loaders return shared_ptr<void>, so the
// typeid given here must match what loadMaterialAsset really makes.
const bool kRegistered = [] {
    Content::registerAssetLoader(typeid(Material), loadMaterialAsset);
    return true;
}();

}  // namespace

std::shared_ptr<Material> Material::clone() const {
    // Copied field by field, so a new Material field must be added here too. The texture is shared
    // with the original, not duplicated.
    auto m = std::make_shared<Material>();
    m->name = name;
    m->color = color;
    m->texture = texture;
    m->emission = emission;
    m->unlit = unlit;
    m->transparent = transparent;
    return m;
}

const std::shared_ptr<Material>& Material::fallback() {
    // One instance serves every caller; changing it would recolour whatever else falls back to it.
    static const std::shared_ptr<Material> m = [] {
        auto d = std::make_shared<Material>();
        d->name = "Default";
        return d;
    }();
    return m;
}

std::shared_ptr<Material> Material::fromJson(const Json& j, LoadContext& ctx) {
    if (!j.is_object()) ctx.fail("expected a Material object, got " + jsonTypeName(j));
    checkKeys(j, ctx);
    auto m = std::make_shared<Material>();
    m->name = fieldOr<std::string>(j, "name", "", ctx);
    m->color = fieldOr(j, "color", m->color, ctx);
    m->emission = fieldOr(j, "emission", m->emission, ctx);
    m->unlit = fieldOr(j, "unlit", false, ctx);
    m->transparent = fieldOr(j, "transparent", false, ctx);
    if (j.contains("texture")) {
        LoadContext::Scope s(ctx, "texture");
        if (!j["texture"].is_string())
            ctx.fail("expected the path of a PNG file, got " + jsonTypeName(j["texture"]));
        m->texture = loadImageFile(j["texture"].get<std::string>(), ctx);
    }
    return m;
}

std::shared_ptr<Image> loadImageFile(const std::string& relativePath, LoadContext& ctx) {
    if (!ctx.content) ctx.fail("expected a content folder to load \"" + relativePath + "\" from");
    std::filesystem::path full = ctx.content->root() / relativePath;
    int w = 0, h = 0, n = 0;
    // Asking for four channels makes stb convert other layouts to RGBA. The file's own channel
    // count lands in n and is not used for the size.
    stbi_uc* data = stbi_load(full.string().c_str(), &w, &h, &n, kRgba);
    if (!data)
        ctx.fail("expected a readable PNG at \"" + relativePath + "\" (" + stbi_failure_reason() + ")");
    auto img = std::make_shared<Image>();
    img->width = w;
    img->height = h;
    img->channels = kRgba;
    // The cast comes first so the product is computed in size_t; a 2 x 2 image copies 16 bytes.
    img->pixels.assign(data, data + static_cast<size_t>(w) * h * kRgba);
    stbi_image_free(data);
    return img;
}

}  // namespace snap
