/*
 * Gives UTC time in whole seconds, either the system's time plus an offset or a pinned value, and
 * converts it to and from text. set() and followSystem() clear the offset and shift() moves the
 * pinned value when there is one, so a pin and an offset are never both in effect. format() and
 * parse() share a pair of inverse day-number helpers and use integer arithmetic alone, so no time
 * zone or locale enters into them.
 */
#include "engine/platform/WallClock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace snap {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's civil algorithms).
int64_t daysFromCivil(int64_t y, int m, int d) {
    // Years run from March here, which puts the leap day last; January and February belong to the
    // year before.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Day of that year from 0: 1 March gives 0, 1 January (10 * 153 + 2) / 5 = 306.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Shifts the count so that 1970-01-01 comes out as 0: 4 * 146097 + 135080 - 719468.
    return era * 146097 + doe - 719468;
}

void civilFromDays(int64_t z, int64_t& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing, so the era's last day, 146096, gives 145999 / 365 =
    // 399 and not 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2);
}

bool isLeap(int64_t y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysInMonth(int64_t y, int m) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

// Reads `count` digits at text[at]; false if any is not a digit.
bool digits(std::string_view text, size_t at, size_t count, int& out) {
    out = 0;
    // There is no bounds check: parse() has already required exactly 20 characters.
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

}  // namespace

WallClock::Seconds WallClock::now() const {
    if (pinned_) return *pinned_;
    auto since = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::seconds>(since).count() + offset_;
}

void WallClock::set(Seconds t) {
    pinned_ = t;
    offset_ = 0;
}

void WallClock::shift(Seconds by) {
    if (pinned_)
        *pinned_ += by;
    else
        offset_ += by;
}

void WallClock::followSystem() {
    pinned_.reset();
    offset_ = 0;
}

std::string WallClock::format(Seconds t) {
    // Rounds down for times before 1970 too: -1 gives day -1 and rest 86399, which is
    // 1969-12-31T23:59:59Z.
    int64_t days = t >= 0 ? t / 86400 : (t - 86399) / 86400;
    int64_t rest = t - days * 86400;
    int64_t y = 0;
    int m = 0, d = 0;
    civilFromDays(days, y, m, d);
    char out[40];
    std::snprintf(out, sizeof out, "%04lld-%02d-%02dT%02d:%02d:%02dZ", static_cast<long long>(y), m, d,
                  static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60),
                  static_cast<int>(rest % 60));
    return out;
}

std::optional<WallClock::Seconds> WallClock::parse(std::string_view text) {
    // YYYY-MM-DDTHH:MM:SSZ
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':' || text[19] != 'Z')
        return std::nullopt;
    int y, mo, d, h, mi, s;
    if (!digits(text, 0, 4, y) || !digits(text, 5, 2, mo) || !digits(text, 8, 2, d) ||
        !digits(text, 11, 2, h) || !digits(text, 14, 2, mi) || !digits(text, 17, 2, s))
        return std::nullopt;
    // The month is tested first, because daysInMonth() indexes its table with it.
    if (mo < 1 || mo > 12 || d < 1 || d > daysInMonth(y, mo) || h > 23 || mi > 59 || s > 59)
        return std::nullopt;
    return daysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60 + s;
}

std::optional<WallClock::Seconds> WallClock::parseShift(std::string_view text) {
    if (text.size() < 3 || (text[0] != '+' && text[0] != '-')) return std::nullopt;
    double unit = 0;
    switch (text.back()) {
        case 'd':
            unit = 86400;
            break;
        case 'h':
            unit = 3600;
            break;
        case 'm':
            unit = 60;
            break;
        case 's':
            unit = 1;
            break;
        default:
            return std::nullopt;
    }
    // Read by hand: the C library's number readers follow the locale's decimal mark.
    std::string_view number = text.substr(1, text.size() - 2);
    double amount = 0, scale = 1;
    bool point = false, any = false;
    for (char c : number) {
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') return std::nullopt;
        any = true;
        // "+1.5d" builds 1, then adds 0.1 * 5 to reach 1.5, which the unit turns into 129600
        // seconds.
        if (point)
            amount += (scale /= 10) * (c - '0');
        else
            amount = amount * 10 + (c - '0');
    }
    if (!any) return std::nullopt;
    amount *= unit;
    // The bound also catches an overlong number that grew to infinity, and keeps llround within 64
    // bits.
    if (amount > 1e12) return std::nullopt;
    auto seconds = static_cast<Seconds>(std::llround(amount));
    return text[0] == '-' ? -seconds : seconds;
}

nlohmann::json WallClock::dump() const {
    return {{"now", format(now())}, {"pinned", pinned()}, {"offset_s", offset_}};
}

}  // namespace snap
