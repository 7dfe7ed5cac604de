/*
 * Turns one or two JSON documents into a PublisherSettings value. The struct's defaults come
 * first, then the base document, then the overrides if given, all written onto the same object by
 * the same functions. An absent key leaves the earlier value in place, which is what makes the
 * layering work. An unknown key or a fill rate out of range fails the load.
 */
#include "publisher/PublisherConfig.h"

#include <nlohmann/json.hpp>

SNAP_ENUM(snap::AdAutoAnswer, {"none", snap::AdAutoAnswer::None}, {"watch", snap::AdAutoAnswer::Watch},
          {"close_early", snap::AdAutoAnswer::CloseEarly}, {"never_fill", snap::AdAutoAnswer::NeverFill})

namespace snap {
namespace {

template <class T>
void readField(const Json& j, const char* key, T& out, LoadContext& ctx) {
    // Leaving out untouched is what lets a partial overrides file work: with loadDelay 2 from the
    // base and no such key here, it stays 2.
    if (!j.contains(key)) return;
    LoadContext::Scope s(ctx, key);
    out = FieldTraits<T>::parse(j[key], ctx);
}

// Rejects anything but an object, then compares the keys present with the accepted list, so
// "filRate" is reported instead of quietly leaving fillRate at its old value. The key "comment"
// passes wherever this check runs.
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
    readField(j, "initDelay", a.initDelay, ctx);
    readField(j, "loadDelay", a.loadDelay, ctx);
    readField(j, "fillRate", a.fillRate, ctx);
    readField(j, "interstitialCloseAfter", a.interstitialCloseAfter, ctx);
    readField(j, "rewardedLength", a.rewardedLength, ctx);
    readField(j, "auto", a.autoAnswer, ctx);
    readField(j, "headlessAuto", a.headlessAutoAnswer, ctx);
    readField(j, "bannerRevenue", a.bannerRevenue, ctx);
    readField(j, "interstitialRevenue", a.interstitialRevenue, ctx);
    readField(j, "rewardedRevenue", a.rewardedRevenue, ctx);
    // Tests the merged value, so a document without fillRate rechecks the one already held. Both
    // ends pass; 1.2 fails.
    if (a.fillRate < 0 || a.fillRate > 1) {
        LoadContext::Scope s(ctx, "fillRate");
        ctx.fail("expected a chance from 0 to 1");
    }
}

void readCrossPromo(const Json& j, CrossPromoSettings& c, LoadContext& ctx) {
    checkKeys(j, {"consentRegion", "squareDelay", "interstitialLength", "consentAuto"}, ctx);
    readField(j, "consentRegion", c.consentRegion, ctx);
    readField(j, "squareDelay", c.squareDelay, ctx);
    readField(j, "interstitialLength", c.interstitialLength, ctx);
    readField(j, "consentAuto", c.consentAuto, ctx);
}

void apply(const Json& j, PublisherSettings& s, LoadContext& ctx) {
    checkKeys(j, {"InterstitialDelay", "BannerHeight", "advertisement", "crossPromo", "remoteConfigDelay"},
              ctx);
    readField(j, "InterstitialDelay", s.InterstitialDelay, ctx);
    readField(j, "BannerHeight", s.BannerHeight, ctx);
    readField(j, "remoteConfigDelay", s.remoteConfigDelay, ctx);
    // Sections merge field by field: overrides holding just fillRate under "advertisement" keep
    // the base's delays and revenues.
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
        // A context of its own, so that a failure here names the overrides file and not the base.
        LoadContext octx{overridesName, "", nullptr, {}, {}};
        apply(*overrides, s, octx);
    }
    return s;
}

}  // namespace snap
