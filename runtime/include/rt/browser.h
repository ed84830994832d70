#pragma once
// Opening an address in the system browser, and the rule for addresses that leave the game.
// Addresses come from outside (the remote configuration, the host), so only plain web
// addresses are let through, and the address reaches the opener as one argument of its own,
// never through a shell command line.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

inline constexpr std::size_t MAX_WEB_ADDRESS_LENGTH = 2048;

// An absolute http or https address with a host, of at most MAX_WEB_ADDRESS_LENGTH characters,
// made of printable ASCII only (no spaces, no control characters; anything else must come
// percent-encoded).
bool isWebAddress(std::string_view address);

// The argument vector that opens the address on this system ({"xdg-open", address} on Linux).
std::vector<std::string> browserCommand(const std::string& address);

// Starts the program of argv[0] (found on the PATH) with these arguments; false when it could
// not be started.
using BrowserOpener = std::function<bool(const std::vector<std::string>& argv)>;
// Replaces the opener (tests record the argument vector instead); an empty one restores the
// system's.
void setBrowserOpener(BrowserOpener opener);

// Opens a web address in the system browser without waiting for it. A refused address opens
// nothing; returns false then, and when the opener could not start.
bool openInBrowser(const std::string& address);

}  // namespace rt
