// deckprop serve's HTTP server (cpp-httplib): serve::answer() behind a
// socket, with the limits that keep one client from holding up the others.
#ifndef DECKPROP_WEB_HTTP_SERVER_SERVER_H_
#define DECKPROP_WEB_HTTP_SERVER_SERVER_H_

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace http_server {

// Where to listen.
struct ListenAddress {
  std::string host = "127.0.0.1";  // a numeric IPv4 or IPv6 address
  int port = 8080;                 // 0: any free port
};

// Reads "ADDRESS:PORT": a numeric IPv4 address, "[IPv6]" or "localhost"
// (127.0.0.1), and a port of 0 to 65535.  Host names are not looked up.
//   "127.0.0.1:8080" -> {127.0.0.1, 8080}   "[::1]:0" -> {::1, 0}
//   "0.0.0.0:80" -> {0.0.0.0, 80}   "example.org:80" -> error
bool read_listen_address(std::string_view text, ListenAddress& address,
                         std::string& problem);

// The line that warns who else can reach the page when the address is not
// a loopback one: every machine on the network for 0.0.0.0 or [::], those
// that reach the address named otherwise; "" for 127.0.0.0/8 and [::1].
std::string exposure_warning(const ListenAddress& address);

// Connections served at once; one more is refused with 503.  They are
// served by a few event loops (for two thirds of the processors) that never
// wait for a client: an idle connection, or one whose request is still
// arriving, holds a socket and its buffers but no thread.  Only a request whose
// body is framed otherwise than by Content-Length (Transfer-Encoding: chunked)
// or whose client waits for 100 Continue is served by a thread of its own;
// the connection then goes back to the loops.  An answer that takes long to
// compute holds up the other connections of its loop meanwhile.
inline constexpr std::size_t kMaxConnections = 2048;
// Seconds a read or a write may wait for the client, and an idle
// keep-alive connection for its next request.
inline constexpr int kReadTimeoutSeconds = 5;
inline constexpr int kWriteTimeoutSeconds = 5;
inline constexpr int kKeepAliveSeconds = 5;
// Requests on one connection before it is closed.
inline constexpr std::size_t kKeepAliveRequests = 1000;
// Seconds within which a request, from its first byte, must have been read
// and answered; a client that sends or reads a byte at a time cannot hold
// its connection longer.
inline constexpr int kRequestDeadlineSeconds = 20;
// Bytes of a request's line and headers together: 8 KiB, as httplib allows
// each of them.  Beyond, a request line is refused with 414, headers with
// 431.
inline constexpr std::size_t kMaxHeadBytes = std::size_t{8} << 10;

// Listens at the address and answers requests until SIGINT or SIGTERM,
// those whose Host header (when they have one) names the address,
// localhost or one of `allowed_hosts` (421 otherwise).  `listening` is
// called with the URL once the socket is bound ("http://127.0.0.1:8080/").
// Returns false, with the reason, when the address cannot be bound
// ("...: address in use").
bool serve(const ListenAddress& address,
           const std::vector<std::string>& allowed_hosts,
           const std::function<void(const std::string& url)>& listening,
           std::string& problem);

}  // namespace http_server

#endif  // DECKPROP_WEB_HTTP_SERVER_SERVER_H_
