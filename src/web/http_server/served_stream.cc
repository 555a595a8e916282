/*
 * Looks up a connection's addresses at most once per side, and builds the answers that are sent
 * without httplib from the same error bodies and safety headers as the others. The two
 * thread-local variables link the code serving a request to the error handler that httplib calls
 * on the same thread.
 */
#include "web/http_server/served_stream.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <string>

#include "web/serve/api.h"

namespace http_server {
namespace {

// Calls getpeername or getsockname, passed as name. A failed call or another address family leaves
// port at -1, which differs from kNotFound, so the callers' caches do not ask again.
void address_of(int (*name)(int, sockaddr*, socklen_t*), int sock,
                std::string& ip, int& port) {
  sockaddr_storage a{};
  socklen_t length = sizeof a;
  char text[INET6_ADDRSTRLEN] = "";
  port = -1;
  if (name(sock, reinterpret_cast<sockaddr*>(&a), &length) != 0) return;
  if (a.ss_family == AF_INET) {
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(&a);
    inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
    port = ntohs(v4->sin_port);
  } else if (a.ss_family == AF_INET6) {
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&a);
    inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
    port = ntohs(v6->sin6_port);
  }
  ip = text;
}

// Any status but 503 gets the reason phrase of 414, so another status needs its own phrase here.
std::string make_refusal(int status) {
  const serve::Answer a =
      serve::error_answer(status, serve::status_message(status));
  std::string bytes =
      "HTTP/1.1 " + std::to_string(status) +
      (status == 503 ? " Service Unavailable" : " URI Too Long") +
      "\r\nContent-Type: " + a.content_type +
      "\r\nContent-Length: " + std::to_string(a.body.size()) +
      (status == 503 ? "\r\nRetry-After: 1" : "") + "\r\nConnection: close";
  // The safety headers of every other answer.
  for (const auto& [name, value] : safety_headers()) {
    bytes.append("\r\n").append(name).append(": ").append(value);
  }
  return bytes + "\r\n\r\n" + a.body;
}

}  // namespace

// Points to a stream on the serving thread's stack, so it is set back to null before that stream
// goes.
thread_local const ServedStream* tl_stream = nullptr;
thread_local bool tl_close_after_answer = false;

void SocketAddresses::remote(int sock, std::string& ip, int& port) {
  if (remote_port_ == kNotFound) {
    address_of(&getpeername, sock, remote_ip_, remote_port_);
  }
  ip = remote_ip_;
  port = remote_port_;
}

void SocketAddresses::local(int sock, std::string& ip, int& port) {
  if (local_port_ == kNotFound) {
    address_of(&getsockname, sock, local_ip_, local_port_);
  }
  ip = local_ip_;
  port = local_port_;
}

// httplib keeps headers in a multimap: a handler replacing one of these, such as Cache-Control,
// erases it first, or both would be sent.
httplib::Headers safety_headers() {
  return {
      {"Content-Security-Policy",
       "default-src 'none'; script-src 'self'; style-src 'self'; "
       "img-src 'self'; connect-src 'self'; form-action 'none'; "
       "frame-ancestors 'none'; base-uri 'none'"},
      {"X-Content-Type-Options", "nosniff"},
      {"X-Frame-Options", "DENY"},
      {"Referrer-Policy", "no-referrer"},
      {"Cross-Origin-Resource-Policy", "same-origin"},
      {"Cache-Control", "no-store"},
  };
}

// Both answers are built on the first call, which C++ makes safe between threads, and the
// references stay valid afterwards.
const std::string& refusal_bytes(int status) {
  static const std::string k414 = make_refusal(414);
  static const std::string k503 = make_refusal(503);
  return status == 503 ? k503 : k414;
}

}  // namespace http_server
