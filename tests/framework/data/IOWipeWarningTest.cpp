/*
 * Checks that a wipe empties the storage immediately while the warning about it waits for a host.
 * A lambda in the host slot records each command with its payload, and the fixture's manual clock
 * steps through the wait without real time passing. The command names show when the warning goes
 * out, and the payloads show what it says.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "api/API_internal.h"
#include "api/HostSlot.h"
#include "data/IO.h"
#include "framework/data/StorageFixture.h"
#include "rt/loop.h"

namespace {

struct Sent {
    std::string command;
    Value payload;
};

class WipeWarningTest : public StorageTest {
  protected:
    void hostAppears() {
        HostSlot::install([this](const std::string& command, const Value& payload) {
            sent.push_back({command, payload});
            return Value();
        });
    }
    std::vector<std::string> commandsAfterInit() const {
        std::vector<std::string> names;
        for (const auto& s : sent)
            if (s.command != "TALLOMIR_API_INIT") names.push_back(s.command);
        return names;
    }

    std::vector<Sent> sent;
};

}  // namespace

TEST_F(WipeWarningTest, DataGoesAtOnceAndTheWarningFollowsFiveSecondsAfterTheHost) {
    IO::writeData("a", 1);
    IO::deleteAllData();
    EXPECT_TRUE(IO::readData("a").isNull());

    loop.advance(1000);
    hostAppears();
    loop.advance(100);  // the bridge's next check finds the host
    ASSERT_TRUE(API::isReady());
    loop.advance(4800);
    EXPECT_TRUE(commandsAfterInit().empty());
    // The clock now stands 5200 ms past the host's arrival, against 4900 at the empty check. A
    // wait counted from the wipe would have ended at 5000 on the test's clock, before that check
    // at 5900.
    loop.advance(300);

    ASSERT_EQ(commandsAfterInit(), (std::vector<std::string>{"TALLOMIR_SHOW_INFO", "TALLOMIR_BASE_ALERT"}));
    const Value& toast = sent[sent.size() - 2].payload;
    const Value& alert = sent.back().payload;
    EXPECT_EQ(toast.get("info"), Value(IO::DEBUG_WARNING));
    EXPECT_EQ(toast.get("delay"), Value(3000));
    EXPECT_EQ(alert.get("title"), Value("提示"));
    EXPECT_EQ(alert.get("message"), Value(IO::DEBUG_WARNING));
    EXPECT_EQ(alert.get("yesLabel"), Value("YES"));
}
