// The rules a request's head (its request line and headers) is read by,
// whichever way its bytes arrive: at most kMaxHeadBytes, ended by LF LF or
// CR LF CR LF, and what it says of a body.
#ifndef DECKPROP_WEB_HTTP_SERVER_REQUEST_HEAD_H_
#define DECKPROP_WEB_HTTP_SERVER_REQUEST_HEAD_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace http_server {

// Follows one request's head through its bytes, as they are read.
class HeadReader {
 public:
  // Follows the head through the n bytes at `bytes`, cutting n short at its
  // end; false once it is longer than kMaxHeadBytes.
  bool take(const char* bytes, std::size_t& n);

  // The head has ended (LF LF or CR LF CR LF).
  bool ended() const { return ended_; }
  // The request line has ended (its LF has been read).
  bool line_ended() const { return line_ended_; }
  // The head ended, and the request has no body to be read: no
  // Content-Length or Transfer-Encoding (RFC 9112, 6.3), or a
  // Content-Length over the limit on a body, refused as soon as it is read.
  bool no_body() const { return no_body_; }
  // The head so far, at most kMaxHeadBytes.
  const std::string& head() const { return head_; }

 private:
  std::size_t bytes_ = 0;
  std::string head_;
  bool ended_ = false;
  bool line_ended_ = false;
  bool no_body_ = false;
  char last_ = 0;  // the last byte of the head but CRs, LF at a line's end
};

// What a whole head says of the body after it.
struct BodyFraming {
  bool chunked = false;           // Transfer-Encoding: chunked
  bool unreadable = false;        // another Transfer-Encoding
  bool expects_continue = false;  // Expect: 100-continue
  std::size_t length = 0;         // Content-Length's bytes (0: none)
};

// The head's framing, read as httplib reads it: the first Content-Length's
// leading digits ("+12", " 12abc" -> 12), header names in any case.
//   "POST / HTTP/1.1\r\nContent-Length: 5\r\n\r\n" -> {false, false, false, 5}
BodyFraming body_framing(std::string_view head);

}  // namespace http_server

#endif  // DECKPROP_WEB_HTTP_SERVER_REQUEST_HEAD_H_
