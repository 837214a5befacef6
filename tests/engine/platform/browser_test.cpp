// The browser call: only web addresses are handed on; the rest is refused with a log line, and
// without a window nothing is launched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Browser.h"
#include "engine/platform/Log.h"
#include "kit/TestWorld.h"

namespace {

TEST(Browser, OnlyHttpAndHttpsAddressesAreWebAddresses) {
    struct Case {
        const char* url;
        bool web;
    };
    const Case cases[] = {
        {"https://snooze.example.com/notice", true},
        {"http://snooze.example.com", true},
        {"HTTPS://Example.com/A", true},
        {"ftp://example.com/notice", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {"https://", false},              // no host
        {"https:///etc/passwd", false},   // no host either
        {"http:/example.com", false},     // one slash
        {" https://example.com", false},  // a leading space
        {"https://exa mple.com", false},  // a space inside
        {"https://example.com\n--flag", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(eng::Browser::IsWebAddress(c.url), c.web) << c.url;
}

TEST(Browser, RefusedAddressesAreLoggedAndNeverHandedOn) {
    testkit::ResetRun(1);
    std::vector<std::string> opened;
    eng::Browser::SetOpenerForTests([&](const std::string& url) { opened.push_back(url); });
    for (const char* bad : {"ftp://example.com", "file:///tmp/x.html", "javascript:alert(1)"}) {
        eng::Log::ClearCapture();
        EXPECT_FALSE(eng::Browser::OpenUrl(bad)) << bad;
        EXPECT_TRUE(eng::Log::Contains("refused")) << bad;
    }
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(eng::Browser::OpenUrl("https://example.com/notice"));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/notice"}));
    eng::Browser::SetOpenerForTests({});
}

TEST(Browser, WithoutAWindowNothingIsLaunched) {
    testkit::ResetRun(1);  // no app, so no window
    EXPECT_FALSE(eng::Browser::OpenUrl("https://example.com/notice"));
    EXPECT_TRUE(eng::Log::Contains("no window"));
}

}  // namespace
