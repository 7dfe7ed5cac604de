// The real game scene with its finish screen, for tests of the finish and the gun panel: a save
// store, the UI, and the publisher answering within fractions of a second.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/GameManager.h"
#include "core/Level_progress.h"
#include "core/SaveLoadSystem.h"
#include "core/UiActions.h"
#include "engine/platform/Input.h"
#include "engine/scene/Content.h"
#include "engine/ui/UiSystem.h"
#include "finish/FinishSC.h"
#include "meta/ProgresGun.h"
#include "publisher/BrennoxSDK.h"
#include "publisher/PublisherLog.h"
#include "support/GameFixture.h"

namespace snap::test {

class FinishScene : public GameSessionTest {
  protected:
    // How the advertisements answer; a test suite may choose another.
    virtual AdAutoAnswer videoAnswer() const { return AdAutoAnswer::Watch; }
    PublisherSettings publisher() const override {
        PublisherSettings p = fastPublisher();
        p.ads.headlessAutoAnswer = videoAnswer();
        return p;
    }

    GameManager& gm() { return *GameManager::instance; }
    FinishSC& finish() { return *FinishSC::instance; }
    ProgresGun& gun() { return *finish()._ProgressGun; }
    float scaleOf(GameObject* o) { return o->transform().localScale().x; }
    template <class T>
    float scaleOf(Ref<T>& r) {
        return r->transform().localScale().x;
    }
    size_t calls(const std::string& name) { return BrennoxSDK::instance->calls().named(name).size(); }
};

}  // namespace snap::test
