#include "baidupush/BaiDuPushExtenContent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rt/system.h"

namespace {

struct RecordingExtension : rt::ExtensionContext {
    std::vector<std::string> calls;
    void call(const std::string& function, const std::vector<std::string>& args) override {
        calls.push_back(function + "(" + (args.empty() ? "" : args[0]) + ")");
    }
};

class BaiDuPushTest : public ::testing::Test {
  protected:
    ~BaiDuPushTest() override {
        rt::setExtensionProvider(nullptr);
        BaiDuPushExtenContent::reset();
    }
    void installExtension() {
        rt::setExtensionProvider(
            [this](const std::string& id, const std::string&) -> std::shared_ptr<rt::ExtensionContext> {
                ++attempts;
                if (id != "com.tallomir.baidupush") return nullptr;
                return extension;
            });
    }
    std::shared_ptr<RecordingExtension> extension = std::make_shared<RecordingExtension>();
    int attempts = 0;
};

}  // namespace

TEST_F(BaiDuPushTest, StartsOnlyWithAKeyLongerThanTenCharacters) {
    installExtension();
    auto push = BaiDuPushExtenContent::getInstance();
    push->startWork("");
    push->startWork("0123456789");
    push->startWork("0123456789A");
    push->startWork("鍵鍵鍵鍵鍵鍵鍵鍵鍵鍵");  // ten characters, thirty bytes
    EXPECT_EQ(extension->calls, std::vector<std::string>{"AndroidAirStartBaiDuPush(0123456789A)"});
    EXPECT_EQ(BaiDuPushExtenContent::getInstance(), push);
    EXPECT_EQ(attempts, 1);
}

TEST_F(BaiDuPushTest, WithoutTheExtensionEveryRequestTriesAgainAndDoesNothing) {
    auto first = BaiDuPushExtenContent::getInstance();
    EXPECT_FALSE(first->hasExtension());
    first->startWork("0123456789ABCDEF");

    installExtension();
    auto second = BaiDuPushExtenContent::getInstance();
    EXPECT_NE(second, first);
    EXPECT_TRUE(second->hasExtension());
    EXPECT_EQ(attempts, 1);
    EXPECT_TRUE(extension->calls.empty());
}
