#pragma once
// The device's browser. Only web addresses (http:// or https://) are handed to it; anything
// else (file:, javascript:, ftp:, an address with spaces or control characters) is refused with
// a log line. Without a window (headless runs, tests) nothing is launched: the address is logged.
#include <functional>
#include <string>
#include <string_view>

namespace eng {

class Browser {
public:
    /// True for "http://" or "https://" (any letter case) followed by a host, with no space or
    /// control character anywhere.
    static bool IsWebAddress(std::string_view url);
    /// Opens a web address in the system browser. False when refused or when it could not open.
    static bool OpenUrl(std::string_view url);
    /// Tests: where accepted addresses go instead of the browser (empty: the real behaviour).
    static void SetOpenerForTests(std::function<void(const std::string&)> opener);
};

}  // namespace eng
