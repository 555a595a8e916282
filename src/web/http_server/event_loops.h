// A few threads that each serve their connections from an epoll loop:
// nonblocking sockets, a request answered once its head and body have
// arrived, its answer sent without waiting for the client.  An idle
// connection holds no thread, and under load a loop finds its next ready
// connection without sleeping.
#ifndef DECKPROP_WEB_HTTP_SERVER_EVENT_LOOPS_H_
#define DECKPROP_WEB_HTTP_SERVER_EVENT_LOOPS_H_

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace http_server {

using Clock = std::chrono::steady_clock;

// What the loops ask of the server around them.
struct LoopHooks {
  // Answers the request the stream begins with (httplib's
  // process_request); false when the connection is to end.
  std::function<bool(httplib::Stream& stream, bool close_connection,
                     bool& closed)>
      process;
  // Takes over a connection whose request's body the loop does not frame
  // (Transfer-Encoding, or a client waiting for 100 Continue): its socket,
  // the bytes received and not yet answered, the requests it may still
  // make, and the deadline of the one begun.  The connection is the
  // taker's, to close or to give back (resume) once that request is
  // answered.
  std::function<void(int sock, std::string received, std::size_t left,
                     Clock::time_point deadline)>
      hand_off;
  // A connection a loop held has been closed.
  std::function<void()> closed;
};

class EventLoop;

// The loops, started at once.
class EventLoops {
 public:
  EventLoops(std::size_t count, LoopHooks hooks);
  ~EventLoops();
  EventLoops(const EventLoops&) = delete;
  EventLoops& operator=(const EventLoops&) = delete;

  // Hands an accepted socket to the next loop in turn; `refused`: it gets
  // the 503 of a server at its connection limit, and is closed.
  void add(int sock, bool refused);
  // Gives a connection back to a loop once the thread it was handed to
  // has answered its request: `received`, the bytes of its next requests
  // that have arrived, `left` the requests it may still make.  False once
  // the loops have ended (the server's stop): the socket is the caller's.
  bool resume(int sock, std::string received, std::size_t left);

  // The graceful stop: each loop answers the requests received whole or
  // being received (within their deadline), ends its idle connections, and
  // ends once it holds none.  Returns when every loop has.
  void stop();

 private:
  EventLoop& next_loop();

  LoopHooks hooks_;
  std::vector<std::unique_ptr<EventLoop>> loops_;
  std::atomic<std::size_t> next_{0};
};

}  // namespace http_server

#endif  // DECKPROP_WEB_HTTP_SERVER_EVENT_LOOPS_H_
