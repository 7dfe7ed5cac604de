/*
 * Hands out shared clips by name and lets designer data refer to them. A lookup drops the folder
 * prefix, then returns the clip already in the map or stores a deferred one for the matching
 * recipe, so no synthesis happens under the bank's lock. The preparing functions use the same
 * lookup and then force the samples with made().
 */
#include "engine/audio/ClipBank.h"

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/audio/Synth.h"
#include "engine/scene/Content.h"

namespace snap {

namespace {

constexpr std::string_view kSoundsFolder = "sounds/";

std::string_view bareName(std::string_view name) {
    if (name.substr(0, kSoundsFolder.size()) == kSoundsFolder) name.remove_prefix(kSoundsFolder.size());
    return name;
}

class ClipBank {
  public:
    static ClipBank& instance() {
        static ClipBank bank;
        return bank;
    }
    std::shared_ptr<const AudioClip> find(std::string_view name) {
        std::lock_guard lock(mutex_);
        const std::string key(bareName(name));
        if (auto it = clips_.find(key); it != clips_.end()) return it->second;
        // The lambda keeps its own copy of the recipe, so a later render does not depend on the
        // recipe table. An unknown name is not stored and is searched for again next time.
        for (const synth::Recipe& recipe : synth::recipes())
            if (recipe.name == key)
                return clips_[key] =
                           AudioClip::deferred(recipe.name, [recipe] { return synth::render(recipe); });
        return nullptr;
    }

  private:
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
};

std::string knownClipNames() {
    std::string out;
    for (auto& r : synth::recipes())
        out += (out.empty() ? "\"" : ", \"") + std::string(kSoundsFolder) + r.name + "\"";
    return out;
}

// Designer data names a synthesised clip ("sounds/coin") or a WAV file in the content folder.
std::shared_ptr<void> loadClipAsset(const Json& j, LoadContext& ctx) {
    if (!j.is_string()) ctx.fail("expected the name of a sound (" + knownClipNames() + ") or a .wav path");
    const std::string name = j.get<std::string>();
    // The bank comes first, so a .wav path is read only when no recipe has that name. The cast is
    // needed because shared_ptr<void> cannot hold a pointer to const.
    if (auto clip = findClip(name)) return std::const_pointer_cast<AudioClip>(clip);
    if (name.ends_with(".wav") && ctx.content) {
        try {
            return std::make_shared<AudioClip>(readWav(ctx.content->root() / name));
        } catch (const std::exception& e) {
            ctx.fail(std::string("expected a readable WAV file: ") + e.what());
        }
    }
    ctx.fail("expected one of " + knownClipNames() + " or a .wav path, got \"" + name + "\"");
}

const bool kClipLoaderRegistered = [] {
    Content::registerAssetLoader(typeid(AudioClip), loadClipAsset);
    return true;
}();

}  // namespace

std::shared_ptr<const AudioClip> findClip(std::string_view name) {
    return ClipBank::instance().find(name);
}

void preloadClips() {
    for (auto& r : synth::recipes()) findClip(r.name)->made();
}

bool prepareNextClip() {
    // The call that renders the last clip still returns false: with two unmade clips the results
    // are false, false, true.
    for (auto& r : synth::recipes())
        if (auto clip = findClip(r.name); !clip->isMade()) {
            clip->made();
            return false;
        }
    return true;
}

}  // namespace snap
