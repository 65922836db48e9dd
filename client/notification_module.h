// Local notifications through the native bridge. Daily notifications are kept in a list and
// handed to the app side when the application is paused; every scheduled notification is
// cleared at start-up and when the application resumes. The game adds none itself.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/base_module.h"
#include "engine/core/clock/wall_clock.h"

namespace GameClient {

/// When a notification is due: a time of day today (parts left at -1 are filled in), or, when
/// AddSecond is not 0, that many seconds from now.
struct NotificationTime {
    int Hour = -1;
    int Minute = -1;
    int Second = -1;
    int AddSecond = 0;

    /// The local date and time; fills and keeps the missing parts (the current hour, 0, 0).
    /// A time earlier than now stays today.
    Engine::CivilTime ToDateTime();
    /// Unix milliseconds: now + AddSecond exactly, or the local time of day converted with the
    /// offset in force at that time (not the current one, an hour off across a daylight-saving
    /// change).
    std::int64_t ToTimeMillis();
};

struct NotificationInfo {
    std::string Title;
    std::string Message;
    NotificationTime Time;
};

class NotificationModule : public BaseModule {
public:
    /// The daily notifications, handed over at every pause.
    std::vector<std::shared_ptr<NotificationInfo>> RepeatDayMessage;

    void Schedule(const std::string& title, const std::string& message, NotificationTime& time,
                  bool isRepeatDay);
    /// A one-shot notification.
    void Send(NotificationInfo& info);
    /// Adds a daily notification unless this very object is in the list.
    void AddRepeat(const std::shared_ptr<NotificationInfo>& info);
    /// Schedules every daily notification, in order (the application is pausing).
    void Register();
    /// Clears every scheduled notification.
    void Clean();

    void Init(Action cb) override;
    void Ready() override {}
    void Destroy() override {}
};

}  // namespace GameClient
