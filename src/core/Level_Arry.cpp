/*
 * Turns a stored tutorial and level index into a catalogue entry, and reports at load lists that
 * are too short or hold null entries.
 */
#include "core/Level_Arry.h"

#include <algorithm>

namespace snap {

SNAP_DATA_ASSET(Level_Arry)

namespace {

void checkEntries(const std::vector<TemplateRef>& list, LoadContext& ctx) {
    for (size_t i = 0; i < list.size(); ++i)
        if (!list[i]) {
            LoadContext::Scope si(ctx, std::to_string(i));
            ctx.fail("expected the path of a course template, found null");
        }
}

}  // namespace

void Level_Arry::check(const Level_Arry& a, LoadContext& ctx) {
    {
        // The braces end this scope before _Tutorials opens its own, so a tutorial problem is not
        // reported under _Levels.
        LoadContext::Scope s(ctx, "_Levels");
        if (a._Levels.empty()) ctx.fail("expected at least one level, found none");
        checkEntries(a._Levels, ctx);
    }
    LoadContext::Scope s(ctx, "_Tutorials");
    if (a._Tutorials.size() < static_cast<size_t>(kTutorialsDone))
        ctx.fail("expected the " + std::to_string(kTutorialsDone) +
                 " tutorial courses a first launch plays, found " + std::to_string(a._Tutorials.size()));
    checkEntries(a._Tutorials, ctx);
}

int Level_Arry::wrapLevel(int level, int count) {
    if (level < 0) return 0;
    if (level < count) return level;
    // Not a modulo: with 20 levels, 20 and 27 both give 5. With 4 levels, 4 gives 0.
    return kWrapToLevel < count ? kWrapToLevel : 0;
}

int Level_Arry::clampTutorial(int tutorial) {
    return std::clamp(tutorial, 0, kTutorialsDone);
}

const TemplateRef* Level_Arry::courseFor(int tutorial, int level) const {
    const int t = clampTutorial(tutorial);
    const bool inTutorial = t < kTutorialsDone;
    const auto& list = inTutorial ? _Tutorials : _Levels;
    const int index = inTutorial ? t : wrapLevel(level, static_cast<int>(list.size()));
    // wrapLevel answers 0 even for an empty list, so this test is what yields null then.
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return &list[static_cast<size_t>(index)];
}

}  // namespace snap
