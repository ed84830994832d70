// The one-time reminder of a module: 5 s after the request, cancel then set the reminder with the
// id and delay read from the run's counter at that moment, and store the flag with it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "GameFixture.h"
#include "data/IO.h"
#include "game/GameModuleBase.h"
#include "game/ModuleSpace.h"

namespace {

class Module : public GameModuleBase {
  public:
    explicit Module(std::string id) : GameModuleBase(std::move(id)) {}
};

class ReminderTest : public GameTest {
  protected:
    void start(bool debug) { GameInfo::init(*stage, 375, 512, debug); }
    std::vector<Value> adds() const { return payloadsOf("TALLOMIR_BASE_ADD_LN"); }
};

TEST_F(ReminderTest, FirstRequestIsSentFiveSecondsLaterAndFlaggedWithIt) {
    start(false);
    auto m = rt::make<Module>("PV_1");
    m->setLocalNotification("Title", "Message");
    loop.advance(4990);
    EXPECT_TRUE(adds().empty());
    EXPECT_TRUE(IO::readData("_LevelBase_LN_set_PV_1").isNull());
    m->setLocalNotification("Title", "Message");  // a replay within the wait asks for nothing more
    loop.advance(10);
    EXPECT_EQ(IO::readData("_LevelBase_LN_set_PV_1"), Value(true));
    EXPECT_EQ(commands(), (std::vector<std::string>{"TALLOMIR_BASE_CANCEL_LN", "TALLOMIR_BASE_ADD_LN"}));
    EXPECT_EQ(payloadsOf("TALLOMIR_BASE_CANCEL_LN").at(0).get("id"), Value(101));
    const Value add = adds().at(0);
    EXPECT_EQ(add.get("id"), Value(101));
    EXPECT_EQ(add.get("seconds"), Value(86400.0));
    EXPECT_EQ(add.get("title"), Value("Title"));
    EXPECT_EQ(add.get("message"), Value("Message"));
}

TEST_F(ReminderTest, FlaggedModuleAsksForNothing) {
    start(false);
    IO::writeData("_LevelBase_LN_set_PV_1", true);
    rt::make<Module>("PV_1")->setLocalNotification("T", "M");
    loop.advance(6000);
    EXPECT_TRUE(commands().empty());
    EXPECT_EQ(GameModuleBase::localNotificationCount(), 0);
}

TEST_F(ReminderTest, TwoRequestsWithinTheWaitShareTheLaterCountInDebugMinutes) {
    start(true);
    rt::make<Module>("PV_1")->setLocalNotification("T", "M");
    loop.advance(1000);
    rt::make<Module>("PV_2")->setLocalNotification("T", "M");
    loop.advance(5000);
    ASSERT_EQ(adds().size(), 2u);
    for (const Value& add : adds()) {
        EXPECT_EQ(add.get("id"), Value(102));
        EXPECT_EQ(add.get("seconds"), Value(120.0));
    }
}

TEST_F(ReminderTest, UnloadingTheModuleDoesNotCancelTheWait) {
    start(false);
    auto space = ModuleSpace::create("PV_1", nullptr);
    {
        ModuleSpace::Scope scope(*space);
        rt::make<Module>("PV_1")->setLocalNotification("T", "M");
    }
    space->end();
    loop.advance(5000);
    EXPECT_EQ(adds().size(), 1u);
}

// The run ends (killed) during the 5 s wait: nothing was arranged, so nothing is flagged, and the
// next start arranges the reminder, exactly once over all later starts.
TEST_F(ReminderTest, ARunKilledDuringTheWaitLeavesTheReminderToTheNextStart) {
    start(false);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        rt::make<Module>("PV_1")->setLocalNotification("T", "M");
        loop.advance(2500);
        ::_exit(0);  // killed: no destructor, no timer runs
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_TRUE(adds().empty());

    for (int run = 2; run <= 3; ++run) {
        SCOPED_TRACE(run);
        // A new start: the stores read from disk again, the run's counter from zero.
        StorageSettings settings;
        settings.folder = storage.path();
        IO::configure(settings);
        GameModuleBase::resetLocalNotificationCountForTests();
        host.forget();
        rt::make<Module>("PV_1")->setLocalNotification("T", "M");
        loop.advance(5000);
        EXPECT_EQ(adds().size(), run == 2 ? 1u : 0u);
    }
    EXPECT_EQ(IO::readData("_LevelBase_LN_set_PV_1"), Value(true));
}

}  // namespace
