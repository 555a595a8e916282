// What every stream a request is served over has, whether a thread waits
// on its socket or an event loop has read the request already: the
// connection's addresses, and why a request could not be read, for the
// error handler that answers it.
#ifndef DECKPROP_WEB_HTTP_SERVER_SERVED_STREAM_H_
#define DECKPROP_WEB_HTTP_SERVER_SERVED_STREAM_H_

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <string>

namespace http_server {

// A connection's two addresses, found once each when first asked for
// (httplib asks for both with every request).
class SocketAddresses {
 public:
  void remote(int sock, std::string& ip, int& port);
  void local(int sock, std::string& ip, int& port);

 private:
  static constexpr int kNotFound = -2;  // -1: the socket has none
  std::string remote_ip_;
  int remote_port_ = kNotFound;
  std::string local_ip_;
  int local_port_ = kNotFound;
};

// The stream of one request of a connection.
class ServedStream : public httplib::Stream {
 public:
  ServedStream(int sock, SocketAddresses& addresses)
      : sock_(sock), addresses_(addresses) {}

  // The request's headers ran past kMaxHeadBytes.
  bool head_too_large() const { return head_too_large_; }
  // A read or write of the request waited out its time.
  bool timed_out() const { return timed_out_; }
  // The request's body ran past what a body may be.
  bool body_too_large() const { return body_too_large_; }

  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    addresses_.remote(sock_, ip, port);
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    addresses_.local(sock_, ip, port);
  }
  socket_t socket() const override { return sock_; }

 protected:
  int sock_;
  SocketAddresses& addresses_;
  bool head_too_large_ = false;
  bool body_too_large_ = false;
  mutable bool timed_out_ = false;
};

// A connection closed with bytes of its client unread is reset, and the
// client may lose the answer it was just sent: what it still sends is read
// and dropped first, for at most kDrainTime and kDrainedBytes.
inline constexpr std::chrono::milliseconds kDrainTime{100};
inline constexpr std::size_t kDrainedBytes = std::size_t{1} << 20;

// The stream of the request this thread is serving, for the error handler.
extern thread_local const ServedStream* tl_stream;
// The request just answered was refused before its head was read whole:
// what follows it on the connection cannot be told from a new request.
extern thread_local bool tl_close_after_answer;

// The headers of every answer: nothing but the program's own script, style
// sheet and requests may run, load or be sent, and no other page may frame
// it.
httplib::Headers safety_headers();

// The whole answer of a refusal written before httplib has read the
// request: 414 (a request line too long) or 503 (too many connections).
const std::string& refusal_bytes(int status);

}  // namespace http_server

#endif  // DECKPROP_WEB_HTTP_SERVER_SERVED_STREAM_H_
