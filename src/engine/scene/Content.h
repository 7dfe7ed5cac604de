// Designer data: JSON files under the content folder, compiled once into templates and assets
// and cached by path. A template (prefab) is a tree of objects with their components and
// field values; a scene file is a template with several roots.
//
// Object node:   {"name": "Crate", "tag": "Obstacle", "layer": 8, "active": true,
//                 "position": [0, 0, 5], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//                 "components": [{"type": "BoxCollider", "size": [1, 1, 1]}],
//                 "children": [ ...nodes... ]}
// Template node: {"template": "templates/Enemy.json", "name": "Enemy1", "position": [...],
//                 "overrides": [{"type": "EnemySC", "_Speed": 4}]}  (a nested instance)
// Template file: {"root": node}            Scene file: {"objects": [nodes...]}
// Data asset:    {"type": "PlayerSo", ...fields}
// Unknown keys, components and fields are errors: DataError names file, JSON path, expectation.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Reflect.h"

namespace snap {

class Scene;
class Transform;
class GameObject;

struct BoundSetter {
    FieldInfo::Setter set;
    int nodeBase = 0;  // where the nodes of the file that wrote this value start
};

struct CompiledComponent {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    std::vector<BoundSetter> setters;
};

struct TemplateNode {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::one();
    int parent = -1;  // index into nodes; parents always come before their children
    std::vector<CompiledComponent> components;
};

class Template {
  public:
    const std::string& path() const { return path_; }
    const std::vector<TemplateNode>& nodes() const { return nodes_; }
    // Index of each root node (one for a template file, any number for a scene).
    const std::vector<int>& roots() const { return roots_; }

  private:
    friend class TemplateCompiler;
    std::string path_;
    std::vector<TemplateNode> nodes_;
    std::vector<int> roots_;
};

class Content {
  public:
    explicit Content(std::filesystem::path root);
    ~Content();

    const std::filesystem::path& root() const { return root_; }
    // Reads a JSON file under the content root; DataError when missing or not JSON.
    Json readJson(const std::string& relativePath) const;

    // Compiled once and cached; throws DataError.
    std::shared_ptr<const Template> loadTemplate(const std::string& relativePath);
    // As loadTemplate, reporting a missing or broken file against the file that names it.
    std::shared_ptr<const Template> loadTemplateFrom(const std::string& relativePath, LoadContext& from);
    // For TemplateRef fields: the file must exist (else DataError against the naming file), but
    // it is compiled on first use, not with the file that names it (a level catalogue names
    // every course). Returns the template when it is compiled already, else null.
    std::shared_ptr<const Template> referTemplate(const std::string& relativePath, LoadContext& from);
    // A TemplateRef's first use: compiles the file, or reports broken data once (naming the file,
    // the JSON path and the expectation) and answers null, so the game carries on without it.
    std::shared_ptr<const Template> useTemplate(const std::string& relativePath);
    // Compiles JSON that did not come from a file (tests, generated levels).
    std::shared_ptr<const Template> compileTemplate(const Json& json, const std::string& nameForMessages);

    // A data asset or other shared asset by path (cached) or inline JSON object.
    template <class T>
    std::shared_ptr<T> loadAsset(const std::string& relativePath) {
        return std::static_pointer_cast<T>(loadAsset(typeid(T), relativePath));
    }
    std::shared_ptr<void> loadAsset(const std::type_info& type, const std::string& relativePath);
    std::shared_ptr<void> loadAsset(const std::type_info& type, const Json& j, LoadContext& ctx);

    // Asset types that are not reflected data (meshes, materials, sounds) supply a loader.
    using AssetLoader = std::function<std::shared_ptr<void>(const Json& json, LoadContext& ctx)>;
    // shareInline: inline objects with the same JSON load once and are shared, as files are
    // (for assets nothing edits after loading, such as meshes).
    static void registerAssetLoader(const std::type_info& type, AssetLoader loader, bool shareInline = false);

    // The path an asset came from ("" for inline ones).
    std::string pathOf(const void* asset) const;
    static Content* current();

    // Drops cached templates and assets (not the ones still in use elsewhere).
    void clearCache();

  private:
    friend class TemplateCompiler;
    std::filesystem::path root_;
    std::unordered_map<std::string, std::shared_ptr<const Template>> templates_;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> assets_;
    std::unordered_map<const void*, std::string> assetPaths_;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> inlineAssets_;  // by JSON
    std::vector<std::string> loadingStack_;  // catches templates that include themselves
    std::unordered_map<std::string, std::string> brokenTemplates_;  // path -> what was reported
};

// Instantiates a template into a scene: every object, component and field first, then Awake
// parent-first for objects active in the hierarchy. Returns the first root.
// position/rotation, when given, place the root in the world.
GameObject* instantiate(const Template& tpl, Scene& scene, std::optional<Vec3> position = std::nullopt,
                        std::optional<Quat> rotation = std::nullopt, Transform* parent = nullptr);
inline GameObject* instantiate(const TemplateRef& ref, Scene& scene,
                               std::optional<Vec3> position = std::nullopt,
                               std::optional<Quat> rotation = std::nullopt, Transform* parent = nullptr) {
    const Template* t = ref.get();
    return t ? instantiate(*t, scene, position, rotation, parent) : nullptr;
}
// Into the engine's active scene.
GameObject* instantiate(const TemplateRef& ref, Vec3 position, Quat rotation, Transform* parent = nullptr);

// Every field of a reflected object as JSON (state dumps).
Json dumpFields(const TypeInfo& type, const void* object);

// The JSON of a file another file names (a mesh's material, an animator's controller); a missing
// or unreadable file fails in the naming file's context ("meshes/Crate.json: /parts/0/material:
// ...") so the designer sees both.
Json readReferenced(const std::string& path, LoadContext& ctx);

}  // namespace snap
