#include "web/http_server/event_loops.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "web/http_server/request_head.h"
#include "web/http_server/served_stream.h"
#include "web/http_server/server.h"
#include "web/serve/api.h"

namespace http_server {
namespace {

constexpr int kSweepMs = 100;  // how often a loop looks at its deadlines
// Bytes of requests held unanswered on one connection at most: a whole
// request, head and body, and then some of the next ones.
constexpr std::size_t kHeldRequestBytes =
    kMaxHeadBytes + serve::kMaxBodyBytes + (std::size_t{64} << 10);
// Buffers larger than this are given back once their request is done, so
// that a connection that was once sent a large answer holds no more memory
// than the others.
constexpr std::size_t kKeptBufferBytes = std::size_t{64} << 10;

enum class State {
  kIdle,      // waiting for the first byte of a request
  kReading,   // a request has begun; waiting for the rest of it
  kWriting,   // an answer is going out; nothing more is read meanwhile
  kDraining,  // written shut; the client's bytes are dropped until it ends
  kGone,      // closed or handed over: what is left of an event batch for
              // it is passed over
};

struct Connection {
  int sock = -1;
  State state = State::kIdle;
  SocketAddresses addresses;
  std::string in;         // received; requests not yet answered from `begin`
  std::size_t begin = 0;  // where the next request begins in `in`
  // The head of the request at `begin`, followed through the bytes as they
  // arrive (`head_bytes` of them so far), and its body's framing once it
  // has ended.
  HeadReader head;
  std::size_t head_bytes = 0;
  BodyFraming framing;
  std::string out;  // the answer going out, sent up to `sent`
  std::size_t sent = 0;
  std::size_t left = kKeepAliveRequests;  // requests it may still make
  Clock::time_point wait_until;  // the end of the current wait for the client
  Clock::time_point deadline = Clock::time_point::max();  // the request's
  std::size_t dropped = 0;   // bytes dropped while draining
  bool readable = false;     // may have bytes (or its end) to be read
  bool writable = true;      // may take bytes to send
  bool hung_up = false;      // the client has written its end
  bool eof = false;          // its end has been read
  bool close_after = false;  // the answer going out is the last
};

// A socket handed to a loop: newly accepted (to be refused with a 503 at
// the connection limit), or given back by the thread that served a request
// of it, with what it has received and not yet answered.
struct Incoming {
  int sock = -1;
  bool refused = false;
  bool resumed = false;
  std::string received;
  std::size_t left = kKeepAliveRequests;
};

// A request read from what its connection has received already: a read
// never waits, and the answer written goes to the connection's `out`.  The
// head's rules are those of every request (HeadReader); when the received
// bytes run out, the request ends there: its client's end, or a wait that
// ran out of time (`timed_out`: the read fails as a timed-out one does).
class BufferedStream final : public ServedStream {
 public:
  BufferedStream(Connection& c, bool timed_out)
      : ServedStream(c.sock, c.addresses),
        c_(c),
        at_(c.begin),
        out_of_time_(timed_out) {}

  bool is_readable() const override { return at_ < c_.in.size(); }
  bool is_writable() const override { return true; }

  ssize_t read(char* ptr, size_t size) override {
    if (head_.ended() && head_.no_body()) return 0;
    if (at_ == c_.in.size()) {
      if (out_of_time_) {
        timed_out_ = true;
        return -1;
      }
      return c_.eof ? 0 : -1;
    }
    std::size_t n = std::min(size, c_.in.size() - at_);
    if (!head_.ended() && !head_.take(c_.in.data() + at_, n)) {
      if (!head_.line_ended()) c_.out += refusal_bytes(414);
      head_too_large_ = true;
      return -1;
    }
    std::copy_n(c_.in.data() + at_, n, ptr);
    at_ += n;
    return static_cast<ssize_t>(n);
  }

  ssize_t write(const char* ptr, size_t size) override {
    c_.out.append(ptr, size);
    return static_cast<ssize_t>(size);
  }

  // Where the request read ends in the connection's `in`.
  std::size_t end() const { return at_; }

 private:
  Connection& c_;
  std::size_t at_;
  bool out_of_time_;
  HeadReader head_;
};

// What the bytes received say of the request they begin.
enum class Readiness {
  kNotYet,   // more of it is to come
  kNow,      // it can be answered: whole, or refused, or ended by its client
  kHandOff,  // its body is framed in a way the loop does not read
};

// Each byte of a head is looked at once, however many pieces it comes in.
Readiness readiness(Connection& c) {
  if (!c.head.ended()) {
    std::size_t n = c.in.size() - c.begin - c.head_bytes;
    if (!c.head.take(c.in.data() + c.begin + c.head_bytes, n)) {
      return Readiness::kNow;
    }
    c.head_bytes += n;
    if (!c.head.ended()) return c.eof ? Readiness::kNow : Readiness::kNotYet;
    if (!c.head.no_body()) c.framing = body_framing(c.head.head());
  }
  if (c.head.no_body()) return Readiness::kNow;
  // A coding httplib cannot read is its refusal (400), at once.
  if (c.framing.unreadable) return Readiness::kNow;
  if (c.framing.chunked) return Readiness::kHandOff;
  const std::size_t body = c.in.size() - c.begin - c.head_bytes;
  if (body >= c.framing.length || c.eof) return Readiness::kNow;
  return c.framing.expects_continue ? Readiness::kHandOff : Readiness::kNotYet;
}

// The next request's head is to be followed from its first byte.
void forget_head(Connection& c) {
  c.head = HeadReader();
  c.head_bytes = 0;
  c.framing = BodyFraming();
}

void give_back_if_large(std::string& buffer) {
  if (buffer.capacity() > kKeptBufferBytes) std::string().swap(buffer);
}

}  // namespace

// One loop: its epoll set, its connections, and the sockets handed to it.
class EventLoop {
 public:
  explicit EventLoop(const LoopHooks& hooks)
      : hooks_(hooks),
        epoll_(::epoll_create1(EPOLL_CLOEXEC)),
        wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (epoll_ < 0 || wake_ < 0) {
      throw std::runtime_error("cannot make an event loop");
    }
    epoll_event e{};
    e.events = EPOLLIN;
    e.data.ptr = nullptr;  // the wake
    (void)::epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &e);
    thread_ = std::thread([this] { run(); });
  }

  ~EventLoop() {
    stop();
    join();
    ::close(wake_);
    ::close(epoll_);
  }
  EventLoop(const EventLoop&) = delete;
  EventLoop& operator=(const EventLoop&) = delete;

  // False when the loop has ended (the server's stop): the socket is
  // then the caller's.
  bool add(Incoming incoming) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      if (ended_) return false;
      incoming_.push_back(std::move(incoming));
    }
    wake();
    return true;
  }

  void stop() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      stop_asked_ = true;
    }
    wake();
  }

  void join() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  void wake() const {
    const std::uint64_t one = 1;
    (void)!::write(wake_, &one, sizeof one);
  }

  void run() {
    constexpr int kEvents = 256;
    epoll_event events[kEvents];
    next_sweep_ = Clock::now() + std::chrono::milliseconds(kSweepMs);
    for (;;) {
      const int n = ::epoll_wait(epoll_, events, kEvents, kSweepMs);
      now_ = Clock::now();
      for (int i = 0; i < n; ++i) {
        if (events[i].data.ptr == nullptr) {
          take_incoming();
        } else {
          on_event(*static_cast<Connection*>(events[i].data.ptr),
                   events[i].events);
        }
      }
      if (now_ >= next_sweep_) {
        sweep();
        next_sweep_ = now_ + std::chrono::milliseconds(kSweepMs);
      }
      // Freed only now: a later event of the batch, or a connection's
      // handling of another (the stop's pass over the idle ones), may
      // still have named them.
      gone_.clear();
      if (stopping_ && connections_.empty()) {
        // Not while a socket handed over is still to be taken.
        const std::lock_guard<std::mutex> lock(mutex_);
        if (incoming_.empty()) {
          ended_ = true;
          return;
        }
      }
    }
  }

  // The sockets handed over, and the stop when it is asked.
  void take_incoming() {
    std::uint64_t count = 0;
    (void)!::read(wake_, &count, sizeof count);
    std::vector<Incoming> taken;
    bool asked_to_stop = false;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      taken.swap(incoming_);
      asked_to_stop = stop_asked_;
    }
    for (Incoming& incoming : taken) open(incoming);
    if (asked_to_stop && !stopping_) {
      stopping_ = true;
      // An idle connection ends, unless a request has begun to arrive.
      std::vector<Connection*> idle;
      for (const auto& [sock, c] : connections_) {
        if (c->state == State::kIdle) idle.push_back(c.get());
      }
      for (Connection* c : idle) {
        c->readable = true;
        advance(*c);
      }
    }
  }

  void open(Incoming& incoming) {
    const int sock = incoming.sock;
    const int flags = ::fcntl(sock, F_GETFL);
    const int on = 1;
    // An answer that goes out in several sends is not held back for the
    // client's acknowledgement of the first (Nagle), some 40 ms.
    (void)::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    auto owned = std::make_unique<Connection>();
    Connection& c = *owned;
    c.sock = sock;
    c.wait_until = now_ + std::chrono::seconds(kReadTimeoutSeconds);
    if (incoming.resumed) {
      // Back from a thread of its own, between requests: its next one is
      // waited for as a kept-alive connection's, from what it has sent.
      c.in = std::move(incoming.received);
      c.left = incoming.left;
      c.wait_until = now_ + std::chrono::seconds(kKeepAliveSeconds);
    }
    epoll_event e{};
    e.events = EPOLLIN | EPOLLOUT | EPOLLRDHUP | EPOLLET;
    e.data.ptr = &c;
    if (flags < 0 || ::fcntl(sock, F_SETFL, flags | O_NONBLOCK) != 0 ||
        ::epoll_ctl(epoll_, EPOLL_CTL_ADD, sock, &e) != 0) {
      ::close(sock);
      hooks_.closed();
      return;
    }
    connections_.emplace(sock, std::move(owned));
    if (incoming.refused) {
      c.out = refusal_bytes(503);
      c.close_after = true;
      c.state = State::kWriting;
      c.wait_until = now_ + std::chrono::seconds(kWriteTimeoutSeconds);
      advance(c);
    } else if (stopping_ || incoming.resumed) {
      // (A resumed connection's bytes may have come while no loop watched.)
      c.readable = true;
      advance(c);
    }
  }

  void on_event(Connection& c, std::uint32_t events) {
    if (c.state == State::kGone) return;
    if ((events & (EPOLLRDHUP | EPOLLHUP | EPOLLERR)) != 0) c.hung_up = true;
    if ((events & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR)) != 0) {
      c.readable = true;
    }
    if ((events & (EPOLLOUT | EPOLLHUP | EPOLLERR)) != 0) c.writable = true;
    advance(c);
  }

  // Takes the connection as far as it can go without waiting for its
  // client.  It may close the connection (and free it).
  void advance(Connection& c) {
    for (;;) {
      switch (c.state) {
        case State::kWriting:
          if (!c.writable) return;
          if (!send_out(c)) {
            close(c);
            return;
          }
          if (c.sent < c.out.size()) return;  // until it takes more
          c.out.clear();
          c.sent = 0;
          give_back_if_large(c.out);
          after_answer(c);
          break;
        case State::kIdle:
        case State::kReading:
          if (c.readable && !receive(c)) {
            close(c);
            return;
          }
          if (c.state == State::kIdle) {
            if (c.begin < c.in.size()) {
              begin_request(c);
            } else if (c.eof) {
              close(c);
              return;
            } else if (stopping_) {
              // At the server's stop, an idle connection ends.
              start_draining(c);
              break;
            } else {
              return;
            }
          }
          switch (readiness(c)) {
            case Readiness::kNotYet:
              return;
            case Readiness::kHandOff:
              hand_off(c);
              return;
            case Readiness::kNow:
              answer(c, /*timed_out=*/false);
              break;
          }
          break;
        case State::kDraining:
          drain(c);
          return;
        case State::kGone:
          return;
      }
    }
  }

  // Reads what the client has sent, without waiting; false if the
  // connection has failed (reset).
  bool receive(Connection& c) {
    while (c.in.size() - c.begin < kHeldRequestBytes) {
      const ssize_t n = ::recv(c.sock, buffer_, sizeof buffer_, 0);
      if (n > 0) {
        c.in.append(buffer_, static_cast<std::size_t>(n));
        if (c.state == State::kReading) {
          c.wait_until = now_ + std::chrono::seconds(kReadTimeoutSeconds);
        }
        // Less than asked for: the socket is empty, and new bytes will be
        // told by an event (but its end, when told already, is read).
        if (static_cast<std::size_t>(n) < sizeof buffer_ && !c.hung_up) {
          c.readable = false;
          return true;
        }
      } else if (n == 0) {
        c.eof = true;
        c.readable = false;
        return true;
      } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
        c.readable = false;
        return true;
      } else if (errno != EINTR) {
        return false;
      }
    }
    return true;  // held enough: the rest is read once some is answered
  }

  // Sends what is left of the answer, without waiting; false if the
  // connection has failed.
  bool send_out(Connection& c) {
    while (c.sent < c.out.size()) {
      const std::size_t rest = c.out.size() - c.sent;
      const ssize_t n =
          ::send(c.sock, c.out.data() + c.sent, rest, MSG_NOSIGNAL);
      if (n > 0) {
        c.sent += static_cast<std::size_t>(n);
        c.wait_until = now_ + std::chrono::seconds(kWriteTimeoutSeconds);
        // Less than given: the socket's buffer is full, and an event will
        // tell when it takes more.
        if (static_cast<std::size_t>(n) < rest) c.writable = false;
        if (!c.writable) return true;
      } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        c.writable = false;
        return true;
      } else if (n == 0 || errno != EINTR) {
        return false;
      }
    }
    return true;
  }

  void begin_request(Connection& c) {
    c.state = State::kReading;
    c.deadline = now_ + std::chrono::seconds(kRequestDeadlineSeconds);
    c.wait_until = now_ + std::chrono::seconds(kReadTimeoutSeconds);
  }

  // Answers the request the connection's bytes begin with; its answer
  // waits in `out`.
  void answer(Connection& c, bool timed_out) {
    BufferedStream stream(c, timed_out);
    tl_stream = &stream;
    tl_close_after_answer = false;
    bool closed = false;
    bool served = false;
    try {
      // Once the server is stopping, each answer is its connection's last,
      // and says so.
      served = hooks_.process(
          stream, /*close_connection=*/c.left == 1 || stopping_, closed);
    } catch (...) {
      served = false;
    }
    tl_stream = nullptr;
    --c.left;
    c.begin = stream.end();
    forget_head(c);
    if (c.begin == c.in.size()) {
      c.in.clear();
      c.begin = 0;
      give_back_if_large(c.in);
    } else if (c.begin >= kKeptBufferBytes) {
      c.in.erase(0, c.begin);
      c.begin = 0;
    }
    c.close_after =
        !served || closed || tl_close_after_answer || c.left == 0 || timed_out;
    now_ = Clock::now();  // a large answer takes a while
    c.state = State::kWriting;
    c.sent = 0;
    c.wait_until = now_ + std::chrono::seconds(kWriteTimeoutSeconds);
  }

  // The connection's next request, once an answer has gone out: the first
  // byte within the keep-alive timeout.  Once the server is stopping, a
  // connection ends unless a request has begun to arrive.
  void after_answer(Connection& c) {
    if (c.close_after) {
      start_draining(c);
    } else if (c.begin < c.in.size()) {
      begin_request(c);
    } else {
      c.state = State::kIdle;
      c.deadline = Clock::time_point::max();
      c.wait_until = now_ + std::chrono::seconds(kKeepAliveSeconds);
      if (stopping_) c.readable = true;  // looked at once more
    }
  }

  void start_draining(Connection& c) {
    ::shutdown(c.sock, SHUT_WR);
    c.state = State::kDraining;
    c.wait_until = now_ + kDrainTime;
    c.deadline = Clock::time_point::max();
    c.in.clear();
    c.begin = 0;
    forget_head(c);
    give_back_if_large(c.in);
    c.out.clear();
    c.sent = 0;
    give_back_if_large(c.out);
  }

  // Drops what the client still sends, until it ends (then the connection
  // is closed), for a moment and up to a limit.
  void drain(Connection& c) {
    while (!c.eof && c.readable) {
      const ssize_t n = ::recv(c.sock, buffer_, sizeof buffer_, 0);
      if (n > 0) {
        c.dropped += static_cast<std::size_t>(n);
        if (c.dropped >= kDrainedBytes) break;
      } else if (n == 0) {
        c.eof = true;
      } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
        c.readable = false;
      } else if (errno != EINTR) {
        break;
      }
    }
    if (c.eof || c.readable) close(c);  // ended, failed or dropped enough
  }

  void hand_off(Connection& c) {
    const int sock = c.sock;
    (void)::epoll_ctl(epoll_, EPOLL_CTL_DEL, sock, nullptr);
    std::string received = c.in.substr(c.begin);
    const std::size_t left = c.left;
    const Clock::time_point deadline = c.deadline;
    forget(c);
    hooks_.hand_off(sock, std::move(received), left, deadline);
  }

  void close(Connection& c) {
    const int sock = c.sock;
    forget(c);
    ::close(sock);
    hooks_.closed();
  }

  // The connection is no longer the loop's: out of its table (a socket
  // opened later may have its number), freed once the event batch ends.
  void forget(Connection& c) {
    c.state = State::kGone;
    const auto at = connections_.find(c.sock);
    gone_.push_back(std::move(at->second));
    connections_.erase(at);
  }

  // The connections whose wait or request ran out of time: an idle one
  // ends, a request being read is answered with what has arrived (as a
  // timed-out read), an answer not taken or a drain ends the connection.
  void sweep() {
    std::vector<Connection*> late;
    for (const auto& [sock, c] : connections_) {
      if (now_ >= std::min(c->wait_until, c->deadline)) late.push_back(c.get());
    }
    for (Connection* c : late) {
      switch (c->state) {
        case State::kIdle:
        case State::kWriting:
          start_draining(*c);
          advance(*c);
          break;
        case State::kReading:
          answer(*c, /*timed_out=*/true);
          advance(*c);
          break;
        case State::kDraining:
          close(*c);
          break;
        case State::kGone:
          break;
      }
    }
  }

  const LoopHooks& hooks_;
  int epoll_;
  int wake_;
  std::thread thread_;
  std::mutex mutex_;  // guards incoming_, stop_asked_ and ended_
  std::vector<Incoming> incoming_;
  bool stop_asked_ = false;
  bool ended_ = false;  // the loop has returned
  // The loop thread's own.
  bool stopping_ = false;
  Clock::time_point now_ = Clock::now();
  Clock::time_point next_sweep_;
  std::unordered_map<int, std::unique_ptr<Connection>> connections_;
  std::vector<std::unique_ptr<Connection>> gone_;  // until the batch ends
  char buffer_[65536] = {};
};

EventLoops::EventLoops(std::size_t count, LoopHooks hooks)
    : hooks_(std::move(hooks)) {
  for (std::size_t i = 0; i < std::max<std::size_t>(count, 1); ++i) {
    loops_.push_back(std::make_unique<EventLoop>(hooks_));
  }
}

EventLoops::~EventLoops() { stop(); }

void EventLoops::add(int sock, bool refused) {
  Incoming incoming;
  incoming.sock = sock;
  incoming.refused = refused;
  if (!next_loop().add(std::move(incoming))) {
    ::close(sock);
    hooks_.closed();
  }
}

bool EventLoops::resume(int sock, std::string received, std::size_t left) {
  Incoming incoming;
  incoming.sock = sock;
  incoming.resumed = true;
  incoming.received = std::move(received);
  incoming.left = left;
  return next_loop().add(std::move(incoming));
}

EventLoop& EventLoops::next_loop() {
  return *loops_[next_.fetch_add(1, std::memory_order_relaxed) % loops_.size()];
}

void EventLoops::stop() {
  for (const auto& loop : loops_) loop->stop();
  for (const auto& loop : loops_) loop->join();
}

}  // namespace http_server
