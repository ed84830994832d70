// The remote configuration: what each delivery changes, and the one instance.
#include "ConfigData.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "api/HostCommands.h"
#include "framework/api/BridgeFixture.h"

namespace {

using Text = std::optional<std::string>;

struct Fields {
    Text link, logo, adData;
    std::string shortcutName, shortcutLink;
    Text shortcutLogo;
    std::optional<Bytes> shortcutIcon;
};

Fields fieldsOf(const ConfigData& c) {
    return {c.miniGameLink, c.miniGameLogo, c.adDataURL,   c.shortcutName,
            c.shortcutLink, c.shortcutLogo, c.shortcutIcon};
}

void expectFields(const Fields& got, const Fields& want) {
    EXPECT_EQ(got.link, want.link);
    EXPECT_EQ(got.logo, want.logo);
    EXPECT_EQ(got.adData, want.adData);
    EXPECT_EQ(got.shortcutName, want.shortcutName);
    EXPECT_EQ(got.shortcutLink, want.shortcutLink);
    EXPECT_EQ(got.shortcutLogo, want.shortcutLogo);
    EXPECT_EQ(got.shortcutIcon, want.shortcutIcon);
}

struct Delivery {
    const char* label;
    Value record;
    Fields after;
};

const std::string DEFAULT_LINK = ConfigData::DEFAULT_SHORTCUT_LINK;

}  // namespace

class ConfigDataTest : public BridgeTest {
  protected:
    Callback deliveryHandler() {
        return host.lastPayload(HostCommand::REMOTE_CONFIG_COMPLETE_CB).get("handler").asCallable();
    }
};

TEST_F(ConfigDataTest, DeliveriesInTurn) {
    host.install();
    ConfigData config;
    int completions = 0;
    config.on(ConfigData::COMPLETE, [&](rt::Event& e) {
        EXPECT_FALSE(e.bubbles());
        ++completions;
    });
    EXPECT_FALSE(config.isRemoteData());
    EXPECT_EQ(host.count(HostCommand::REMOTE_CONFIG_COMPLETE_CB), 1u);

    const Delivery deliveries[] = {
        {"link only", Value::record({{"mgLink", "L"}}), {"L", {}, {}, "Free Games", DEFAULT_LINK, {}, {}}},
        {"without link or name, with shortcut texts",
         Value::record({{"mgLogo", "G"}, {"adData", "D"}, {"scName", "N"}, {"scLink", "SL"}}),
         {{}, "G", "D", "N", "SL", {}, {}}},
        {"empty name, zero link, false logo keep theirs",
         Value::record({{"scName", ""}, {"scLink", 0}, {"scLogo", false}}),
         {{}, {}, {}, "N", "SL", {}, {}}},
        {"no record at all", Value(), {{}, {}, {}, "N", "SL", {}, {}}},
        {"a bad icon after good texts",
         Value::record({{"mgLink", "A"}, {"scLogo", "SLG"}, {"scName", "Z"}, {"scIcon", "not bytes"}}),
         {"A", {}, {}, "Z", "SL", "SLG", {}}},
        {"numbers as text and an icon",
         Value::record({{"mgLink", 5}, {"scIcon", Bytes{1, 2}}}),
         {"5", {}, {}, "Z", "SL", "SLG", Bytes{1, 2}}},
        {"a list where a text belongs stops at once",
         Value::record({{"mgLink", Value::list()}, {"mgLogo", "X"}}),
         {"5", {}, {}, "Z", "SL", "SLG", Bytes{1, 2}}},
        {"a record where a shortcut text belongs",
         Value::record({{"mgLink", "B"}, {"scName", Value::record()}, {"scIcon", Bytes{3}}}),
         {"B", {}, {}, "Z", "SL", "SLG", Bytes{1, 2}}},
    };
    auto handler = deliveryHandler();
    int delivered = 0;
    for (const auto& d : deliveries) {
        SCOPED_TRACE(d.label);
        if (d.record.isNull())
            handler();
        else
            handler(d.record);
        ++delivered;
        EXPECT_TRUE(config.isRemoteData());
        EXPECT_EQ(completions, delivered);
        expectFields(fieldsOf(config), d.after);
    }
}

TEST_F(ConfigDataTest, SecondConstructionIsRefusedAndTheFirstStays) {
    ConfigData first;
    EXPECT_EQ(&ConfigData::instance(), &first);
    try {
        ConfigData second;
        FAIL() << "a second instance was made";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Please use static instance property");
    }
    EXPECT_EQ(&ConfigData::instance(), &first);
}

TEST_F(ConfigDataTest, InstanceIsMadeOnceAndRegistersWhenTheHostIsReady) {
    ConfigData& made = ConfigData::instance();
    EXPECT_EQ(&ConfigData::instance(), &made);
    host.install();
    loop.advance(100);
    EXPECT_EQ(host.count(HostCommand::REMOTE_CONFIG_COMPLETE_CB), 1u);
    deliveryHandler()(Value::record({{"mgLink", "L"}}));
    EXPECT_EQ(made.miniGameLink, "L");
    ConfigData::releaseInstance();
}

TEST_F(ConfigDataTest, HostDeliveringDuringRegistrationFindsTheInstance) {
    host.answerWith(HostCommand::REMOTE_CONFIG_COMPLETE_CB, [](const Value& payload) {
        payload.get("handler").asCallable()(Value::record({{"mgLink", "now"}}));
        return Value();
    });
    host.install();
    ConfigData config;
    EXPECT_TRUE(config.isRemoteData());
    EXPECT_EQ(config.miniGameLink, "now");
}

TEST_F(ConfigDataTest, DeliveryAfterTheInstanceIsGoneDoesNothing) {
    host.install();
    Callback handler;
    {
        ConfigData config;
        handler = deliveryHandler();
    }
    EXPECT_NO_THROW(handler(Value::record({{"mgLink", "late"}})));
}
