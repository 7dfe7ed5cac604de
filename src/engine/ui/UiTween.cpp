/*
 * Builds each tween from a getter, a setter and an end value, and hands it to the current engine's
 * TweenManager with the component as its target. Images and texts share the colour and fade
 * templates, since both have a color field. Counting differs: it tweens a bare number and rewrites
 * the text from it.
 */
#include "engine/ui/UiTween.h"

#include <cmath>

#include "engine/scene/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace snap {

namespace {
TweenManager& tweens() {
    return Engine::current().tweens();
}

// The lambdas hold plain references to g, so they depend on the tween ending with the component
// passed as its target.
template <class G>
Tween colorTween(G& g, Color end, float duration) {
    return tweens().to(
        &g, [&g] { return g.color; }, [&g](Color c) { g.color = c; }, end, duration);
}

template <class G>
Tween fadeTween(G& g, float alpha, float duration) {
    return tweens().to(
        &g, [&g] { return g.color.a; }, [&g](float a) { g.color.a = a; }, alpha, duration);
}
}  // namespace

Tween tweenColor(UiImage& image, Color end, float duration) {
    return colorTween(image, end, duration);
}
Tween tweenColor(UiText& text, Color end, float duration) {
    return colorTween(text, end, duration);
}
Tween tweenFade(UiImage& image, float alpha, float duration) {
    return fadeTween(image, alpha, duration);
}
Tween tweenFade(UiText& text, float alpha, float duration) {
    return fadeTween(text, alpha, duration);
}

Tween tweenAlpha(CanvasGroup& g, float alpha, float duration) {
    return tweens().to(
        &g, [&g] { return g.alpha; }, [&g](float a) { g.alpha = a; }, alpha, duration);
}

Tween tweenFill(UiImage& image, float amount, float duration) {
    // The clamp keeps an easing that overshoots from storing a fill outside 0 to 1.
    return tweens().to(
        &image, [&image] { return image.fillAmount; }, [&image](float a) { image.fillAmount = clamp01(a); },
        amount, duration);
}

std::string formatCount(const std::string& format, long long value) {
    std::string out = format;
    const std::string number = std::to_string(value);
    // The search resumes after the inserted number, so "{0}/{0}" with 12 becomes "12/12".
    for (size_t at = out.find("{0}"); at != std::string::npos; at = out.find("{0}", at + number.size()))
        out.replace(at, 3, number);
    return out;
}

Tween tweenCount(UiText& text, int from, int to, float duration, std::string format) {
    // Shows the starting number at once instead of leaving the old text until the first update.
    text.text = formatCount(format, from);
    return tweens().value(
        &text, static_cast<float>(from), static_cast<float>(to), duration,
        [&text, format = std::move(format)](float v) { text.text = formatCount(format, std::lround(v)); });
}

}  // namespace snap
