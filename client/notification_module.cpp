/*
 * Turns a NotificationTime into a Unix millisecond deadline and passes it with the texts to the
 * native module, which is looked up through the client on each call. Send and Register both go
 * through Schedule, one for a single notification and the other with the daily flag set. Register
 * leaves the list filled by AddRepeat as it is, so each run hands over the same entries again.
 */
#include "client/notification_module.h"

#include <algorithm>

#include "client/client.h"
#include "services/native/native_module.h"

namespace GameClient {

namespace {

NativeModule* Native() {
    Client* client = Client::Ins();
    return client != nullptr ? client->Native : nullptr;
}

// The division rounds down for times before 1970 too: -1 ms gives (-1 - 999) / 1000 = -1, where
// plain division would give 0, a second too late for the offset lookup.
std::int64_t LocalMillisOf(const Engine::WallClock& clock, std::int64_t unixMillis) {
    const std::int64_t seconds = unixMillis >= 0 ? unixMillis / 1000 : (unixMillis - 999) / 1000;
    return unixMillis + std::int64_t{clock.UtcOffsetSecondsAt(seconds)} * 1000;
}

}  // namespace

Engine::CivilTime NotificationTime::ToDateTime() {
    const Engine::WallClock& clock = Engine::WallClock::Current();
    const std::int64_t now = clock.UnixMilliseconds();
    // The widening must come before the multiplication: 30 days are 2592000 s, and that times 1000
    // overflows a 32-bit int.
    if (AddSecond != 0)
        return Engine::CivilFromUnixMilliseconds(
            LocalMillisOf(clock, now + std::int64_t{AddSecond} * 1000));
    Engine::CivilTime local = clock.LocalNow();
    if (Hour == -1) Hour = local.hour;
    if (Minute == -1) Minute = 0;
    if (Second == -1) Second = 0;
    local.hour = Hour;
    local.minute = Minute;
    local.second = Second;
    local.millisecond = 0;
    return local;
}

std::int64_t NotificationTime::ToTimeMillis() {
    const Engine::WallClock& clock = Engine::WallClock::Current();
    if (AddSecond != 0) return clock.UnixMilliseconds() + std::int64_t{AddSecond} * 1000;
    return clock.UnixMillisecondsFromLocal(ToDateTime());
}

void NotificationModule::Schedule(const std::string& title, const std::string& message,
                                  NotificationTime& time, bool isRepeatDay) {
    // Without a client or native module nothing happens, and time keeps its -1 parts because it is
    // not converted.
    if (NativeModule* native = Native())
        native->LocalNotification(title, message, time.ToTimeMillis(), isRepeatDay);
}

void NotificationModule::Send(NotificationInfo& info) {
    Schedule(info.Title, info.Message, info.Time, false);
}

void NotificationModule::AddRepeat(const std::shared_ptr<NotificationInfo>& info) {
    // Null is refused here because Register dereferences the entries unchecked.
    if (!info ||
        std::find(RepeatDayMessage.begin(), RepeatDayMessage.end(), info) != RepeatDayMessage.end())
        return;
    RepeatDayMessage.push_back(info);
}

void NotificationModule::Register() {
    for (const auto& info : RepeatDayMessage)
        Schedule(info->Title, info->Message, info->Time, true);
}

void NotificationModule::Clean() {
    if (NativeModule* native = Native()) native->CleanNotification();
}

void NotificationModule::Init(Action cb) {
    Clean();
    cb();
}

}  // namespace GameClient
