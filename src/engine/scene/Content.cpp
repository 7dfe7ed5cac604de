/*
 * Turns the JSON of a content folder into templates and assets, and templates into live objects.
 * TemplateCompiler flattens an object tree in two phases: nodes with their component types first,
 * then fields and overrides, compiled to setters that may refer to objects by index. instantiate
 * follows the same order: objects, setters, root placement, activation. Content caches what it
 * loads by path, and its loading stack spans nested compilers, which is how inclusion cycles and
 * too deep nesting are found. Errors go through a LoadContext, which carries the file and JSON
 * path for the message.
 */
#include "engine/scene/Content.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/JsonFile.h"
#include "engine/scene/Scene.h"

namespace snap {
namespace {

// The Content constructed last, until it is destroyed; not an owner.
Content* gCurrent = nullptr;

struct RegisteredLoader {
    Content::AssetLoader load;
    bool shareInline = false;
};

// A function-local static is built on first use, so loaders can be registered from static
// initializers of other source files whatever order those run in.
std::map<std::type_index, RegisteredLoader>& assetLoaders() {
    static std::map<std::type_index, RegisteredLoader> loaders;
    return loaders;
}

// Designer data names files inside the content folder only.
void checkRelative(const std::string& path, const LoadContext& ctx) {
    std::filesystem::path p(path);
    bool escapes =
        p.is_absolute() || std::any_of(p.begin(), p.end(), [](auto& part) { return part == ".."; });
    if (path.empty() || escapes) ctx.fail("expected a path inside the content folder, got \"" + path + "\"");
}

// Deeper trees would only come from broken or hostile data, and every walk over objects
// (compiling, activation, transforms) recurses through them.
constexpr int kMaxObjectDepth = 64;
// Template files instancing template files (or naming them in fields), outermost included.
constexpr size_t kMaxTemplateNesting = 16;
// Coordinates in metres; far beyond any course, still well inside what physics can step.
constexpr float kMaxCoordinate = 1e5f;

// addNode rejects keys that are not listed here, so a new object key has to be added to this list
// as well as to the code that reads it.
const char* const kObjectKeys[] = {"name",  "tag",        "layer",    "active",   "position",  "rotation",
                                   "scale", "components", "children", "template", "overrides", "comment"};

}  // namespace

// Compiles one file's object tree into a flat, parent-first node list.
class TemplateCompiler {
  public:
    TemplateCompiler(Content& content, std::string file) : content_(content) {
        ctx_.file = std::move(file);
        ctx_.content = &content;
        // These callbacks capture this and read tpl_, so the compiler must stay at one address
        // while its context is in use. They let field parsing look up objects of the file being
        // compiled.
        ctx_.findNode = [this](const std::string& path) { return findNode(path); };
        ctx_.nodeComponents = [this](int node) { return componentNames(node); };
    }

    std::shared_ptr<Template> compile(const Json& j) {
        tpl_ = std::make_shared<Template>();
        tpl_->path_ = ctx_.file;
        if (!j.is_object())
            ctx_.fail("expected an object with \"root\" (a template) or \"objects\" (a scene)");
        for (auto& [key, value] : j.items())
            if (key != "root" && key != "objects" && key != "comment")
                ctx_.fail("unknown key \"" + key + "\": expected \"root\" or \"objects\"");
        // Equal answers mean that both keys are present or that neither is; both cases are errors.
        if (j.contains("root") == j.contains("objects"))
            ctx_.fail("expected exactly one of \"root\" (a template) or \"objects\" (a scene)");
        singleRoot_ = j.contains("root");
        if (singleRoot_) {
            LoadContext::Scope s(ctx_, "root");
            tpl_->roots_.push_back(addNode(j["root"], -1));
        } else {
            LoadContext::Scope s(ctx_, "objects");
            if (!j["objects"].is_array()) ctx_.fail("expected a list of objects");
            for (size_t i = 0; i < j["objects"].size(); ++i) {
                LoadContext::Scope si(ctx_, std::to_string(i));
                tpl_->roots_.push_back(addNode(j["objects"][i], -1));
            }
        }
        // Fields last: references may point at any object of the file.
        for (PendingComponents& p : pending_) compileComponents(p);
        // Overrides come after the components' own fields because setters run in the order they
        // were added, so the override is the last to write. A nested file's overrides are already
        // among its copied setters, so the outer file wins over the inner one.
        for (PendingOverride& o : overrides_) compileOverride(o);
        return tpl_;
    }

  private:
    struct PendingComponents {
        // An index rather than a pointer, because nodes_ may reallocate while the tree is still
        // being read.
        int node;
        Json list;
        std::string jsonPath;
    };
    struct PendingOverride {
        int node;  // the nested instance's root
        Json list;
        // Saved so that an error in the later phase still names the place where the list stands in
        // the file.
        std::string jsonPath;
    };

    int addNode(const Json& j, int parent) {
        if (!j.is_object()) ctx_.fail("expected an object node, got " + jsonTypeName(j));
        for (auto& [key, value] : j.items())
            if (std::find(std::begin(kObjectKeys), std::end(kObjectKeys), key) == std::end(kObjectKeys))
                ctx_.fail(
                    "unknown key \"" + key +
                    "\": expected name, tag, layer, active, position, rotation, scale, components, children, "
                    "template or overrides");
        int index = j.contains("template") ? addNestedTemplate(j, parent) : addPlainNode(j, parent);
        // Valid until the children are added, since they grow nodes_ and may move it; past this
        // point the code uses index.
        TemplateNode& n = tpl_->nodes_[static_cast<size_t>(index)];
        readNodeHeader(j, n);
        if (j.contains("children")) {
            LoadContext::Scope s(ctx_, "children");
            if (!j["children"].is_array()) ctx_.fail("expected a list of child objects");
            for (size_t i = 0; i < j["children"].size(); ++i) {
                LoadContext::Scope si(ctx_, std::to_string(i));
                // A child is added after its parent, which gives the parent-first order that
                // findBelow, the depth count and instantiate rely on.
                addNode(j["children"][i], index);
            }
        }
        return index;
    }

    // Counts the node itself and its ancestors: -1 gives 0 and a root gives 1.
    int depthOf(int node) const {
        int depth = 0;
        for (; node >= 0; node = tpl_->nodes_[static_cast<size_t>(node)].parent) ++depth;
        return depth;
    }

    void failTooDeep() const {
        ctx_.fail("expected objects nested at most " + std::to_string(kMaxObjectDepth) +
                  " deep, counting the objects of template instances");
    }

    int addPlainNode(const Json& j, int parent) {
        if (j.contains("overrides"))
            ctx_.fail("\"overrides\" belongs to template instances (objects with \"template\")");
        // The new node sits one below its parent, so a chain of 64 objects passes and the 65th
        // fails.
        if (depthOf(parent) + 1 > kMaxObjectDepth) failTooDeep();
        TemplateNode n;
        n.parent = parent;
        int index = static_cast<int>(tpl_->nodes_.size());
        tpl_->nodes_.push_back(std::move(n));
        if (j.contains("components")) {
            LoadContext::Scope s(ctx_, "components");
            if (!j["components"].is_array()) ctx_.fail("expected a list of components");
            // The fields wait for the second phase, because they may refer to objects that have
            // not been read yet.
            pending_.push_back({index, j["components"], ctx_.jsonPath});
            // Component types are checked now so that references can rely on them.
            for (size_t i = 0; i < j["components"].size(); ++i) {
                LoadContext::Scope si(ctx_, std::to_string(i));
                const Json& c = j["components"][i];
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                    ctx_.fail("expected a component {\"type\": \"Name\", ...fields}");
                const TypeInfo* type = TypeRegistry::instance().find(c["type"].get<std::string>());
                if (!type || !type->makeComponent)
                    ctx_.fail("unknown component type \"" + c["type"].get<std::string>() + "\"");
                // One entry per list element, in list order, with no setters yet;
                // compileComponents matches the two by index.
                tpl_->nodes_[static_cast<size_t>(index)].components.push_back({type, true, {}});
            }
        }
        return index;
    }

    int addNestedTemplate(const Json& j, int parent) {
        LoadContext::Scope s(ctx_, "template");
        if (!j["template"].is_string()) ctx_.fail("expected the path of a template file");
        if (j.contains("components"))
            ctx_.fail(
                "a template instance cannot add components; put them in a child object or the template");
        std::string path = j["template"].get<std::string>();
        // The result may come from the cache and be shared with other users, so its nodes are
        // copied below and the template itself is left unchanged.
        std::shared_ptr<const Template> inner = content_.loadTemplateFrom(path, ctx_);
        if (inner->roots().size() != 1)
            ctx_.fail("expected a template file with one \"root\", \"" + path + "\" is a scene");
        int base = static_cast<int>(tpl_->nodes_.size());
        const int outerDepth = depthOf(parent);
        // Depth is checked before anything is copied. Parents precede children, so one pass is
        // enough: under an outer depth of 3, the inner root gets 4 and its child 5.
        std::vector<int> innerDepth(inner->nodes().size(), 0);
        for (size_t i = 0; i < innerDepth.size(); ++i) {
            int p = inner->nodes()[i].parent;
            innerDepth[i] = (p < 0 ? outerDepth : innerDepth[static_cast<size_t>(p)]) + 1;
            if (innerDepth[i] > kMaxObjectDepth) failTooDeep();
        }
        for (const TemplateNode& src : inner->nodes()) {
            TemplateNode n = src;
            // Inner indices shift by the number of nodes already present: with base 5, an inner
            // parent of 2 becomes 7. The inner root hangs on the outer parent instead.
            n.parent = src.parent < 0 ? parent : src.parent + base;
            for (CompiledComponent& c : n.components)
                for (BoundSetter& b : c.setters) b.nodeBase += base;
            tpl_->nodes_.push_back(std::move(n));
        }
        int root = base + inner->roots()[0];
        if (j.contains("overrides")) {
            // "overrides" stands beside "template" in the object, not inside it, so the part added
            // by the outer scope is cut off before the error path is extended.
            ctx_.jsonPath.resize(ctx_.jsonPath.size() - std::string("/template").size());
            LoadContext::Scope so(ctx_, "overrides");
            if (!j["overrides"].is_array())
                ctx_.fail("expected a list of {\"type\": \"Component\", ...fields}");
            overrides_.push_back({root, j["overrides"], ctx_.jsonPath});
            ctx_.jsonPath += "/template";
        }
        return root;
    }

    void readNodeHeader(const Json& j, TemplateNode& n) {
        // Keys that are missing leave the node as it is, so a template instance keeps the name,
        // tag, active flag and placement of the inner root unless it states its own. The parser is
        // chosen by the type of the destination.
        auto read = [&](const char* key, auto& out) {
            if (!j.contains(key)) return;
            LoadContext::Scope s(ctx_, key);
            out = FieldTraits<std::decay_t<decltype(out)>>::parse(j[key], ctx_);
        };
        read("name", n.name);
        read("tag", n.tag);
        read("active", n.active);
        read("position", n.position);
        // An inherited position already passed this check when its own file was compiled, so a
        // value that fails here was read from j, and j["position"] exists for the message.
        const float coordinates[3] = {n.position.x, n.position.y, n.position.z};
        for (int i = 0; i < 3; ++i)
            if (std::fabs(coordinates[i]) > kMaxCoordinate) {
                LoadContext::Scope s(ctx_, "position");
                LoadContext::Scope si(ctx_, std::to_string(i));
                ctx_.fail("expected a coordinate from -" + formatBound(kMaxCoordinate) + " to " +
                          formatBound(kMaxCoordinate) + " metres, got " + j["position"][i].dump());
            }
        read("rotation", n.rotation);
        read("scale", n.scale);
        if (j.contains("layer")) {
            LoadContext::Scope s(ctx_, "layer");
            n.layer = FieldTraits<int>::parse(j["layer"], ctx_);
            if (n.layer < 0 || n.layer > 31)
                ctx_.fail("expected a layer from 0 to 31, got " + j["layer"].dump());
        }
        // A template instance may omit the name because it was copied from the inner root.
        if (n.name.empty() && !j.contains("template")) ctx_.fail("expected a \"name\" for every object");
    }

    void compileComponents(PendingComponents& p) {
        ctx_.jsonPath = p.jsonPath;
        // Holding a reference is fine in this phase, as the node list no longer grows.
        auto& comps = tpl_->nodes_[static_cast<size_t>(p.node)].components;
        for (size_t i = 0; i < p.list.size(); ++i) {
            LoadContext::Scope si(ctx_, std::to_string(i));
            compileFields(p.list[i], comps[i], /*skipType=*/true);
        }
    }

    void compileOverride(PendingOverride& o) {
        ctx_.jsonPath = o.jsonPath;
        for (size_t i = 0; i < o.list.size(); ++i) {
            LoadContext::Scope si(ctx_, std::to_string(i));
            const Json& entry = o.list[i];
            if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
                ctx_.fail("expected {\"type\": \"Component\", \"path\": \"optional/child\", ...fields}");
            // Without a "path" the override applies to the root of the instance.
            int node = o.node;
            if (entry.contains("path")) {
                LoadContext::Scope sp(ctx_, "path");
                node = entry["path"].is_string() ? findBelow(o.node, entry["path"].get<std::string>()) : -1;
                if (node < 0) ctx_.fail("expected a path to an object inside the template instance");
            }
            std::string type = entry["type"].get<std::string>();
            auto& comps = tpl_->nodes_[static_cast<size_t>(node)].components;
            // Takes the first component of that type, so with two of the same type on one object
            // the second cannot be reached by an override.
            auto it = std::find_if(comps.begin(), comps.end(), [&](auto& c) { return c.type->name == type; });
            if (it == comps.end()) ctx_.fail("the instance has no component \"" + type + "\" to override");
            compileFields(entry, *it, true);
        }
    }

    void compileFields(const Json& j, CompiledComponent& c, bool skipType) {
        for (auto& [key, value] : j.items()) {
            if ((skipType && key == "type") || key == "path" || key == "comment") continue;
            LoadContext::Scope s(ctx_, key);
            if (key == "enabled") {
                // Kept on the component rather than as a setter, because instantiate applies it
                // while creating the object, before the setters run. An override simply replaces
                // the value.
                c.enabled = FieldTraits<bool>::parse(value, ctx_);
                continue;
            }
            const FieldInfo* f = c.type->field(key);
            if (!f) {
                std::string known;
                for (auto& fi : c.type->fields) known += (known.empty() ? "" : ", ") + fi.name;
                ctx_.fail("unknown field \"" + key + "\" of " + c.type->name +
                          " (its fields: " + (known.empty() ? "none" : known) + ", enabled)");
            }
            // Base 0 means that indices count from the start of this file's nodes. An override
            // therefore refers to objects of the outer file even though it sits beside setters
            // copied from the inner one, which is why the base belongs to the setter and not to
            // the component.
            c.setters.push_back({f->compile(value, ctx_), 0});
        }
    }

    // Walks one name per step and returns -1 when a step finds no child. Empty parts and "." are
    // skipped, so "" gives the starting node and "a//b" equals "a/b".
    int findBelow(int from, const std::string& path) const {
        int cur = from;
        std::stringstream ss(path);
        std::string part;
        while (std::getline(ss, part, '/')) {
            if (part.empty() || part == ".") continue;
            int next = -1;
            // Children have higher indices than their parent, so the search can start just after
            // cur. Among siblings of the same name the first one wins.
            for (size_t i = static_cast<size_t>(cur) + 1; i < tpl_->nodes_.size(); ++i)
                if (tpl_->nodes_[i].parent == cur && tpl_->nodes_[i].name == part) {
                    next = static_cast<int>(i);
                    break;
                }
            if (next < 0) return -1;
            cur = next;
        }
        return cur;
    }

    // Template files: paths start below the root ("" is the root). Scenes: at a root's name.
    int findNode(const std::string& path) const {
        if (singleRoot_) return findBelow(tpl_->roots_[0], path);
        // Without a slash, first is the whole path. "Car/Wheel" picks the root "Car" and looks for
        // "Wheel" below it; if that fails, a second root named "Car" is not tried.
        size_t slash = path.find('/');
        std::string first = path.substr(0, slash);
        for (int r : tpl_->roots_)
            if (tpl_->nodes_[static_cast<size_t>(r)].name == first)
                return slash == std::string::npos ? r : findBelow(r, path.substr(slash + 1));
        return -1;
    }

    std::vector<std::string> componentNames(int node) const {
        std::vector<std::string> out;
        for (auto& c : tpl_->nodes_[static_cast<size_t>(node)].components) out.push_back(c.type->name);
        return out;
    }

    Content& content_;
    LoadContext ctx_;
    std::shared_ptr<Template> tpl_;
    bool singleRoot_ = true;
    std::vector<PendingComponents> pending_;
    std::vector<PendingOverride> overrides_;
};

Content::Content(std::filesystem::path root) : root_(std::move(root)) {
    gCurrent = this;
}

Content::~Content() {
    // A newer Content may have taken over the pointer, and destroying an older one must not clear
    // it.
    if (gCurrent == this) gCurrent = nullptr;
}

Content* Content::current() {
    return gCurrent;
}

Json Content::readJson(const std::string& relativePath) const {
    LoadContext ctx{relativePath, "", nullptr, {}, {}};
    checkRelative(relativePath, ctx);
    return readJsonFile(root_ / relativePath, relativePath);
}

std::shared_ptr<const Template> Content::loadTemplate(const std::string& relativePath) {
    LoadContext ctx{relativePath, "", this, {}, {}};
    return loadTemplateFrom(relativePath, ctx);
}

// The caller's context receives errors about the reference itself, such as a missing file or a
// cycle, so the message points at the place that names the template. Errors within the file are
// reported by its own compiler.
std::shared_ptr<const Template> Content::loadTemplateFrom(const std::string& relativePath,
                                                          LoadContext& from) {
    checkRelative(relativePath, from);
    // Templates enter the cache once they are fully compiled, so a hit cannot be one that is still
    // loading. It also returns before the nesting limit is tested.
    if (auto it = templates_.find(relativePath); it != templates_.end()) return it->second;
    if (std::find(loadingStack_.begin(), loadingStack_.end(), relativePath) != loadingStack_.end())
        from.fail("expected no template to include itself, but \"" + relativePath + "\" does");
    // The stack holds the files now being compiled: with 16 on it, a 17th that is not cached
    // fails.
    if (loadingStack_.size() >= kMaxTemplateNesting)
        from.fail("expected templates nested at most " + std::to_string(kMaxTemplateNesting) +
                  " files deep, but \"" + relativePath + "\" would be deeper (from \"" +
                  loadingStack_.front() + "\")");
    if (!std::filesystem::exists(root_ / relativePath))
        from.fail("expected a template file \"" + relativePath +
                  "\" in the content folder, but there is none");
    Json j = readJson(relativePath);
    // Pushed after the file was read, so a failed read leaves nothing to undo. From here both ways
    // out must pop, or a later load of this path would be reported as including itself.
    loadingStack_.push_back(relativePath);
    try {
        TemplateCompiler compiler(*this, relativePath);
        std::shared_ptr<const Template> t = compiler.compile(j);
        loadingStack_.pop_back();
        templates_[relativePath] = t;
        return t;
    } catch (...) {
        loadingStack_.pop_back();
        throw;
    }
}

// Checks a reference without compiling its target. Null means that the file exists but is not in
// the cache yet; a missing file fails instead. The target may thus be a file that is still being
// compiled.
std::shared_ptr<const Template> Content::referTemplate(const std::string& relativePath, LoadContext& from) {
    checkRelative(relativePath, from);
    if (auto it = templates_.find(relativePath); it != templates_.end()) return it->second;
    if (!std::filesystem::exists(root_ / relativePath))
        from.fail("expected a template file \"" + relativePath +
                  "\" in the content folder, but there is none");
    return nullptr;
}

std::shared_ptr<const Template> Content::useTemplate(const std::string& relativePath) {
    if (auto it = templates_.find(relativePath); it != templates_.end()) return it->second;
    // A file that failed once is not tried or logged again until clearCache.
    if (brokenTemplates_.count(relativePath)) return nullptr;
    try {
        return loadTemplate(relativePath);
    } catch (const DataError& e) {
        brokenTemplates_[relativePath] = e.what();
        log::error(std::string(e.what()) + " (nothing is made from \"" + relativePath + "\")");
        return nullptr;
    }
}

// The result is not cached, and the name is not put on the loading stack; it serves error
// messages.
std::shared_ptr<const Template> Content::compileTemplate(const Json& json,
                                                         const std::string& nameForMessages) {
    TemplateCompiler compiler(*this, nameForMessages);
    return compiler.compile(json);
}

void Content::registerAssetLoader(const std::type_info& type, AssetLoader loader, bool shareInline) {
    // Registering a type again replaces its earlier loader.
    assetLoaders()[std::type_index(type)] = {std::move(loader), shareInline};
}

std::shared_ptr<void> Content::loadAsset(const std::type_info& type, const std::string& relativePath) {
    LoadContext ctx{relativePath, "", this, {}, {}};
    return loadAsset(type, Json(relativePath), ctx);
}

// A string is a path, and its result is cached by type and path, so the same file can be loaded as
// two types. Other JSON is an inline asset.
std::shared_ptr<void> Content::loadAsset(const std::type_info& type, const Json& j, LoadContext& ctx) {
    const bool byPath = j.is_string();
    std::string path = byPath ? j.get<std::string>() : "";
    auto key = std::make_pair(std::type_index(type), path);
    if (byPath)
        if (auto it = assets_.find(key); it != assets_.end()) return it->second;

    std::shared_ptr<void> asset;
    if (auto loader = assetLoaders().find(std::type_index(type)); loader != assetLoaders().end()) {
        // Renderers that share a mesh and material draw in one batch, so identical inline
        // shapes across a level become one mesh.
        const bool share = !byPath && loader->second.shareInline && j.is_object();
        // The dumped text is the key, so inline objects share an asset when their dumps are equal.
        // It is built before the loader runs and moved into the cache afterwards.
        std::pair<std::type_index, std::string> inlineKey{std::type_index(type), share ? j.dump() : ""};
        if (share)
            if (auto it = inlineAssets_.find(inlineKey); it != inlineAssets_.end()) return it->second;
        // A registered loader gets the JSON as written, even when it is a path, and has to read
        // the file itself.
        asset = loader->second.load(j, ctx);
        if (share && asset) inlineAssets_[std::move(inlineKey)] = asset;
    } else {
        const TypeInfo* info = TypeRegistry::instance().find(type);
        if (!info || !info->makeAsset) ctx.fail("expected an asset of a type the game knows how to load");
        if (!byPath && !j.is_object())
            ctx.fail("expected the path of a " + info->name + " file or an inline object");
        // readJson makes the same check, but with a context of its own; doing it here first
        // reports a bad path at the place that uses it.
        if (byPath) checkRelative(path, ctx);
        Json data = byPath ? readJson(path) : j;
        // Errors in a referenced file name that file from its top, while errors in an inline
        // object keep the position in the surrounding file.
        LoadContext inner{byPath ? path : ctx.file, byPath ? "" : ctx.jsonPath, this, {}, {}};
        if (!data.is_object() || !data.contains("type") || data["type"] != info->name)
            inner.fail("expected an object with \"type\": \"" + info->name + "\"");
        asset = info->makeAsset();
        InstantiateContext none;
        for (auto& [k, v] : data.items()) {
            if (k == "type" || k == "comment") continue;
            LoadContext::Scope s(inner, k);
            const FieldInfo* f = info->field(k);
            if (!f) inner.fail("unknown field \"" + k + "\" of " + info->name);
            // Unlike component setters, which are stored for instantiate, this one runs at once on
            // the new asset. The context is empty because no objects exist here.
            f->compile(v, inner)(asset.get(), none);
        }
        // Runs after the fields are set, so it sees the finished asset.
        if (info->check) info->check(asset.get(), inner);
    }
    if (byPath && asset) {
        assets_[key] = asset;
        // The raw address is a usable key because assets_ keeps the asset alive, so the address
        // cannot be reused while this entry exists. The two maps must therefore be cleared
        // together, as clearCache does.
        assetPaths_[asset.get()] = path;
    }
    return asset;
}

// Gives "" for an asset that was not loaded by path, such as an inline one.
std::string Content::pathOf(const void* asset) const {
    auto it = assetPaths_.find(asset);
    return it == assetPaths_.end() ? "" : it->second;
}

void Content::clearCache() {
    templates_.clear();
    brokenTemplates_.clear();
    assets_.clear();
    assetPaths_.clear();
    inlineAssets_.clear();
}

GameObject* instantiate(const Template& tpl, Scene& scene, std::optional<Vec3> position,
                        std::optional<Quat> rotation, Transform* parent) {
    const auto& nodes = tpl.nodes();
    // A scene file with an empty "objects" list compiles to no nodes, and so gives null.
    if (nodes.empty()) return nullptr;
    std::vector<GameObject*> objects(nodes.size());
    // Activation waits until the tree is complete, so that Awake finds its fields set and the
    // other objects of the template present.
    scene.suspendActivation();
    for (size_t i = 0; i < nodes.size(); ++i) {
        const TemplateNode& n = nodes[i];
        // Parent-first order means that the parent's object already exists here. A root takes the
        // caller's parent, which may be null.
        Transform* p = n.parent >= 0 ? &objects[static_cast<size_t>(n.parent)]->transform() : parent;
        GameObject* o = scene.createObject(n.name, p);
        o->setTag(n.tag);
        o->setLayer(n.layer);
        o->layerChanged = false;
        Transform& t = o->transform();
        t.setLocalPosition(n.position);
        t.setLocalRotation(n.rotation);
        t.setLocalScale(n.scale);
        o->setActive(n.active);
        for (const CompiledComponent& c : n.components) {
            Component* comp = o->attach(c.type->makeComponent(), c.type->name, false);
            if (!c.enabled) comp->setEnabled(false);
        }
        objects[i] = o;
    }
    InstantiateContext ic{&objects, 0};
    // A second pass, because a setter may refer to an object that comes later in the list.
    // Component k of the object matches entry k of the node, as they were attached in that order.
    for (size_t i = 0; i < nodes.size(); ++i) {
        const auto& comps = objects[i]->components();
        for (size_t k = 0; k < nodes[i].components.size(); ++k) {
            // A void* has to be cast back to the type it came from, so setters receive the address
            // of the Component, whatever the concrete class.
            void* target = static_cast<Component*>(comps[k].get());
            for (const BoundSetter& b : nodes[i].components[k].setters) {
                // Set anew for each setter, since neighbours may come from different files: a
                // local index of 2 with base 10 means objects[12].
                ic.nodeBase = b.nodeBase;
                b.set(target, ic);
            }
        }
    }
    // Values given by the caller replace those of the template, and an omitted one keeps the
    // authored value. With several roots, each gets the same placement.
    for (int r : tpl.roots()) {
        Transform& t = objects[static_cast<size_t>(r)]->transform();
        if (position && rotation)
            t.setPositionAndRotation(*position, *rotation);
        else if (position)
            t.setPosition(*position);
        else if (rotation)
            t.setRotation(*rotation);
    }
    scene.resumeActivation();
    for (int r : tpl.roots()) scene.activateTree(*objects[static_cast<size_t>(r)]);
    // For a file with several roots this is the first one; the others are reached through the
    // scene.
    return objects[static_cast<size_t>(tpl.roots()[0])];
}

GameObject* instantiate(const TemplateRef& ref, Vec3 position, Quat rotation, Transform* parent) {
    return instantiate(ref, Engine::current().scene(), position, rotation, parent);
}

Json dumpFields(const TypeInfo& type, const void* object) {
    Json out = Json::object();
    for (const FieldInfo& f : type.fields) out[f.name] = f.dump(object);
    return out;
}

Json readReferenced(const std::string& path, LoadContext& ctx) {
    if (!ctx.content) ctx.fail("expected a content folder to load \"" + path + "\" from");
    try {
        return ctx.content->readJson(path);
    } catch (const DataError& e) {
        // Reports the failure again in the referring context, so the message names both the place
        // of the reference and the reason the file could not be read.
        ctx.fail(std::string("could not read the file it names: ") + e.what());
    }
}

}  // namespace snap
