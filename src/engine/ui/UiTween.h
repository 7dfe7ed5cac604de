// Tweens of UI graphics, built on TweenManager::to: colours and fades of images and texts,
// canvas-group alpha, image fill amount, and a text that counts a number up (or down) into a
// format where "{0}" stands for the value. Each tween is linked to its component, so it ends
// silently when the component goes.
#pragma once

#include <string>

#include "engine/scene/Tween.h"

namespace snap {

class UiImage;
class UiText;
class CanvasGroup;

Tween tweenColor(UiImage& image, Color end, float duration);
Tween tweenColor(UiText& text, Color end, float duration);
// To an alpha, keeping the colour.
Tween tweenFade(UiImage& image, float alpha, float duration);
Tween tweenFade(UiText& text, float alpha, float duration);
Tween tweenAlpha(CanvasGroup& group, float alpha, float duration);
Tween tweenFill(UiImage& image, float amount, float duration);
// Writes format with "{0}" replaced by the whole number between from and to, each frame.
Tween tweenCount(UiText& text, int from, int to, float duration, std::string format = "{0}");

// format with every "{0}" replaced by value.
std::string formatCount(const std::string& format, long long value);

}  // namespace snap
