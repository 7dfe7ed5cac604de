// A UI world in a few lines: an engine with Input and the UI service, a 1080x1920 canvas, and
// helpers that place elements the way designer data would.
#pragma once

#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiToggle.h"
#include "support/EngineFixture.h"

namespace snap::test {

class UiTest : public EngineTest {
  protected:
    Input& input = engine.addService<Input>();
    UiSystem& ui = engine.addService<UiSystem>();
    GameObject* canvas = makeCanvas("Canvas", 0);

    GameObject* makeCanvas(const std::string& name, int sortOrder) {
        GameObject* o = scene().createObject(name);
        o->addComponent<Canvas>()->sortOrder = sortOrder;
        return o;
    }
    // An element with a RectTransform; anchor and position in reference pixels.
    GameObject* element(GameObject* parent, const std::string& name, Vec2 position, Vec2 size,
                        Vec2 anchor = {0.5f, 0.5f}) {
        GameObject* o = scene().createObject(name, &parent->transform());
        o->addComponent<RectTransform>()->place(anchor, position, size);
        return o;
    }
    UiImage* image(GameObject* parent, const std::string& name, Vec2 position, Vec2 size,
                   Color color = Color::white()) {
        UiImage* img = element(parent, name, position, size)->addComponent<UiImage>();
        img->color = color;
        return img;
    }
    // A tap: Down and Up at one screen point, delivered in the next frame.
    void tap(Vec2 at) {
        input.pushPointer({PointerEvent::Phase::Down, at, 0, false});
        input.pushPointer({PointerEvent::Phase::Up, at, 0, false});
        frames(1);
    }
    void press(Vec2 at, PointerEvent::Phase phase) {
        input.pushPointer({phase, at, 0, false});
        frames(1);
    }
};

}  // namespace snap::test
