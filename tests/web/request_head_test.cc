// The rules a request's head is read by, whichever way its bytes arrive:
// where it ends, how long it may be, and what it says of a body.
#include "web/http_server/request_head.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "web/http_server/server.h"
#include "web/serve/api.h"

namespace {

using http_server::body_framing;
using http_server::BodyFraming;
using http_server::HeadReader;
using http_server::kMaxHeadBytes;

// The head read from `bytes` in pieces of `piece` bytes, as a stream hands
// them over; `taken`: the bytes that were the head.
struct Read {
  bool ok = true;
  std::size_t taken = 0;
  HeadReader head;
};
Read read_head(const std::string& bytes, std::size_t piece) {
  Read r;
  for (std::size_t at = 0; at < bytes.size() && r.ok && !r.head.ended();) {
    std::size_t n = std::min(piece, bytes.size() - at);
    r.ok = r.head.take(bytes.data() + at, n);
    if (r.ok) {
      at += n;
      r.taken = at;
    }
  }
  return r;
}

TEST(RequestHead, EndsAtTheBlankLineWhateverThePieces) {
  struct Case {
    std::string bytes;
    std::size_t head;  // bytes of it that are the head (0: it does not end)
    bool no_body;
  };
  const std::string line = "GET / HTTP/1.1\r\n";  // 16 bytes
  // clang-format off
  const Case kCases[] = {
      {line + "Host: a\r\n\r\nGET /next", 16 + 9 + 2, true},
      {"GET / HTTP/1.1\nHost: a\n\nrest", 15 + 8 + 1, true},
      {"GET / HTTP/1.1\r\n\nrest", 16 + 1, true},   // CR LF, then LF
      {line + "Host: a\r\n\r", 0, false},           // not yet
      {line + "Host: a\r\n", 0, false},
      {line + "X: a\r\r\n\r\n", 16 + 7 + 2, true},  // a CR inside a line
      {"POST / HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc", 17 + 19 + 2, false},
      {"POST / HTTP/1.1\r\ncontent-LENGTH: 3\r\n\r\nabc", 17 + 19 + 2, false},
      {"POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n",
       17 + 28 + 2, false},
      // A body over the limit is not read: refused as soon as its length is.
      {"POST / HTTP/1.1\r\nContent-Length: " +
           std::to_string(serve::kMaxBodyBytes + 1) + "\r\n\r\n",
       17 + 16 + std::to_string(serve::kMaxBodyBytes + 1).size() + 2 + 2, true},
      {"POST / HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\n",
       17 + 16 + 23 + 2 + 2, true},
      {"POST / HTTP/1.1\r\nContent-Length: " +
           std::to_string(serve::kMaxBodyBytes) + "\r\n\r\n",
       17 + 16 + std::to_string(serve::kMaxBodyBytes).size() + 2 + 2, false},
      // A header named like one of the body's is not one of them.
      {"POST / HTTP/1.1\r\nX-Content-Length: 3\r\n\r\nabc", 17 + 21 + 2, true},
  };
  // clang-format on
  for (const Case& c : kCases) {
    for (const std::size_t piece :
         {std::size_t{1}, std::size_t{5}, std::size_t{4096}}) {
      SCOPED_TRACE(c.bytes.substr(0, 60) + " in pieces of " +
                   std::to_string(piece));
      const Read r = read_head(c.bytes, piece);
      ASSERT_TRUE(r.ok);
      EXPECT_EQ(r.head.ended(), c.head != 0);
      if (c.head != 0) {
        EXPECT_EQ(r.taken, c.head);
        EXPECT_EQ(r.head.head(), c.bytes.substr(0, c.head));
        EXPECT_EQ(r.head.no_body(), c.no_body);
      }
    }
  }
}

TEST(RequestHead, IsRefusedOneByteBeyondItsLimit) {
  // A head of exactly kMaxHeadBytes: 16 + 3 + filler + 4 bytes.
  const std::string line = "GET / HTTP/1.1\r\n";
  const std::string filler(kMaxHeadBytes - 23, 'a');
  const std::string at_limit = line + "X: " + filler + "\r\n\r\n";
  ASSERT_EQ(at_limit.size(), kMaxHeadBytes);
  const Read whole = read_head(at_limit, 4096);
  EXPECT_TRUE(whole.ok);
  EXPECT_TRUE(whole.head.ended());
  EXPECT_EQ(whole.taken, kMaxHeadBytes);

  // One byte more of header, and the head is refused; its request line had
  // ended (a 431), unlike a request line that alone is too long (a 414).
  const Read headers = read_head(line + "X: a" + filler + "\r\n\r\n", 4096);
  EXPECT_FALSE(headers.ok);
  EXPECT_TRUE(headers.head.line_ended());
  const Read request_line =
      read_head("GET /" + std::string(kMaxHeadBytes, 'a'), 4096);
  EXPECT_FALSE(request_line.ok);
  EXPECT_FALSE(request_line.head.line_ended());
}

TEST(RequestHead, FramingOfTheBodyIsReadAsTheLibraryReadsIt) {
  struct Case {
    const char* headers;  // after the request line, before the blank line
    BodyFraming framing;
  };
  // clang-format off
  const Case kCases[] = {
      {"Host: a\r\n",                             {false, false, false, 0}},
      {"Content-Length: 12\r\n",                  {false, false, false, 12}},
      {"content-length:12\r\n",                   {false, false, false, 12}},
      {"Content-Length: \t 12 \r\n",              {false, false, false, 12}},
      {"Content-Length: +12\r\n",                 {false, false, false, 12}},
      {"Content-Length: 12abc\r\n",               {false, false, false, 12}},
      {"Content-Length: abc\r\n",                 {false, false, false, 0}},
      // The first of two lengths, as the library takes the first.
      {"Content-Length: 5\r\nContent-Length: 9\r\n", {false, false, false, 5}},
      // Chunks when the first coding named is "chunked" alone, in any case.
      {"Transfer-Encoding: chunked\r\n",          {true, false, false, 0}},
      {"transfer-encoding: Chunked \t\r\n",       {true, false, false, 0}},
      {"TRANSFER-ENCODING: gzip\r\nContent-Length: 4\r\n", {false, true, false, 4}},
      {"Transfer-Encoding: gzip, chunked\r\n",    {false, true, false, 0}},
      {"Transfer-Encoding: chunked, gzip\r\n",    {false, true, false, 0}},
      {"Transfer-Encoding: identity\r\n",         {false, true, false, 0}},
      {"Transfer-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n",
                                                  {false, true, false, 0}},
      // The library's 100 Continue: the value as written, blanks after it
      // aside.
      {"Expect: 100-continue\r\nContent-Length: 4\r\n", {false, false, true, 4}},
      {"Expect: 100-continue \t\r\n",             {false, false, true, 0}},
      {"Expect: 100-Continue\r\n",                {false, false, false, 0}},
      {"X-Expect: 100-continue\r\n",              {false, false, false, 0}},
      // Lines after the blank line are a body's, not headers.
      {"\r\nContent-Length: 4\r\n",               {false, false, false, 0}},
  };
  // clang-format on
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.headers);
    const BodyFraming f =
        body_framing(std::string("POST / HTTP/1.1\r\n") + c.headers + "\r\n");
    EXPECT_EQ(f.chunked, c.framing.chunked);
    EXPECT_EQ(f.unreadable, c.framing.unreadable);
    EXPECT_EQ(f.expects_continue, c.framing.expects_continue);
    EXPECT_EQ(f.length, c.framing.length);
  }
}

}  // namespace
