/*
 * Keeps per-product engagement counters and time stamps in local storage and derives ages,
 * segments and session totals from them. Plain getters and setters map one key each, and the
 * platform shorthands mostly call them with the platform's name. The session-day list is a JSON
 * text that is checked, trimmed and cached by product for readers, while IncrementSessionCount
 * works on a fresh parse and writes it back. At a session start setLastSessTimeStamp must run
 * before IncrementSessionCount, which uses that stamp to decide whether the newest day in the list
 * is still the current one.
 */
#include "analytics/tracking/AnalyticsParameterTracking.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "analytics/core/GameAnalyticsManager.h"
#include "framework/storage/LocalStorage.h"
#include "framework/storage/VLConstants.h"
#include "framework/util/Util.h"
#include "framework/util/UtilMath.h"
#include "platform/json/Reader.h"
#include "platform/json/Writer.h"
#include "platform/log/Log.h"

namespace Velmora::Analytics {

namespace {

using Orlo::Core::LocalStorage;
using Platform::DateTime;
namespace Json = Platform::Json;

constexpr std::int64_t kSecondsPerDay = 86'400;

// The product name alone selects the store, so the same key under two products holds two
// independent values.
LocalStorage& Store(const std::string& productName) {
    return *LocalStorage::GetLocalStorage(productName);
}
LocalStorage& PlatformStore() {
    return *LocalStorage::Instance();
}
const std::string& PlatformName() {
    return VLConstants::PlatformAppName;
}

std::int64_t Now() {
    return Orlo::Util::CurrentUTCTimestamp();
}

DateTime ToDate(std::int64_t stamp) {
    return Orlo::Util::FromUnixTimestamp(stamp);
}

// The stored session-day document: the whole object and its "sess_map" array (shared with it, so
// changes to the array are changes to the object).
struct SessionMap {
    // The array is a handle into the object, so trimming or counting through it also changes what
    // is written from the object.
    Json::Value object;
    Json::Value array;
};

// One day of the list: {"dd/MM/yyyy": sessions that day}, the count a 32-bit integer of at least 0.
bool IsSessionDay(const Json::Value& element) {
    // Exactly one member is required because DayOf looks only at the first one.
    if (!element.IsObject() || element.Members().size() != 1) {
        return false;
    }
    const auto& [date, count] = element.Members().front();
    // The range check is what makes the narrowing cast in CountOf lossless, and the date check
    // lets getPrevPlayedDate parse whatever DateOf returns from an accepted list.
    return count.IsInt() && count.AsInt() >= 0 && count.AsInt() <= std::numeric_limits<std::int32_t>::max() &&
           AnalyticsParameterTracking::ParseShortDate(date).has_value();
}

std::optional<SessionMap> ParseSessionMap(const std::string& productName,
                                          const std::optional<std::string>& text) {
    // A product without a stored list is an ordinary case, so it returns without a warning, unlike
    // the damaged forms below.
    if (!text || text->empty()) {
        return std::nullopt;
    }
    auto parsed = Json::ParseLenient(*text);
    if (!parsed || !parsed->IsObject()) {
        // Counts as no list; the next session starts a new one.
        Platform::Log::WarnOnce("sess-map-" + productName, "session-day list of " + productName +
                                                               " is not a JSON object; starting anew");
        return std::nullopt;
    }
    auto* array = parsed->Find("sess_map");
    if (array == nullptr) {
        return std::nullopt;
    }
    if (!array->IsArray()) {
        Platform::Log::WarnOnce("sess-map-" + productName,
                                "session-day list of " + productName + " holds no array; starting anew");
        return std::nullopt;
    }
    // One bad element rejects the whole list. The check runs before the trimming, so even a day
    // that would be dropped as too old must be well formed.
    for (std::size_t i = 0; i < array->Size(); ++i) {
        if (!IsSessionDay(array->At(i))) {
            Platform::Log::WarnOnce("sess-map-" + productName,
                                    "session-day list of " + productName + " is damaged; starting anew");
            return std::nullopt;
        }
    }
    // Trimming happens on reading, not on writing: a stored text may hold 121 days after a new day
    // was added, and the next parse brings it down to 120.
    AnalyticsParameterTracking::PurgeOldSessionMapping(*array);
    return SessionMap{*parsed, *array};
}

// The last parse of each product's list, with the text it came from. Events read the list for
// their segment and seven-day values many times between two session starts; the text changes
// only when a session is counted, so one parse serves them all.
struct ParsedList {
    std::string productName;
    std::optional<std::string> text;
    std::optional<SessionMap> map;
};

// One entry per product name, kept for the life of the process. Adding an entry can move the
// others, so a reference from ReadSessionMap must not be held across a call for another product.
std::vector<ParsedList>& ParsedLists() {
    static std::vector<ParsedList> lists;
    return lists;
}

// The list for reading only: callers must not change the values it holds.
const std::optional<SessionMap>& ReadSessionMap(const std::string& productName) {
    // The stored text is fetched on each call and compared with the cached one, so a write from
    // anywhere is noticed without an explicit reset.
    auto text = Store(productName).GetString(AnalyticsParameterTracking::kTotalSess_l7_Key);
    auto& lists = ParsedLists();
    for (auto& entry : lists) {
        if (entry.productName == productName) {
            if (entry.text != text) {
                // Parsing comes first because the next line moves the text away. A failed parse is
                // cached as well, so a damaged text is not parsed again until it changes.
                entry.map = ParseSessionMap(productName, text);
                entry.text = std::move(text);
            }
            return entry.map;
        }
    }
    auto map = ParseSessionMap(productName, text);
    lists.push_back({productName, std::move(text), std::move(map)});
    return lists.back().map;
}

// A fresh parse that the caller may change and store back.
std::optional<SessionMap> ReadSessionMapForWrite(const std::string& productName) {
    // The cache is bypassed on purpose: JSON arrays are shared handles, so raising a count in the
    // cached list would alter what readers see before the new text is stored.
    return ParseSessionMap(productName,
                           Store(productName).GetString(AnalyticsParameterTracking::kTotalSess_l7_Key));
}

// An element is an object with one member: date text -> sessions that day.
const Json::Value::Member* DayOf(const Json::Value& element) {
    const auto& members = element.Members();
    return members.empty() ? nullptr : &members.front();
}

std::int32_t CountOf(const Json::Value& element) {
    const auto* day = DayOf(element);
    // Elements from ParseSessionMap have already passed IsSessionDay; this guards against an
    // element that came from elsewhere.
    if (day == nullptr) {
        throw Json::TypeError("session-day element without a date");
    }
    return static_cast<std::int32_t>(day->second.AsInt());
}

std::string DateOf(const Json::Value& element) {
    const auto* day = DayOf(element);
    if (day == nullptr) {
        throw Json::TypeError("session-day element without a date");
    }
    return day->first;
}

}  // namespace

// ---- product level ----

std::int64_t AnalyticsParameterTracking::getFirstLaunchTimeStamp(const std::string& p) {
    return Store(p).ReadLong(kFirstLaunch_Key).value_or(LocalStorage::DEFAULT_LONG);
}
void AnalyticsParameterTracking::setFirstLaunchTimeStamp(const std::string& p, std::int64_t v) {
    Store(p).SetLong(kFirstLaunch_Key, v);
}
DateTime AnalyticsParameterTracking::getFirstLaunchDate(const std::string& p) {
    return ToDate(getFirstLaunchTimeStamp(p));
}

std::int64_t AnalyticsParameterTracking::getLastSessTimeStamp(const std::string& p) {
    return Store(p).ReadLong(kLastSessStartDate_Key).value_or(LocalStorage::DEFAULT_LONG);
}
// Shifts the stamps by one session: with last at 1000, setting 2000 leaves prev at 1000 and last
// at 2000. The old value must be copied before it is overwritten. Call it once per session start,
// since a second call with 2000 would make both stamps 2000 and lose the 1000.
void AnalyticsParameterTracking::setLastSessTimeStamp(const std::string& p, std::int64_t v) {
    auto& store = Store(p);
    store.SetLong(kPrevSessionDate_Key,
                  store.ReadLong(kLastSessStartDate_Key).value_or(LocalStorage::DEFAULT_LONG));
    store.SetLong(kLastSessStartDate_Key, v);
}
DateTime AnalyticsParameterTracking::getLastSessDate(const std::string& p) {
    return ToDate(getLastSessTimeStamp(p));
}
std::int64_t AnalyticsParameterTracking::getPrevSessTimeStamp(const std::string& p) {
    return Store(p).ReadLong(kPrevSessionDate_Key).value_or(LocalStorage::DEFAULT_LONG);
}
// Writes the previous stamp alone. The next setLastSessTimeStamp replaces it with the last-session
// stamp of that moment.
void AnalyticsParameterTracking::setPrevSessTimeStamp(const std::string& p, std::int64_t v) {
    Store(p).SetLong(kPrevSessionDate_Key, v);
}
DateTime AnalyticsParameterTracking::getPrevSessDate(const std::string& p) {
    return ToDate(getPrevSessTimeStamp(p));
}

std::int64_t AnalyticsParameterTracking::getGameStartTimeStamp(const std::string& p) {
    return Store(p).ReadLong(kGameStartDate_Key).value_or(LocalStorage::DEFAULT_LONG);
}
void AnalyticsParameterTracking::setGameStartTimeStamp(const std::string& p, std::int64_t v) {
    Store(p).SetLong(kGameStartDate_Key, v);
}
void AnalyticsParameterTracking::setGameEndTimeStamp(const std::string& p, std::int64_t v) {
    Store(p).SetLong(kGameEndDate_Key, v);
}
// For the platform product the stored end stamp is not consulted, so a value written by
// setGameEndTimeStamp has no effect on this result.
std::int64_t AnalyticsParameterTracking::getGameEndTimeStamp(const std::string& p) {
    return p == PlatformName() ? Now()
                               : Store(p).ReadLong(kGameEndDate_Key).value_or(LocalStorage::DEFAULT_LONG);
}

std::int32_t AnalyticsParameterTracking::getTotalRounds(const std::string& p) {
    return Store(p).ReadInt(kTotalRounds_Key).value_or(LocalStorage::DEFAULT_INT);
}
void AnalyticsParameterTracking::setTotalRounds(const std::string& p, std::int32_t v) {
    Store(p).SetInt(kTotalRounds_Key, v);
}
// Reads and then stores through the public pair, so an absent counter starts from the default; the
// other update methods follow the same pattern.
void AnalyticsParameterTracking::updateTotalRounds(const std::string& p, std::int32_t amt) {
    setTotalRounds(p, Orlo::Util::SaturatingAdd(getTotalRounds(p), amt));
}
std::int32_t AnalyticsParameterTracking::getTotalRoundsInSess(const std::string& p) {
    return Store(p).ReadInt(kTotalRoundSess_Key).value_or(LocalStorage::DEFAULT_INT);
}
// IncrementSessionCount uses this to put the counter back to 0 at each counted session.
void AnalyticsParameterTracking::setTotalRoundsInSess(const std::string& p, std::int32_t v) {
    Store(p).SetInt(kTotalRoundSess_Key, v);
}
void AnalyticsParameterTracking::updateTotalRoundsInSess(const std::string& p, std::int32_t amt) {
    setTotalRoundsInSess(p, Orlo::Util::SaturatingAdd(getTotalRoundsInSess(p), amt));
}
std::int32_t AnalyticsParameterTracking::getTotalSessions(const std::string& p) {
    return Store(p).ReadInt(kTotalSess_Key).value_or(LocalStorage::DEFAULT_INT);
}
void AnalyticsParameterTracking::setTotalSessions(const std::string& p, std::int32_t v) {
    Store(p).SetInt(kTotalSess_Key, v);
}
void AnalyticsParameterTracking::updateTotalSess(const std::string& p, std::int32_t amt) {
    setTotalSessions(p, Orlo::Util::SaturatingAdd(getTotalSessions(p), amt));
}
std::int32_t AnalyticsParameterTracking::getDaysPlayed(const std::string& p) {
    return Store(p).ReadInt(kDaysPlayed_Key).value_or(LocalStorage::DEFAULT_INT);
}
void AnalyticsParameterTracking::setDaysPlayed(const std::string& p, std::int32_t v) {
    Store(p).SetInt(kDaysPlayed_Key, v);
}
void AnalyticsParameterTracking::updateDaysPlayed(const std::string& p, std::int32_t amt) {
    setDaysPlayed(p, Orlo::Util::SaturatingAdd(getDaysPlayed(p), amt));
}

std::int32_t AnalyticsParameterTracking::getIAPSales(const std::string& p) {
    return Store(p).ReadInt(kIAPSales_Key).value_or(LocalStorage::DEFAULT_INT);
}
void AnalyticsParameterTracking::setIAPSales(const std::string& p, std::int32_t v) {
    Store(p).SetInt(kIAPSales_Key, v);
}
float AnalyticsParameterTracking::getIAPLTV(const std::string& p) {
    return Store(p).ReadFloat(kIAPLTV_Key).value_or(LocalStorage::DEFAULT_FLOAT);
}
void AnalyticsParameterTracking::setIAPLTV(const std::string& p, float v) {
    Store(p).SetFloat(kIAPLTV_Key, v);
}
std::int32_t AnalyticsParameterTracking::getInterAdViews(const std::string& p) {
    return Store(p).ReadInt(kInterAdViews_Key).value_or(LocalStorage::DEFAULT_INT);
}
void AnalyticsParameterTracking::setInterAdViews(const std::string& p, std::int32_t v) {
    Store(p).SetInt(kInterAdViews_Key, v);
}
std::int32_t AnalyticsParameterTracking::getIncentAdViews(const std::string& p) {
    return Store(p).ReadInt(kIncentAdViews_Key).value_or(LocalStorage::DEFAULT_INT);
}
// Because the key is shared, this overwrites the value that getInterAdViews returns, and
// setInterAdViews likewise overwrites this one.
void AnalyticsParameterTracking::setIncentAdViews(const std::string& p, std::int32_t v) {
    Store(p).SetInt(kIncentAdViews_Key, v);
}
std::int32_t AnalyticsParameterTracking::getOffersDone(const std::string& p) {
    return Store(p).ReadInt(kOfferDone_Key).value_or(LocalStorage::DEFAULT_INT);
}
void AnalyticsParameterTracking::setOffersDone(const std::string& p, std::int32_t v) {
    Store(p).SetInt(kOfferDone_Key, v);
}

std::int32_t AnalyticsParameterTracking::getTotalTime(const std::string& p) {
    const std::int64_t start = getGameStartTimeStamp(p);
    // Without the zero check a game that has not started would report the seconds since 1970.
    return start == 0 ? 0 : static_cast<std::int32_t>(Now() - start);
}
// Expects the last-session stamp to be set already, as there is no "not yet" case here: the result
// is simply now minus that stamp.
std::int32_t AnalyticsParameterTracking::getTimeInSession(const std::string& p) {
    return static_cast<std::int32_t>(Now() - getLastSessTimeStamp(p));
}
std::int32_t AnalyticsParameterTracking::getPlayerAge(const std::string& p) {
    return RoundedDays(Now() - getFirstLaunchTimeStamp(p));
}
std::string AnalyticsParameterTracking::getSegmentAge(const std::string& p) {
    const std::int32_t age = getPlayerAge(p);
    if (age <= 7) {
        return "new_player";
    }
    return age <= 30 ? "mid_age_player" : "elder_player";
}
// Players up to a rounded age of 7 days are "nu" whatever their sessions look like. After that the
// gap between the last session's start and the previous day played decides between "cu" and "ru".
std::string AnalyticsParameterTracking::getSegBehavioural(const std::string& p) {
    if (getPlayerAge(p) <= 7) {
        return "nu";
    }
    const DateTime prevDay = getPrevPlayedDate(p);
    // Both sides are brought to milliseconds and the quotient keeps its fraction. The previous day
    // counts from its midnight: from 03/06 to a session on 03/20 at 00:00 is exactly 14.0 days and
    // gives "cu", while the same session at 12:00 gives 14.5 and "ru".
    const double days = static_cast<double>(getLastSessTimeStamp(p) * 1000 - prevDay.UnixMilliseconds()) /
                        static_cast<double>(kSecondsPerDay * 1000);
    return days <= 14.0 ? "cu" : "ru";
}

// Returns the raw stored text, neither checked nor trimmed, so it may show a day that
// getLastSessionMappingArr has already dropped.
std::optional<std::string> AnalyticsParameterTracking::getDateSessMappingStr(const std::string& p) {
    return Store(p).GetString(kTotalSess_l7_Key);
}

std::optional<Json::Value> AnalyticsParameterTracking::getLastSessionMappingArr(const std::string& p) {
    const auto& map = ReadSessionMap(p);
    if (!map) {
        return std::nullopt;
    }
    // A copy: the parse is kept for the next readers.
    return map->array.DeepCopy();
}

// New days are appended at the end, so index 0 is the oldest and is removed first. Lists of up to
// kMaxSessionDays entries are left as they are.
void AnalyticsParameterTracking::PurgeOldSessionMapping(Json::Value& array) {
    while (array.Size() > kMaxSessionDays) {
        array.RemoveAt(0);
    }
}

void AnalyticsParameterTracking::IncrementSessionCount(const std::string& p) {
    updateTotalSess(p, 1);
    // Done before the list is touched, so the reset applies both to a further session on the same
    // day and to the first one of a new day.
    setTotalRoundsInSess(p, 0);
    auto map = ReadSessionMapForWrite(p);
    if (map && !map->array.Empty()) {
        Json::Value& last = map->array.At(map->array.Size() - 1);
        // Only the newest entry can be the current day. If it is 03/05/2024 with 2 sessions and
        // the last-session stamp falls on that date, the count becomes 3; if the stamp falls on
        // 03/06/2024, Find returns null and a new entry is made below.
        const std::string lastSessDay = ShortDateText(getLastSessTimeStamp(p));
        if (auto* count = last.Find(lastSessDay)) {
            *count = Json::Value(
                std::min<std::int64_t>(count->AsInt() + 1, std::numeric_limits<std::int32_t>::max()));
            map->object.Set("sess_map", map->array);
            Store(p).SetString(kTotalSess_l7_Key, Json::Write(map->object));
            // Returning here keeps days played unchanged for a second or later session on the same
            // day.
            return;
        }
    }
    // Only a missing or rejected list gets a new object. A valid object whose array is empty is
    // kept, along with its other members.
    if (!map) {
        map = SessionMap{Json::Value::Object(), Json::Value::Array()};
    }
    auto day = Json::Value::Object();
    // Takes the current time, whereas the lookup above used the last-session stamp; the two name
    // the same day because the stamp was just set to now.
    day.Set(ShortDateText(Now()), Json::Value(1));
    map->array.Push(day);
    updateDaysPlayed(p, 1);
    // Needed for a newly made pair, whose object does not contain the array yet.
    map->object.Set("sess_map", map->array);
    Store(p).SetString(kTotalSess_l7_Key, Json::Write(map->object));
}

// Sums the tail of the list. With 10 days stored it starts at index 3 and adds entries 3 to 9;
// with 4 days it adds them all. Days without a session have no entry, so the seven entries can
// span weeks.
std::int32_t AnalyticsParameterTracking::getTotal_lk_7d_sess(const std::string& p) {
    const auto& map = ReadSessionMap(p);
    const Json::Value* array = map ? &map->array : nullptr;
    if (array == nullptr || array->Empty()) {
        return 1;
    }
    const std::size_t size = array->Size();
    const std::size_t from = size > 7 ? size - 7 : 0;
    std::int64_t sum = 0;  // seven 32-bit counts
    for (std::size_t i = from; i < size; ++i) {
        sum += CountOf(array->At(i));
    }
    // The sum is held in 64 bits and capped, so large counts yield the 32-bit maximum instead of
    // wrapping in the cast.
    return static_cast<std::int32_t>(std::min<std::int64_t>(sum, std::numeric_limits<std::int32_t>::max()));
}

// The newest entry stands for the current day, so the one before it is the previous day played:
// with 5 entries that is index 3. A single entry is its own previous day, and without a list the
// last session's date is used.
std::string AnalyticsParameterTracking::getPrevDatePlayedString(const std::string& p) {
    const auto& map = ReadSessionMap(p);
    const Json::Value* array = map ? &map->array : nullptr;
    if (array == nullptr || array->Empty()) {
        return ShortDateText(getLastSessTimeStamp(p));
    }
    const std::size_t size = array->Size();
    return DateOf(array->At(size == 1 ? 0 : size - 2));
}

// Raises a JSON type error when the text does not parse, so callers such as getSegBehavioural get
// a real date or an exception.
DateTime AnalyticsParameterTracking::getPrevPlayedDate(const std::string& p) {
    const std::string text = getPrevDatePlayedString(p);
    if (auto date = ParseShortDate(text)) {
        return *date;
    }
    throw Json::TypeError("session-day date is not a short date: " + text);
}

// ---- platform shorthands ----

std::int64_t AnalyticsParameterTracking::LastSessTimeStamp() {
    return getLastSessTimeStamp(PlatformName());
}
void AnalyticsParameterTracking::SetLastSessTimeStamp(std::int64_t v) {
    setLastSessTimeStamp(PlatformName(), v);
}
std::int64_t AnalyticsParameterTracking::PrevSessTimeStamp() {
    return getPrevSessTimeStamp(PlatformName());
}
void AnalyticsParameterTracking::SetPrevSessTimeStamp(std::int64_t v) {
    setPrevSessTimeStamp(PlatformName(), v);
}
std::int64_t AnalyticsParameterTracking::InstallTimeStamp() {
    return PlatformStore().ReadLong(kInstallDate_Key).value_or(LocalStorage::DEFAULT_LONG);
}
// Where the application is a separate product, the platform's first launch moves together with the
// install date, so DaysSinceInstall and PlayerAge count from the same stamp. For the platform
// itself the first launch is left alone.
void AnalyticsParameterTracking::SetInstallTimeStamp(std::int64_t v) {
    PlatformStore().SetLong(kInstallDate_Key, v);
    if (GameAnalyticsManager::ApplicationProductName() != PlatformName()) {
        setFirstLaunchTimeStamp(PlatformName(), v);
    }
}
DateTime AnalyticsParameterTracking::InstalledDate() {
    return ToDate(InstallTimeStamp());
}
std::int32_t AnalyticsParameterTracking::DaysSinceInstall() {
    return RoundedDays(Now() - InstallTimeStamp());
}
std::int64_t AnalyticsParameterTracking::GameStartTimeStamp() {
    return getGameStartTimeStamp(PlatformName());
}
void AnalyticsParameterTracking::SetGameStartTimeStamp(std::int64_t v) {
    setGameStartTimeStamp(PlatformName(), v);
}
// Gives the same result as getGameEndTimeStamp for the platform name, without touching the store.
std::int64_t AnalyticsParameterTracking::GameEndTimeStamp() {
    return Now();
}
void AnalyticsParameterTracking::SetGameEndTimeStamp(std::int64_t v) {
    setGameEndTimeStamp(PlatformName(), v);
}
std::int64_t AnalyticsParameterTracking::FirstLaunchTimeStamp() {
    return getFirstLaunchTimeStamp(PlatformName());
}
void AnalyticsParameterTracking::SetFirstLaunchTimeStamp(std::int64_t v) {
    setFirstLaunchTimeStamp(PlatformName(), v);
}
// Kept in the platform store only. This class just stores the stamp; no method here compares it
// with numSecondsForNewSess.
std::int64_t AnalyticsParameterTracking::BackgroundTimeStamp() {
    return PlatformStore().ReadLong(kBackgroundTimeStamp).value_or(LocalStorage::DEFAULT_LONG);
}
void AnalyticsParameterTracking::SetBackgroundTimeStamp(std::int64_t v) {
    PlatformStore().SetLong(kBackgroundTimeStamp, v);
}
std::int32_t AnalyticsParameterTracking::TotalSessions() {
    return getTotalSessions(PlatformName());
}
void AnalyticsParameterTracking::SetTotalSessions(std::int32_t v) {
    setTotalSessions(PlatformName(), v);
}
std::int32_t AnalyticsParameterTracking::DaysPlayed() {
    return getDaysPlayed(PlatformName());
}
void AnalyticsParameterTracking::SetDaysPlayed(std::int32_t v) {
    setDaysPlayed(PlatformName(), v);
}
std::int32_t AnalyticsParameterTracking::TotalRounds() {
    return getTotalRounds(PlatformName());
}
void AnalyticsParameterTracking::SetTotalRounds(std::int32_t v) {
    setTotalRounds(PlatformName(), v);
}
std::int32_t AnalyticsParameterTracking::TotalRoundsInSess() {
    return getTotalRoundsInSess(PlatformName());
}
void AnalyticsParameterTracking::SetTotalRoundsInSess(std::int32_t v) {
    setTotalRoundsInSess(PlatformName(), v);
}
// Has no per-product counterpart: the counter lives in the platform store and is read there
// directly.
std::int32_t AnalyticsParameterTracking::GamesPlayed() {
    return PlatformStore().ReadInt(kGamesPlayed_Key).value_or(LocalStorage::DEFAULT_INT);
}
void AnalyticsParameterTracking::SetGamesPlayed(std::int32_t v) {
    PlatformStore().SetInt(kGamesPlayed_Key, v);
}
std::int32_t AnalyticsParameterTracking::IAPSales() {
    return getIAPSales(PlatformName());
}
void AnalyticsParameterTracking::SetIAPSales(std::int32_t v) {
    setIAPSales(PlatformName(), v);
}
float AnalyticsParameterTracking::IAPLTV() {
    return getIAPLTV(PlatformName());
}
void AnalyticsParameterTracking::SetIAPLTV(float v) {
    setIAPLTV(PlatformName(), v);
}
std::int32_t AnalyticsParameterTracking::InterAdViews() {
    return getInterAdViews(PlatformName());
}
void AnalyticsParameterTracking::SetInterAdViews(std::int32_t v) {
    setInterAdViews(PlatformName(), v);
}
std::int32_t AnalyticsParameterTracking::IncentAdViews() {
    return getIncentAdViews(PlatformName());
}
void AnalyticsParameterTracking::SetIncentAdViews(std::int32_t v) {
    setIncentAdViews(PlatformName(), v);
}
std::int32_t AnalyticsParameterTracking::OffersDone() {
    return getOffersDone(PlatformName());
}
void AnalyticsParameterTracking::SetOffersDone(std::int32_t v) {
    setOffersDone(PlatformName(), v);
}
std::int32_t AnalyticsParameterTracking::PlayerAge() {
    return getPlayerAge(PlatformName());
}
DateTime AnalyticsParameterTracking::LastSessDate() {
    return getLastSessDate(PlatformName());
}
std::int32_t AnalyticsParameterTracking::TotalTime() {
    return getTotalTime(PlatformName());
}
std::int32_t AnalyticsParameterTracking::TotalSess_L_7() {
    return getTotal_lk_7d_sess(PlatformName());
}
std::string AnalyticsParameterTracking::SegAge() {
    return getSegmentAge(PlatformName());
}
std::string AnalyticsParameterTracking::SegBeh() {
    return getSegBehavioural(PlatformName());
}
// Uses the same zero border as SegMonet, so an amount of 0 is "non-payer" in both.
std::string AnalyticsParameterTracking::PayerStatus() {
    return IAPLTV() > 0.0f ? "payer" : "non-payer";
}
// Upper limits belong to the lower group: 5.0 is still "minnow", 100.0 still "dolphin", and
// anything above that is "whale". The amount comes from the platform store, not from a game's own.
std::string AnalyticsParameterTracking::SegMonet() {
    const float v = IAPLTV();
    if (v <= 0.0f) {
        return "non-payer";
    }
    if (v <= 5.0f) {
        return "minnow";
    }
    return v <= 100.0f ? "dolphin" : "whale";
}

// ---- helpers ----

std::string AnalyticsParameterTracking::ShortDateText(std::int64_t timestamp) {
    const DateTime d = ToDate(timestamp);
    char text[16];
    // The zero padding matters because session days are looked up by exact text: stamp 86400 must
    // give "01/02/1970", never "1/2/1970". A four-digit year makes ten characters, which fit the
    // buffer with the terminator.
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", d.Month(), d.Day(), d.Year());
    return text;
}

std::optional<DateTime> AnalyticsParameterTracking::ParseShortDate(const std::string& text) {
    int month = 0, day = 0, year = 0;
    char tail = 0;
    // The trailing %c catches leftovers: "03/05/2024" yields three conversions and passes,
    // "03/05/2024x" yields four and is rejected. Empty text converts nothing and is rejected too.
    // Padding is not required, so "3/5/2024" is accepted.
    if (std::sscanf(text.c_str(), "%2d/%2d/%4d%c", &month, &day, &year, &tail) != 3 || month < 1 ||
        month > 12 || day < 1 || day > 31) {
        return std::nullopt;
    }
    return DateTime::FromCivil(year, month, day);
}

// Rounds without depending on the floating-point rounding mode. For 216000 seconds, 2.5 days, the
// floor 2 is even and stays 2; for 302400 seconds, 3.5 days, the floor 3 is odd and becomes 4.
std::int32_t AnalyticsParameterTracking::RoundedDays(std::int64_t seconds) {
    const double days = static_cast<double>(seconds) / static_cast<double>(kSecondsPerDay);
    // Floor, unlike truncation, keeps the fraction between 0 and 1 for negative spans as well:
    // -1.5 days has floor -2 and fraction 0.5, and gives -2.
    const double floor = std::floor(days);
    const double frac = days - floor;
    double rounded = floor;
    if (frac > 0.5 || (frac == 0.5 && std::fmod(floor, 2.0) != 0.0)) {
        rounded = floor + 1.0;
    }
    return static_cast<std::int32_t>(rounded);
}

}  // namespace Velmora::Analytics
