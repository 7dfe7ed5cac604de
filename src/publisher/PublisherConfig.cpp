/*
 * Builds the publisher settings in layers: the defaults of the structs, then the base document,
 * then the overrides if there are any, both documents going through the same apply pass. A key
 * that is absent leaves the value of the layer below, so an override names only what it changes.
 * Each object has its keys checked before its fields are read, and errors go through a LoadContext
 * whose scopes spell out the path to the bad field.
 */
#include "publisher/PublisherConfig.h"

#include <nlohmann/json.hpp>

SNAP_ENUM(snap::AdAutoAnswer, {"none", snap::AdAutoAnswer::None}, {"watch", snap::AdAutoAnswer::Watch},
          {"close_early", snap::AdAutoAnswer::CloseEarly}, {"never_fill", snap::AdAutoAnswer::NeverFill})

namespace snap {
namespace {

// Leaves `out` untouched when the key is absent, which is what makes the layering work. The test
// must also come first because operator[] on a const Json may not be given a missing key.
template <class T>
void readField(const Json& j, const char* key, T& out, LoadContext& ctx) {
    if (!j.contains(key)) return;
    LoadContext::Scope s(ctx, key);
    out = FieldTraits<T>::parse(j[key], ctx);
}

// Delays and lengths in seconds: none runs backwards, none outlasts a session.
constexpr double kMaxSeconds = 3600;

// A number that must lie in [lo, hi].
template <class T>
void readField(const Json& j, const char* key, T& out, double lo, double hi, LoadContext& ctx) {
    // The unbounded overload stores the value first and the range is tested on the converted
    // result. Its scope has closed by then, so the failure below opens the key's scope again.
    readField(j, key, out, ctx);
    // Written as a negated "inside" test so that a NaN, which fails both comparisons, is refused
    // too. Only a value present in this document is tested, not a default.
    if (j.contains(key) && !(out >= lo && out <= hi)) {
        LoadContext::Scope s(ctx, key);
        ctx.fail("expected a value from " + formatBound(lo) + " to " + formatBound(hi) + ", got " +
                 j[key].dump());
    }
}

// Refuses unknown keys, since a misspelt one such as "fillrate" would otherwise be skipped and the
// default kept without a word. "comment" is accepted in every object.
void checkKeys(const Json& j, std::initializer_list<const char*> keys, LoadContext& ctx) {
    if (!j.is_object()) ctx.fail("expected an object");
    for (auto& [k, v] : j.items()) {
        bool known = k == "comment";
        for (const char* key : keys) known |= k == key;
        if (!known) {
            LoadContext::Scope s(ctx, k);
            ctx.fail("unknown setting \"" + k + "\"");
        }
    }
}

void readAds(const Json& j, AdvertisementSettings& a, LoadContext& ctx) {
    checkKeys(j,
              {"configured", "initDelay", "loadDelay", "fillRate", "interstitialCloseAfter", "rewardedLength",
               "auto", "headlessAuto", "bannerRevenue", "interstitialRevenue", "rewardedRevenue"},
              ctx);
    readField(j, "configured", a.configured, ctx);
    readField(j, "initDelay", a.initDelay, 0, kMaxSeconds, ctx);
    readField(j, "loadDelay", a.loadDelay, 0, kMaxSeconds, ctx);
    readField(j, "fillRate", a.fillRate, ctx);
    readField(j, "interstitialCloseAfter", a.interstitialCloseAfter, 0, kMaxSeconds, ctx);
    readField(j, "rewardedLength", a.rewardedLength, 0, kMaxSeconds, ctx);
    readField(j, "auto", a.autoAnswer, ctx);
    readField(j, "headlessAuto", a.headlessAutoAnswer, ctx);
    readField(j, "bannerRevenue", a.bannerRevenue, 0, 1e6, ctx);
    readField(j, "interstitialRevenue", a.interstitialRevenue, 0, 1e6, ctx);
    readField(j, "rewardedRevenue", a.rewardedRevenue, 0, 1e6, ctx);
    // Tests the merged value whether or not this document sets the key.
    if (a.fillRate < 0 || a.fillRate > 1) {
        LoadContext::Scope s(ctx, "fillRate");
        ctx.fail("expected a chance from 0 to 1");
    }
}

void readCrossPromo(const Json& j, CrossPromoSettings& c, LoadContext& ctx) {
    checkKeys(j, {"consentRegion", "squareDelay", "interstitialLength", "consentAuto"}, ctx);
    readField(j, "consentRegion", c.consentRegion, ctx);
    readField(j, "squareDelay", c.squareDelay, 0, kMaxSeconds, ctx);
    readField(j, "interstitialLength", c.interstitialLength, 0, kMaxSeconds, ctx);
    readField(j, "consentAuto", c.consentAuto, ctx);
}

// Nested objects merge field by field: an override of {"advertisement": {"fillRate": 0}} changes
// the fill rate and keeps the base's loadDelay.
void apply(const Json& j, PublisherSettings& s, LoadContext& ctx) {
    checkKeys(j, {"InterstitialDelay", "BannerHeight", "advertisement", "crossPromo", "remoteConfigDelay"},
              ctx);
    readField(j, "InterstitialDelay", s.InterstitialDelay, 0, kMaxSeconds, ctx);
    readField(j, "BannerHeight", s.BannerHeight, 0, 4096, ctx);
    readField(j, "remoteConfigDelay", s.remoteConfigDelay, 0, kMaxSeconds, ctx);
    if (j.contains("advertisement")) {
        LoadContext::Scope sc(ctx, "advertisement");
        readAds(j["advertisement"], s.ads, ctx);
    }
    if (j.contains("crossPromo")) {
        LoadContext::Scope sc(ctx, "crossPromo");
        readCrossPromo(j["crossPromo"], s.crossPromo, ctx);
    }
}

}  // namespace

PublisherSettings loadPublisherSettings(const Json& base, const std::string& baseName, const Json* overrides,
                                        const std::string& overridesName) {
    PublisherSettings s;
    LoadContext ctx{baseName, "", nullptr, {}, {}};
    apply(base, s, ctx);
    if (overrides) {
        // A context of its own, so an error in the overrides names that file and not the base.
        LoadContext octx{overridesName, "", nullptr, {}, {}};
        apply(*overrides, s, octx);
    }
    return s;
}

}  // namespace snap
