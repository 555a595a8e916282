// deckprop serve's address: which addresses only this machine reaches, and
// the warning for the others.
#include <gtest/gtest.h>

#include <string>

#include "web/http_server/server.h"

namespace http_server {
namespace {

TEST(ListenAddress, AnAddressOthersReachIsWarnedOf) {
  const std::string every =
      "deckprop: warning: listening on every address of this machine, so any "
      "machine that can reach it can use the page and its API (no password, "
      "no encryption)";
  const auto named = [](const std::string& host) {
    return "deckprop: warning: listening on " + host +
           ", so any machine that can reach that address can use the page "
           "and its API (no password, no encryption)";
  };
  struct Case {
    const char* listen;
    std::string warning;  // "" for none
  };
  const Case kCases[] = {
      // Loopback: only this machine.
      {"127.0.0.1:8080", ""},
      {"localhost:8080", ""},
      {"127.1.2.3:0", ""},
      {"[::1]:8080", ""},
      {"[::ffff:127.0.0.1]:8080", ""},
      // Every address of the machine.
      {"0.0.0.0:8080", every},
      {"[::]:8080", every},
      {"[::ffff:0.0.0.0]:8080", every},
      // One that other machines reach.
      {"192.168.1.20:8080", named("192.168.1.20")},
      {"10.0.0.1:0", named("10.0.0.1")},
      {"128.0.0.1:8080", named("128.0.0.1")},
      {"[fe80::1]:8080", named("[fe80::1]")},
      {"[::2]:8080", named("[::2]")},
      {"[::ffff:192.0.2.1]:8080", named("[::ffff:192.0.2.1]")},
  };
  for (const Case& c : kCases) {
    ListenAddress address;
    std::string problem;
    ASSERT_TRUE(read_listen_address(c.listen, address, problem))
        << c.listen << ": " << problem;
    EXPECT_EQ(exposure_warning(address), c.warning) << c.listen;
  }
}

}  // namespace
}  // namespace http_server
