#include "web/http_server/server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <iterator>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "text/ascii_case.h"
#include "web/http_server/event_loops.h"
#include "web/http_server/request_head.h"
#include "web/http_server/served_stream.h"
#include "web/serve/api.h"

namespace http_server {
namespace {

// How often a connection waiting for its client looks whether the server is
// stopping, in milliseconds.
constexpr int kStopCheckMs = 100;

// Waits until the socket can be read (POLLIN) or written (POLLOUT), at most
// until `until`, and, when `running` is given, until it is false (looked at
// every kStopCheckMs); false if it cannot.
bool wait_for(int sock, short events, Clock::time_point until,
              const std::atomic<bool>* running = nullptr) {
  for (;;) {
    if (running != nullptr && !*running) return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          until - Clock::now())
                          .count();
    if (left <= 0) return false;
    pollfd p{sock, events, 0};
    const long long slice = running != nullptr ? kStopCheckMs : 1'000'000;
    const int n =
        ::poll(&p, 1, static_cast<int>(std::min<long long>(left, slice)));
    if (n > 0) return true;
    if (n < 0 && errno != EINTR) return false;
  }
}

// The connection's socket as httplib reads and writes it in a thread of the
// connection's own, for the rare request whose body an event loop does not
// frame (Transfer-Encoding: chunked, or Expect: 100-continue): every read
// and write waits at most its timeout, and none goes past the deadline of
// the request being read or answered.  httplib reads a request's head a
// byte at a time, so reads are buffered.  The head's rules are
// HeadReader's: its request line too long is refused with a 414 written
// here, its headers too long are marked for the error handler, which turns
// httplib's 400 into a 431.
class DeadlineStream final : public ServedStream {
 public:
  DeadlineStream(int sock, SocketAddresses& addresses, std::string received)
      : ServedStream(sock, addresses),
        buffer_(std::max(received.size(), kReadBytes)),
        end_(received.size()) {
    std::copy(received.begin(), received.end(), buffer_.begin());
  }

  // A request begins, to be read and answered by `deadline`.
  void start_request(Clock::time_point deadline) {
    deadline_ = deadline;
    head_ = HeadReader();
    head_too_large_ = false;
    body_too_large_ = false;
    body_bytes_ = 0;
    timed_out_ = false;
  }

  // The bytes received and not yet read: those of the next requests.
  std::string take_buffered() {
    std::string rest(buffer_.data() + begin_, end_ - begin_);
    begin_ = end_;
    return rest;
  }

  // Bytes of the next request have been received already.
  bool has_buffered() const { return begin_ < end_; }

  bool is_readable() const override {
    return has_buffered() || wait(POLLIN, kReadTimeoutSeconds);
  }
  bool is_writable() const override {
    return wait(POLLOUT, kWriteTimeoutSeconds);
  }

  ssize_t read(char* ptr, size_t size) override {
    // A request without Content-Length or Transfer-Encoding has no body:
    // httplib would read one until the client closes the connection or
    // the read times out.  The end of its body is here.
    if (head_.ended() && head_.no_body()) return 0;
    if (!has_buffered()) {
      // The answer held back goes out before the client is waited for.
      if (!flush()) return -1;
      // What has arrived is taken at once; only an empty socket is polled.
      if (Clock::now() >= deadline_) {
        timed_out_ = true;
        return -1;
      }
      ssize_t n = receive(MSG_DONTWAIT);
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        if (!wait(POLLIN, kReadTimeoutSeconds)) return -1;
        n = receive(0);
      }
      if (n <= 0) return n;
      begin_ = 0;
      end_ = static_cast<std::size_t>(n);
    }
    std::size_t n = std::min(size, end_ - begin_);
    const bool body = head_.ended();
    if (!body && !head_.take(buffer_.data() + begin_, n)) {
      if (!head_.line_ended()) {
        const std::string& refusal = refusal_bytes(414);
        (void)::send(sock_, refusal.data(), refusal.size(), MSG_NOSIGNAL);
      }
      head_too_large_ = true;
      return -1;
    }
    // A chunked body's length is told by its chunks alone, which httplib
    // reads to the last before it looks at their sum: the body is refused
    // here once its bytes, framing included, run past the limit.
    if (body && (body_bytes_ += n) > kMaxBodyWireBytes) {
      body_too_large_ = true;
      return -1;
    }
    std::copy_n(buffer_.data() + begin_, n, ptr);
    begin_ += n;
    return static_cast<ssize_t>(n);
  }

  // Held back, so that an answer's head and body leave in one send, by
  // flush(): at the next read, at the connection's end, or once
  // kHeldBytes are held.
  ssize_t write(const char* ptr, size_t size) override {
    held_.append(ptr, size);
    if (held_.size() >= kHeldBytes && !flush()) return -1;
    return static_cast<ssize_t>(size);
  }

  // Sends what write() held back, each wait for the client within the write
  // timeout and the request's deadline; false if it cannot.
  bool flush() {
    std::size_t sent = 0;
    bool ok = true;
    while (ok && sent < held_.size()) {
      const ssize_t n = ::send(sock_, held_.data() + sent, held_.size() - sent,
                               MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n >= 0) {
        sent += static_cast<std::size_t>(n);
      } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
        ok = wait(POLLOUT, kWriteTimeoutSeconds);
      } else {
        ok = errno == EINTR;
      }
    }
    held_.clear();
    return ok;
  }

 private:
  static constexpr std::size_t kHeldBytes = 1 << 16;  // bytes held at most
  // A body's bytes as sent at most, its chunks' sizes and line ends
  // included: twice the limit on the body itself.
  static constexpr std::size_t kMaxBodyWireBytes = 2 * serve::kMaxBodyBytes;
  static constexpr std::size_t kReadBytes = 4096;  // as httplib's own reads

  ssize_t receive(int flags) {
    ssize_t n;
    do {
      n = ::recv(sock_, buffer_.data(), buffer_.size(), flags);
    } while (n < 0 && errno == EINTR);
    return n;
  }

  bool wait(short events, int timeout_seconds) const {
    const auto until = std::min(
        deadline_, Clock::now() + std::chrono::seconds(timeout_seconds));
    if (wait_for(sock_, events, until)) return true;
    timed_out_ = true;
    return false;
  }

  Clock::time_point deadline_ = Clock::time_point::max();
  std::vector<char> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  HeadReader head_;
  std::size_t body_bytes_ = 0;  // of the request's body read so far
  std::string held_;            // written, not yet sent
};

// A method as a request line spells one: letters, digits and the other
// token characters of HTTP.
bool is_method_token(std::string_view method) {
  return !method.empty() &&
         std::all_of(method.begin(), method.end(), [](char c) {
           return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                  (c >= '0' && c <= '9') ||
                  std::string_view("!#$%&'*+-.^_`|~").find(c) !=
                      std::string_view::npos;
         });
}

// The threads of the connections handed over by the event loops, each
// detached and counted, so that the server's end waits for them.
class ConnectionThreads {
 public:
  // Runs fn on a thread of its own; false when no thread is to be had.
  bool start(const std::function<void()>& fn) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      ++running_;
    }
    try {
      std::thread([this, fn] {
        fn();
        done();
      }).detach();
      return true;
    } catch (const std::system_error&) {
      done();
      return false;
    }
  }

  // Waits for every thread, each of which ends once its request is
  // answered (within the request's deadline).
  void wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return running_ == 0; });
  }

 private:
  void done() {
    const std::lock_guard<std::mutex> lock(mutex_);
    --running_;
    idle_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable idle_;
  std::size_t running_ = 0;
};

// Event loops for two thirds of the processors (one at least): measured
// under load on loopback with the clients on the same machine, a loop on
// every processor is no faster and its 99th percentile of latency is 4 to 8
// times longer, each loop that the scheduler puts aside holding up every
// connection it owns.
std::size_t loop_count() {
  return std::max(1u, std::thread::hardware_concurrency() * 2 / 3);
}

// The event loops, with the threads of the connections
// they hand over.  httplib's accepting thread hands each socket it accepts
// to enqueue(), which gives it to a loop at once; shutdown() is the
// graceful stop of them all.
class LoopQueue : public httplib::TaskQueue {
 public:
  LoopQueue(LoopHooks hooks, ConnectionThreads& threads)
      : loops_(loop_count(), std::move(hooks)), threads_(threads) {}

  void enqueue(std::function<void()> fn) override { fn(); }
  void shutdown() override {
    loops_.stop();
    threads_.wait();
  }

  EventLoops& loops() { return loops_; }

 private:
  EventLoops loops_;
  ConnectionThreads& threads_;
};

// httplib's server with its connections served by event loops, at most
// kMaxConnections at once.
class GatedServer : public httplib::Server {
 public:
  GatedServer() {
    new_task_queue = [this] {
      queue_ = new LoopQueue(
          LoopHooks{
              [this](httplib::Stream& stream, bool close_connection,
                     bool& closed) {
                return process_request(stream, close_connection, closed,
                                       nullptr);
              },
              [this](int sock, const std::string& received, std::size_t left,
                     Clock::time_point deadline) {
                const bool started =
                    threads_.start([this, sock, received, left, deadline] {
                      if (!serve_handed_over(sock, received, left, deadline)) {
                        end_connection(sock);
                      }
                    });
                if (!started) {
                  // Refused as a server at its limit refuses, rather
                  // than served here, holding up the loop.
                  const std::string& refusal = refusal_bytes(503);
                  (void)::send(sock, refusal.data(), refusal.size(),
                               MSG_DONTWAIT | MSG_NOSIGNAL);
                  end_connection(sock);
                }
              },
              [this] { connections_.fetch_sub(1); }},
          threads_);
      return queue_;
    };
  }

  // A graceful stop: no connection is taken after the ones already waiting
  // to be (each is served), requests received whole or being received are
  // answered (within their deadline), and an idle connection ends.  The
  // server's listening ends once every connection has.
  void stop_serving() {
    running_ = false;
    // The connections the kernel has taken that httplib has not accepted:
    // closing the listening socket would reset them.
    const int listening = svr_sock_;
    const int flags = ::fcntl(listening, F_GETFL);
    if (queue_ != nullptr && flags >= 0 &&
        ::fcntl(listening, F_SETFL, flags | O_NONBLOCK) == 0) {
      for (;;) {
        const int sock = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
        if (sock < 0) break;
        (void)process_and_close_socket(sock);
      }
    }
    stop();
  }

  // The kernel's queue of connections not yet accepted: httplib asks for 5,
  // which a burst of clients overflows into retries seconds apart.
  bool deepen_backlog() { return ::listen(svr_sock_, SOMAXCONN) == 0; }

 private:
  // Hands the socket to a loop, which owns it from then on: to be served,
  // or beyond kMaxConnections to be refused with a 503 written at once.
  bool process_and_close_socket(socket_t sock) override {
    const bool refused = connections_.fetch_add(1) >= kMaxConnections;
    queue_->loops().add(sock, refused);
    return true;
  }

  // Closes the socket once what the client still sends is read and
  // dropped (kDrainTime, kDrainedBytes), unless the server is stopping.
  void close_gently(int sock) {
    ::shutdown(sock, SHUT_WR);
    const auto until = Clock::now() + kDrainTime;
    char buffer[16384];
    for (std::size_t dropped = 0; dropped < kDrainedBytes;) {
      if (!wait_for(sock, POLLIN, until, &running_)) break;
      const ssize_t n = ::recv(sock, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      dropped += static_cast<std::size_t>(n);
    }
    ::close(sock);
  }

  // A connection handed over by a loop ends: closed gently, and no longer
  // counted.
  void end_connection(int sock) {
    close_gently(sock);
    connections_.fetch_sub(1);
  }

  // A connection handed over by a loop, in a thread of its own: the
  // request begun (its bytes received so far, its deadline) is read and
  // answered; then, unless the connection is to end, it goes back to the
  // loops with what its client has sent since, so that no thread stays
  // with it.  False when it is to be closed.
  bool serve_handed_over(int sock, const std::string& received,
                         std::size_t left, Clock::time_point deadline) {
    const int flags = ::fcntl(sock, F_GETFL);
    if (flags >= 0) (void)::fcntl(sock, F_SETFL, flags & ~O_NONBLOCK);
    SocketAddresses addresses;
    DeadlineStream stream(sock, addresses, received);
    tl_stream = &stream;
    stream.start_request(deadline);
    tl_close_after_answer = false;
    bool closed = false;
    // A request once begun is read and answered whatever the server's stop,
    // within its deadline; once the server is stopping, the connection ends
    // with its answer, which says so.
    const bool served = process_request(
        stream, /*close_connection=*/left == 1 || !running_, closed, nullptr);
    tl_stream = nullptr;
    return stream.flush() && served && !closed && !tl_close_after_answer &&
           left > 1 && running_ &&
           queue_->loops().resume(sock, stream.take_buffered(), left - 1);
  }

  std::atomic<std::size_t> connections_{0};
  std::atomic<bool> running_{true};  // false once the server is stopping
  ConnectionThreads threads_;        // of the connections handed over
  LoopQueue* queue_ = nullptr;       // httplib's, while it listens
};

void answer_with(const httplib::Request& req, httplib::Response& res) {
  const serve::Answer a = serve::answer({req.method, req.target, req.body});
  res.status = a.status;
  for (const auto& [name, value] : a.headers) {
    res.headers.erase(name);  // in place of a default header
    res.set_header(name, value);
  }
  res.set_content(a.body, a.content_type);
}

// The address as a URL's host: "127.0.0.1", "[::1]".
std::string url_host(const std::string& host) {
  return host.find(':') == std::string::npos ? host : "[" + host + "]";
}

// ASCII lower case: "LocalHost" -> "localhost".
std::string lower(std::string_view text) {
  std::string s(text);
  std::transform(s.begin(), s.end(), s.begin(), text::ascii_lower);
  return s;
}

// The Host values a request may name: the listening address, the address
// the connection came to (for 0.0.0.0, the one its client typed), localhost
// and the names given, each with any port or none, in any case.  A numeric
// address is never a name that another site's page could be reached by.
class HostCheck {
 public:
  HostCheck(const ListenAddress& address, const std::vector<std::string>& names)
      : names_{"localhost", lower(url_host(address.host))} {
    std::transform(names.begin(), names.end(), std::back_inserter(names_),
                   [](const std::string& n) { return lower(n); });
  }

  //   "localhost:8080" -> true   "127.0.0.1" -> true (listening there)
  //   "evil.example:8080" -> false
  bool allows(std::string_view host, const std::string& local_address) const {
    if (host.empty()) return false;
    // The port after the name ("[::1]:8080": after the bracket).
    const std::size_t colon = host.rfind(':');
    if (colon != std::string_view::npos &&
        host.find(']', colon) == std::string_view::npos &&
        (host.front() == '[' || host.find(':') == colon)) {
      host = host.substr(0, colon);
    }
    const std::string name = lower(host);
    return name == lower(url_host(local_address)) ||
           std::find(names_.begin(), names_.end(), name) != names_.end();
  }

 private:
  std::vector<std::string> names_;
};

}  // namespace

bool read_listen_address(std::string_view text, ListenAddress& address,
                         std::string& problem) {
  const std::size_t colon = text.rfind(':');
  if (colon == std::string_view::npos) {
    problem = "--listen must be ADDRESS:PORT, e.g. 127.0.0.1:8080";
    return false;
  }
  std::string_view host = text.substr(0, colon);
  const std::string_view port = text.substr(colon + 1);
  int number = -1;
  const auto [end, error] =
      std::from_chars(port.data(), port.data() + port.size(), number);
  if (port.empty() || error != std::errc() ||
      end != port.data() + port.size() || number < 0 || number > 65535) {
    problem =
        "--listen: '" + std::string(port) + "' is not a port (0 to 65535)";
    return false;
  }
  if (host == "localhost") host = "127.0.0.1";
  const bool bracketed =
      host.size() >= 2 && host.front() == '[' && host.back() == ']';
  if (bracketed) host = host.substr(1, host.size() - 2);
  unsigned char bytes[sizeof(in6_addr)];
  const std::string h(host);
  const bool v4 = !bracketed && inet_pton(AF_INET, h.c_str(), bytes) == 1;
  const bool v6 = bracketed && inet_pton(AF_INET6, h.c_str(), bytes) == 1;
  if (!v4 && !v6) {
    problem = "--listen: '" + std::string(text.substr(0, colon)) +
              "' is not a numeric address (127.0.0.1, [::1], 0.0.0.0)";
    return false;
  }
  address.host = h;
  address.port = number;
  return true;
}

std::string exposure_warning(const ListenAddress& address) {
  unsigned char bytes[sizeof(in6_addr)] = {};
  const auto zero = [](const unsigned char* from, const unsigned char* to) {
    return std::all_of(from, to, [](unsigned char b) { return b == 0; });
  };
  bool any = false;
  bool loopback = false;
  if (inet_pton(AF_INET, address.host.c_str(), bytes) == 1) {
    any = zero(bytes, bytes + 4);
    loopback = bytes[0] == 127;
  } else if (inet_pton(AF_INET6, address.host.c_str(), bytes) == 1) {
    // An IPv4 address mapped into IPv6 (::ffff:127.0.0.1) is that address.
    const bool mapped =
        zero(bytes, bytes + 10) && bytes[10] == 0xFF && bytes[11] == 0xFF;
    if (mapped) {
      any = zero(bytes + 12, bytes + 16);
      loopback = bytes[12] == 127;
    } else {
      any = zero(bytes, bytes + 16);
      loopback = zero(bytes, bytes + 15) && bytes[15] == 1;
    }
  }
  if (loopback) return "";
  const std::string what =
      any ? "every address of this machine, so any machine that can reach it"
          : url_host(address.host) +
                ", so any machine that can reach that address";
  return "deckprop: warning: listening on " + what +
         " can use the page and its API (no password, no encryption)";
}

namespace {

// Room for kMaxConnections sockets and the program's own files: the limit
// on open files a process starts with is often 1024, below which the
// connections beyond it would wait unanswered for a socket rather than get
// the 503.  Raised as far as the hard limit allows.
void raise_file_limit() {
  constexpr rlim_t kWanted = kMaxConnections + 64;
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= kWanted) {
    return;
  }
  limit.rlim_cur = limit.rlim_max == RLIM_INFINITY
                       ? kWanted
                       : std::min<rlim_t>(kWanted, limit.rlim_max);
  (void)::setrlimit(RLIMIT_NOFILE, &limit);
}

}  // namespace

bool serve(const ListenAddress& address,
           const std::vector<std::string>& allowed_hosts,
           const std::function<void(const std::string& url)>& listening,
           std::string& problem) {
  // The signals that end the server are taken by one thread of its own;
  // every other thread, started after this, has them blocked.  A client
  // that goes away is a failed write, not the end of the program.
  sigset_t ending;
  sigemptyset(&ending);
  sigaddset(&ending, SIGINT);
  sigaddset(&ending, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &ending, nullptr);
  (void)signal(SIGPIPE, SIG_IGN);
  raise_file_limit();

  GatedServer server;
  server.set_default_headers(safety_headers());
  server.set_read_timeout(kReadTimeoutSeconds);
  server.set_write_timeout(kWriteTimeoutSeconds);
  server.set_payload_max_length(serve::kMaxBodyBytes);
  // For the Keep-Alive header httplib writes; the loops keep to them.
  server.set_keep_alive_max_count(kKeepAliveRequests);
  server.set_keep_alive_timeout(kKeepAliveSeconds);
  const httplib::Server::Handler handler = answer_with;
  // Every address the program answers, under every method, so that
  // serve::answer() says which method an address takes; the rest are 404.
  for (const std::string_view path : serve::paths()) {
    // httplib takes a path as a regular expression: its dots are escaped.
    std::string pattern;
    for (const char c : path) {
      if (c == '.') pattern += '\\';
      pattern += c;
    }
    server.Get(pattern, handler);
    server.Post(pattern, handler);
    server.Put(pattern, handler);
    server.Delete(pattern, handler);
    server.Patch(pattern, handler);
    server.Options(pattern, handler);
  }
  server.set_pre_routing_handler(
      [hosts = HostCheck(address, allowed_hosts)](const httplib::Request& req,
                                                  httplib::Response& res) {
        // Every answer is whole, with 200: the page's files are small, and
        // a range of a computed answer would be a range of another answer
        // than the one the client saw.  (The request is httplib's own,
        // handed to the handlers as const.)
        const_cast<httplib::Request&>(req).ranges.clear();
        if (!req.has_header("Host") ||
            hosts.allows(req.get_header_value("Host"), req.local_addr)) {
          return httplib::Server::HandlerResponse::Unhandled;
        }
        // A page of another site that reaches this address under its own
        // name (DNS rebinding) gets nothing.
        const serve::Answer a = serve::error_answer(
            421,
            "the Host header names no address this server answers "
            "(see deckprop serve --allow-host)");
        res.status = 421;
        res.set_content(a.body, a.content_type);
        return httplib::Server::HandlerResponse::Handled;
      });
  // httplib's own refusals (a malformed request line, a target too long, a
  // body too large, no such address) get the same JSON body as ours.
  server.set_error_handler(httplib::Server::HandlerWithResponse(
      [](const httplib::Request& req, httplib::Response& res) {
        // The refusal's words: its status's, or its own.
        std::string words;
        if (res.status == 400 && tl_stream != nullptr &&
            tl_stream->head_too_large()) {
          res.status = 431;
        } else if (res.status == 400 && tl_stream != nullptr &&
                   tl_stream->timed_out()) {
          res.status = 408;
        } else if (res.status == 400 && tl_stream != nullptr &&
                   tl_stream->body_too_large()) {
          res.status = 413;
          words =
              "the request body in chunks, their sizes and line ends "
              "counted, is larger than 8 MiB";
        } else if (!res.body.empty()) {
          return httplib::Server::HandlerResponse::Unhandled;
        }
        // A refusal of httplib's own (the head malformed or too large, a
        // body too large, an address or method it routes nowhere) may leave
        // bytes of the request unread, which cannot be told from a next
        // request: the connection ends with the answer.
        tl_close_after_answer = true;
        res.set_header("Connection", "close");
        // httplib routes no TRACE or CONNECT and cannot read a method it
        // does not know: a well-formed request line with a method the
        // program does not take is answered as serve::answer() answers
        // any method (405, or 404 for no such address).
        if (res.status == 400 && req.method != "GET" && req.method != "HEAD" &&
            req.method != "POST" && is_method_token(req.method) &&
            (req.version == "HTTP/1.1" || req.version == "HTTP/1.0")) {
          const serve::Answer a = serve::answer({req.method, req.target, ""});
          res.status = a.status;
          for (const auto& [name, value] : a.headers) {
            res.set_header(name, value);
          }
          res.set_content(a.body, a.content_type);
          return httplib::Server::HandlerResponse::Handled;
        }
        const serve::Answer a = serve::error_answer(
            res.status,
            words.empty() ? serve::status_message(res.status) : words);
        res.set_content(a.body, a.content_type);
        return httplib::Server::HandlerResponse::Handled;
      }));
  server.set_exception_handler([](const httplib::Request&,
                                  httplib::Response& res,
                                  const std::exception_ptr&) {
    const serve::Answer a =
        serve::error_answer(500, serve::status_message(500));
    res.status = 500;
    res.set_content(a.body, a.content_type);
  });

  // SO_REUSEADDR alone, not httplib's SO_REUSEPORT, with which a second
  // server on a port in use would share it.
  server.set_socket_options([](socket_t sock) {
    const int yes = 1;
    (void)setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  int port = address.port;
  errno = 0;
  if (port == 0) {
    port = server.bind_to_any_port(address.host);
  } else if (!server.bind_to_port(address.host, port)) {
    port = -1;
  }
  if (port < 0) {
    problem = "cannot listen on " + url_host(address.host) + ":" +
              std::to_string(address.port) +
              (errno == EADDRINUSE ? ": address in use" : "");
    return false;
  }

  (void)server.deepen_backlog();
  std::atomic<bool> finished{false};
  std::thread ender([&] {
    const timespec pause{0, 200'000'000};  // how often `finished` is looked at
    while (!finished) {
      if (sigtimedwait(&ending, nullptr, &pause) > 0) {
        // The library stops only a server that is running: a stop asked
        // before the listening has begun would be lost, and the server
        // would go on.
        const timespec wait{0, 10'000'000};
        while (!server.is_running() && !finished) {
          (void)nanosleep(&wait, nullptr);
        }
        server.stop_serving();
        return;
      }
    }
  });
  listening("http://" + url_host(address.host) + ":" + std::to_string(port) +
            "/");
  server.listen_after_bind();
  finished = true;
  ender.join();
  return true;
}

}  // namespace http_server
