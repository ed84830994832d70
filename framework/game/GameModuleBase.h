#pragma once
// The root display container of every module: the main module, each level and the mini game.
// It owns the module's one looping background track (on the shared track stack exactly while
// the module is on the stage) and asks the host, once per module id and installation, for a
// reminder notification.
#include <memory>
#include <set>
#include <string>

#include "game/GameBackgroundSoundManager.h"
#include "rt/display.h"

class ModuleSpace;

class GameModuleBase : public rt::Sprite {
  public:
    // Key in storage under which a module remembers that it asked for its reminder.
    static constexpr const char* LOCAL_NOTIFICATION_FLAG = "_LevelBase_LN_set_";
    // The reminder goes out this long after the request.
    static constexpr int LOCAL_NOTIFICATION_DELAY_MS = 5000;
    static constexpr const char* BACKGROUND_SOUND_SET_TWICE = "Has set the background sound!";

    // An empty id stands for none (the main module).
    explicit GameModuleBase(std::string moduleID);
    ~GameModuleBase() override;

    virtual const std::string& moduleID() const { return _moduleID; }
    // The module's one track; a second call raises "Has set the background sound!". Set on the
    // stage, it plays at once at this volume; set off the stage, from the next arrival, at 1.
    virtual void setBackgroundSound(SoundPtr sound, double volume = 1);
    virtual double getBackgroundSoundVolume() const { return bgSoundVolume; }
    // Asks the host, once per module id and installation, for a reminder: the n-th module to
    // ask in this run gets id 100 + n, due in n days (n minutes in debug mode). The flag is
    // stored when the reminder is arranged, so a run that ends during the wait asks again next
    // time instead of keeping a flag without a reminder.
    virtual void setLocalNotification(const std::string& title, const std::string& message);
    // Called by the loader when it discards the module.
    virtual void dispose() {}

    // The space this module was made in (see game/ModuleSpace.h).
    ModuleSpace& moduleSpace() const;

    // Number of reminder requests accepted in this run, over all modules.
    static int localNotificationCount() { return localNotificationIndex; }
    static void resetLocalNotificationCountForTests() {
        localNotificationIndex = 0;
        pendingNotifications.clear();
    }

  protected:
    // For the main module, which is the root of the game: it is treated as made on the stage, so
    // it never listens for arrivals and its track plays only through setBackgroundSound.
    struct MadeAsRoot {};
    GameModuleBase(std::string moduleID, MadeAsRoot);

    std::string _moduleID;
    double bgSoundVolume = 1;

  private:
    void arrivalStep();
    void onAddedToStage(rt::Event& e);
    void onRemovedFromStage(rt::Event& e);

    static inline int localNotificationIndex = 0;
    // Module ids whose reminder waits for its 5 s in this run; their flag is not stored yet.
    static inline std::set<std::string> pendingNotifications;
    SoundPtr backgroundSound;
    ChannelPtr backgroundSoundChannel;
    std::weak_ptr<ModuleSpace> space_;
};
