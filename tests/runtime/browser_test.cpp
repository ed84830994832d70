// Which addresses may leave the game for the browser, and how they are handed over.
#include "rt/browser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct AddressCase {
    std::string address;
    bool accepted;
};

TEST(WebAddress, OnlyAbsoluteHttpAddressesPass) {
    const std::string longest = "https://a.example/" + std::string(rt::MAX_WEB_ADDRESS_LENGTH - 18, 'p');
    const AddressCase cases[] = {
        {"https://games.example.com/play?id=3#top", true},
        {"http://127.0.0.1:8080/logo.png", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"http://[::1]:80/", true},
        {"http://user@example.com/", true},
        {longest, true},
        {longest + "p", false},
        {"", false},
        {"https://", false},
        {"https:///path", false},
        {"http://:80/", false},
        {"http://host:8o/", false},
        {"http://[::1/", false},
        {"https:example.com", false},
        {"//example.com/x", false},
        {"/local/file.png", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"data:text/html,hi", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"ftp://example.com/", false},
        {"market://details?id=x", false},
        {" https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\t", false},
        {"https://example.com/\n--flag", false},
        {std::string("https://example.com/\0x", 22), false},
        {"https://example.com/\x7f", false},
        {"https://ex\xc3\xa4mple.com/", false},
    };
    // The case with a zero byte gives its length, 22, because a plain literal would end at that
    // byte and test only the accepted 20 characters before it.
    for (const auto& c : cases) EXPECT_EQ(rt::isWebAddress(c.address), c.accepted) << c.address;
}

class OpenInBrowser : public ::testing::Test {
  protected:
    OpenInBrowser() {
        rt::setBrowserOpener([this](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return true;
        });
    }
    // The opener captures this fixture, so it is taken off before the fixture and its list go
    // away.
    ~OpenInBrowser() override { rt::setBrowserOpener(nullptr); }
    std::vector<std::vector<std::string>> launched;
};

TEST_F(OpenInBrowser, PassesTheAddressAsOneArgument) {
    // Quotes, semicolons, a pipe and backquotes mean something to a shell; finding them unchanged
    // in one argument shows the address was neither split nor rewritten.
    const std::string address = "https://example.com/a;b&c=$(rm${IFS}-rf${IFS}~)'\"|`x`";
    EXPECT_TRUE(rt::openInBrowser(address));
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", address}));
}

TEST_F(OpenInBrowser, RefusedAddressesLaunchNothing) {
    for (const char* address :
         {"file:///etc/passwd", "javascript:alert(1)", "-https://x.example", "https://a b"})
        EXPECT_FALSE(rt::openInBrowser(address)) << address;
    // A false result is not enough: the opener must not have been called for these addresses
    // either.
    EXPECT_TRUE(launched.empty());
}

}  // namespace
