// deckprop serve, run as a user runs it, on a free loopback port: its
// answers are what calc, table and draw write for the same inputs, byte for
// byte; malformed and oversized requests get their 4xx; every answer has
// the safety headers; stalled connections hold up no other client; SIGTERM
// ends it cleanly.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "web/run_deckprop.h"
#include "web/serve/api.h"

namespace {

using web_tests::drain;
using web_tests::Outcome;
using web_tests::run_deckprop;

// The message of calc's one line of standard error, as the server gives it:
// without "deckprop: " and the hint at --help.
std::string calc_message(const Outcome& r) {
  std::string line = r.err.substr(0, r.err.find('\n'));
  const std::string lead = "deckprop: ";
  const std::string hint = " (try 'deckprop calc --help')";
  if (line.starts_with(lead)) line.erase(0, lead.size());
  if (line.ends_with(hint)) line.erase(line.size() - hint.size());
  return line;
}

// `deckprop serve --listen 127.0.0.1:0` and the options given (one for the
// whole test suite: server()).
class Server {
 public:
  explicit Server(const std::vector<std::string>& options = {}) {
    int out[2];
    EXPECT_EQ(::pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string program = DECKPROP_BINARY;
    std::string serve = "serve", listen = "--listen", where = "127.0.0.1:0";
    std::vector<std::string> words = options;
    std::vector<char*> argv = {program.data(), serve.data(), listen.data(),
                               where.data()};
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    EXPECT_EQ(posix_spawn(&pid_, DECKPROP_BINARY, &actions, nullptr,
                          argv.data(), environ),
              0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    out_ = out[0];
    // "deckprop: listening on http://127.0.0.1:PORT/ (Ctrl-C ends)"
    std::string line;
    char c;
    pollfd p{out_, POLLIN, 0};
    while (line.find('\n') == std::string::npos && ::poll(&p, 1, 10000) > 0 &&
           ::read(out_, &c, 1) == 1) {
      line += c;
    }
    first_line_ = line;
    const std::string lead = "deckprop: listening on http://127.0.0.1:";
    EXPECT_TRUE(line.starts_with(lead)) << line;
    port_ = std::atoi(line.c_str() + lead.size());
  }

  ~Server() {
    if (pid_ > 0) stop();
  }

  // Ends it with SIGTERM; its exit status, and what it wrote after the
  // first line.
  int stop(std::string* rest = nullptr) {
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    const std::string tail = drain(out_);
    ::close(out_);
    if (rest != nullptr) *rest = tail;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  // Ends it with SIGTERM, waiting at most `seconds` before it is killed;
  // its exit status (-1: killed, it did not end in time).
  int stop_within(int seconds) {
    ::kill(pid_, SIGTERM);
    int status = 0;
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() >= until) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        status = -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    pid_ = -1;
    (void)drain(out_);
    ::close(out_);
    if (status == -1) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  int port() const { return port_; }
  pid_t pid() const { return pid_; }
  const std::string& first_line() const { return first_line_; }

  std::unique_ptr<httplib::Client> client() const {
    auto c = std::make_unique<httplib::Client>("127.0.0.1", port_);
    c->set_url_encode(false);
    c->set_read_timeout(10);
    return c;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  int port_ = 0;
  std::string first_line_;
};

Server& server() {
  static Server s;
  return s;
}

// A request every server answers with 200: the grades' table.
constexpr std::string_view kGrades =
    "GET /api/grades HTTP/1.1\r\nHost: localhost\r\n\r\n";

// The answer holds a whole head and as many bytes of body as its
// Content-Length says.
bool complete(const std::string& answer) {
  const std::size_t head = answer.find("\r\n\r\n");
  if (head == std::string::npos) return false;
  const std::size_t length = answer.find("Content-Length: ");
  if (length == std::string::npos || length > head) return true;
  return answer.size() - head - 4 >= std::stoul(answer.substr(length + 16));
}

// A socket connected to the server on loopback, with Nagle off so that
// each piece sent leaves at once; SO_RCVBUF, when given, set before the
// connection so that the window the client offers stays that small.
int connected(int port, int receive_buffer = 0) {
  const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
  const int on = 1;
  (void)::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  if (receive_buffer > 0) {
    (void)::setsockopt(sock, SOL_SOCKET, SO_RCVBUF, &receive_buffer,
                       sizeof receive_buffer);
  }
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(port));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  EXPECT_EQ(::connect(sock, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
  return sock;
}

// The answer that comes on the socket: read until it is whole (complete()),
// the connection ends, or nothing comes for `wait_ms`.
std::string answer_on(int sock, int wait_ms = 5000) {
  std::string answer;
  pollfd p{sock, POLLIN, 0};
  char buffer[65536];
  while (!complete(answer) && ::poll(&p, 1, wait_ms) > 0) {
    const ssize_t n = ::recv(sock, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    answer.append(buffer, static_cast<std::size_t>(n));
  }
  return answer;
}

// Sends the bytes on a connection of their own and returns the answer that
// comes back, once complete or when the server closes the connection (or
// `wait` passes).
std::string exchange(std::string_view bytes, int wait_ms = 10000,
                     int port = server().port()) {
  const int sock = connected(port);
  (void)::send(sock, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  std::string answer = answer_on(sock, wait_ms);
  ::close(sock);
  return answer;
}

// One deck, as calc's options and as the API's query.
struct Deck {
  std::vector<std::string> options;  // after "calc"
  std::string query;
};

// clang-format off
const Deck kDecks[] = {
    {{"steel", "--t", "1.2", "--w", "600", "--h", "75", "--b0", "200", "--b1", "118", "--b2", "58", "--f0", "20", "--d", "25"},
     "family=steel&t=1.2&w=600&h=75&b0=200&b1=118&b2=58&f0=20&d=25"},
    // The dialogue's other spellings of numbers, a KEYS sheet, a name.
    {{"steel", "--kind", "KEYS", "--name", "KP-75 試験", "--t", "12D-1", "--w", "6E2", "--h", "75.", "--b0", "200", "--b1", "118", "--b2", "58", "--f0", "20", "--d", "2.5E1"},
     "family=steel&kind=KEYS&name=KP-75+%E8%A9%A6%E9%A8%93&t=12D-1&w=6E2&h=75.&b0=200&b1=118&b2=58&f0=20&d=2.5E1"},
    {{"coated", "--grade", "ZPK80", "--name", "SAMPLE DECK 75", "--t", "1.2", "--w", "600", "--h", "75", "--b0", "200", "--b1", "118", "--b2", "58", "--f0", "20", "--d", "25"},
     "family=coated&grade=ZPK80&name=SAMPLE%20DECK%2075&t=1.2&w=600&h=75&b0=200&b1=118&b2=58&f0=20&d=25"},
    {{"coated", "--kind", "KEYS", "--grade", "ZPK200", "--t", "0.8", "--w", "600", "--h", "100", "--b0", "200", "--b1", "118", "--b2", "58", "--f0", "20", "--d", "25"},
     "family=coated&kind=KEYS&grade=ZPK200&t=0.8&w=600&h=100&b0=200&b1=118&b2=58&f0=20&d=25"},
    // A dovetail (B1 < B2).
    {{"steel", "--t", "1.6", "--w", "600", "--h", "50", "--b0", "200", "--b1", "60", "--b2", "90", "--f0", "20", "--d", "25"},
     "family=steel&t=1.6&w=600&h=50&b0=200&b1=60&b2=90&f0=20&d=25"},
};
// clang-format on

std::vector<std::string> calc(const Deck& d, std::string_view format) {
  std::vector<std::string> args = {"calc"};
  args.insert(args.end(), d.options.begin(), d.options.end());
  args.insert(args.end(), {"--format", std::string(format)});
  return args;
}

TEST(Serve, PrintsTheLoopbackAddressItListensOn) {
  EXPECT_EQ(server().first_line(), "deckprop: listening on http://127.0.0.1:" +
                                       std::to_string(server().port()) +
                                       "/ (Ctrl-C ends)\n");
  EXPECT_GT(server().port(), 0);
}

TEST(Serve, FiguresAreCalcsByteForByte) {
  const auto c = server().client();
  for (const Deck& d : kDecks) {
    const Outcome json = run_deckprop(calc(d, "json"));
    ASSERT_EQ(json.status, 0) << d.query << json.err;
    const auto a = c->Get("/api/calc?" + d.query);
    ASSERT_TRUE(a) << d.query;
    EXPECT_EQ(a->status, 200) << d.query;
    EXPECT_EQ(a->body, json.out) << d.query;

    const Outcome csv = run_deckprop(calc(d, "csv"));
    const auto b = c->Get("/api/calc.csv?" + d.query);
    ASSERT_TRUE(b) << d.query;
    EXPECT_EQ(b->status, 200) << d.query;
    EXPECT_EQ(b->body, csv.out) << d.query;
    // Saved under the deck's name (the names' table is in api_test.cc).
    EXPECT_TRUE(b->get_header_value("Content-Disposition")
                    .starts_with("attachment; filename=\""))
        << d.query;

    for (const char* view : {"pitch", "sheet"}) {
      std::vector<std::string> args = {"draw"};
      args.insert(args.end(), d.options.begin(), d.options.end());
      if (std::string_view(view) == "sheet") args.push_back("--sheet");
      const Outcome svg = run_deckprop(args);
      ASSERT_EQ(svg.status, 0) << d.query << svg.err;
      const auto s = c->Get("/api/drawing.svg?" + d.query + "&view=" + view);
      ASSERT_TRUE(s) << d.query;
      EXPECT_EQ(s->status, 200) << d.query;
      EXPECT_EQ(s->body, svg.out) << d.query << " " << view;
      // The drawing for CAD the same as draw's.
      args.insert(args.end(), {"--format", "dxf"});
      const Outcome dxf = run_deckprop(args);
      ASSERT_EQ(dxf.status, 0) << d.query << dxf.err;
      const auto x = c->Get("/api/drawing.dxf?" + d.query + "&view=" + view);
      ASSERT_TRUE(x) << d.query;
      EXPECT_EQ(x->status, 200) << d.query;
      EXPECT_EQ(x->body, dxf.out) << d.query << " " << view;
    }
    const auto book = c->Get("/api/calc.xlsx?" + d.query);
    ASSERT_TRUE(book) << d.query;
    EXPECT_EQ(book->status, 200) << d.query;
    EXPECT_TRUE(book->body.starts_with("PK\x03\x04")) << d.query;
  }
}

// A profile calc refuses gets calc's message; a faulting one calc's object.
TEST(Serve, RefusedProfilesGetCalcsMessage) {
  const Deck& base = kDecks[0];
  struct Change {
    const char* option;     // replaced in calc's options ("" to add)
    const char* value;      // its new value ("" with `drop`)
    const char* parameter;  // the query's
    const char* encoded;    // the value percent-encoded
    bool drop;
  };
  // clang-format off
  const Change kChanges[] = {
      {"--t",    "1.2x",  "t",      "1.2x",      false},
      {"--t",    "1..2",  "t",      "1..2",      false},
      {"--h",    "",      "h",      "",          false},
      {"--b1",   "1,5",   "b1",     "1%2C5",     false},
      {"--d",    "12345678901", "d", "12345678901", false},
      {"--w",    "",      "w",      "",          true},
      {"--kind", "decks", "kind",   "decks",     false},
      {"--h",    "0",     "h",      "0",         false},
      {"--b1",   "200",   "b1",     "200",       false},
      {"--b2",   "1",     "b2",     "1",         false},
      {"--grade", "ZPK80", "grade", "ZPK80",     false},
      {"--name", "ABCDEFGHIJKLMNOPQRSTU", "name", "ABCDEFGHIJKLMNOPQRSTU", false},
      {"--name", "名前は二十バイトを超える", "name",
       "%E5%90%8D%E5%89%8D%E3%81%AF%E4%BA%8C%E5%8D%81%E3%83%90%E3%82%A4%E3%83%88%E3%82%92%E8%B6%85%E3%81%88%E3%82%8B", false},
      {"steel",  "iron",  "family", "iron",      false},
      {"steel",  "coated", "family", "coated",   false},
  };
  // clang-format on
  const auto c = server().client();
  for (const Change& ch : kChanges) {
    std::vector<std::string> options = base.options;
    std::string query = base.query;
    const std::string param = std::string(ch.parameter) + "=";
    const auto at = std::find(options.begin(), options.end(), ch.option);
    if (at == options.end()) {
      options.insert(options.end(), {ch.option, ch.value});
      query += "&" + param + ch.encoded;
    } else if (ch.drop) {
      options.erase(at, at + 2);
      const std::size_t p = query.find("&" + param);
      query.erase(p, query.find('&', p + 1) - p);
    } else {
      *(at + (ch.option[0] == '-' ? 1 : 0)) = ch.value;
      const std::size_t p = query.find(param) + param.size();
      query.replace(p, query.find('&', p) - p, ch.encoded);
    }
    const Outcome r = run_deckprop([&] {
      std::vector<std::string> a = {"calc"};
      a.insert(a.end(), options.begin(), options.end());
      return a;
    }());
    ASSERT_EQ(r.status, 2) << query << r.err;
    const auto a = c->Get("/api/calc?" + query);
    ASSERT_TRUE(a) << query;
    EXPECT_EQ(a->status, 400) << query;
    // calc names the option, the answer its field: the same words.
    std::string message = calc_message(r);
    const std::size_t colon = message.find(": ");
    ASSERT_NE(colon, std::string::npos) << message;
    std::string field = message.substr(0, colon);
    if (field.starts_with("--")) field.erase(0, 2);
    message.erase(0, colon + 2);
    EXPECT_NE(a->body.find("{\"error\": {\"code\": "), std::string::npos);
    EXPECT_NE(a->body.find("\"message\": \"" + message + "\", \"field\": \"" +
                           field + "\""),
              std::string::npos)
        << query << "\ncalc: " << message << "\nserve: " << a->body;
  }

  // A sheet 3E38 mm wide overflows IPS = W / B0 * IP: calc's object and
  // its error; no input alone is to blame.
  std::vector<std::string> options = base.options;
  options[std::find(options.begin(), options.end(), "--w") - options.begin() +
          1] = "3E38";
  std::vector<std::string> args = {"calc"};
  args.insert(args.end(), options.begin(), options.end());
  args.insert(args.end(), {"--format", "json"});
  const Outcome fault = run_deckprop(args);
  ASSERT_EQ(fault.status, 1);
  std::string query = base.query;
  query.replace(query.find("w=600"), 5, "w=3E38");
  const auto a = c->Get("/api/calc?" + query);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->status, 422);
  EXPECT_EQ(a->body, fault.out);
  EXPECT_NE(a->body.find("\"code\": \"M6104\""), std::string::npos);
  EXPECT_FALSE(a->has_header("Deckprop-Field"));
}

TEST(Serve, TablesAreTablesByteForByte) {
  const std::string table =
      "\xEF\xBB\xBF"
      "family,name,kind,t,W,H,B0,B1,B2,F0,D,grade\r\n"
      "steel,\"DP-75, 試験\",DECK,1.2,600,75,200,118,58,20,25,\r\n"
      "coated,SAMPLE,KEYS,1.2,600,75,200,118,58,20,25,ZPK80\r\n"
      "steel,FAULT,DECK,1.2,3E38,75,200,118,58,20,25,\r\n"
      "steel,NODECK,DECK,1.2,600,0,200,118,58,20,25,\r\n"
      "steel,BAD,DECK,1.2x,600,75,200,118,58,20,25,\r\n"
      "coated,NOGRADE,DECK,1.2,600,75,200,118,58,20,25,ZPK81\r\n";
  const auto c = server().client();
  for (const char* format : {"csv", "json"}) {
    const Outcome r = run_deckprop({"table", "-", "--format", format}, table);
    ASSERT_EQ(r.status, 1) << r.err;  // rows failed
    const auto a =
        c->Post(std::string("/api/table?format=") + format, table, "text/csv");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->status, 200);
    // The table's messages name the upload as table.csv, the command stdin.
    std::string expected = r.out;
    for (std::size_t at; (at = expected.find("stdin:")) != std::string::npos;) {
      expected.replace(at, 6, "table.csv:");
    }
    EXPECT_EQ(a->body, expected) << format;
  }
  // An answer larger than the server holds back before it sends (64 KiB)
  // arrives whole and in order.
  std::string big = "family,name,kind,t,W,H,B0,B1,B2,F0,D,grade\r\n";
  for (int i = 1; i <= 200; ++i) {
    big += "steel,ROW " + std::to_string(i) + ",KEYS,1." +
           std::to_string(i % 10) + ",600,75,200,118,58,20,25,\r\n";
  }
  const Outcome whole = run_deckprop({"table", "-", "--format", "json"}, big);
  ASSERT_EQ(whole.status, 0) << whole.err;
  ASSERT_GT(whole.out.size(), std::size_t{3} << 16);
  const auto big_answer = c->Post("/api/table?format=json", big, "text/csv");
  ASSERT_TRUE(big_answer);
  EXPECT_EQ(big_answer->body, whole.out);
  const auto bad = c->Post("/api/table", "name,t\nA,1\n", "text/csv");
  ASSERT_TRUE(bad);
  EXPECT_EQ(bad->status, 400);
  EXPECT_NE(bad->body.find("\"code\": \"INPUT\""), std::string::npos);
}

// The status line of an answer.
std::string status_line(const std::string& answer) {
  return answer.substr(0, answer.find("\r\n"));
}

// What the answer's head lacks of the safety headers every answer carries
// ("" for nothing).
std::string missing_safety_headers(const std::string& answer) {
  const std::string head = answer.substr(0, answer.find("\r\n\r\n") + 2);
  std::string missing;
  for (const char* line :
       {"\r\nContent-Security-Policy: default-src 'none'; ",
        "\r\nX-Content-Type-Options: nosniff\r\n",
        "\r\nX-Frame-Options: DENY\r\n", "\r\nReferrer-Policy: no-referrer\r\n",
        "\r\nCache-Control: no-store\r\n"}) {
    if (head.find(line) == std::string::npos) missing += line;
  }
  return missing;
}

TEST(Serve, MalformedAndOversizedRequestsGetTheir4xx) {
  const std::string profile(kDecks[0].query);
  struct Case {
    std::string request;
    const char* status_line;
    const char* says;  // in the body
  };
  const std::string host =
      " HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n";
  const Case kCases[] = {
      {"GET /api/calc?t=1%2" + host + "\r\n", "HTTP/1.1 400 Bad Request",
       "bad percent-encoding"},
      {"GET /api/calc?" + profile + "&t=2" + host + "\r\n",
       "HTTP/1.1 400 Bad Request", "given more than once"},
      {"GET /api/calc?" + profile + "&name=%FF%FE" + host + "\r\n",
       "HTTP/1.1 400 Bad Request", "is not UTF-8 text"},
      {"GET /api/calc?" + profile + "&name=\xFF" + host + "\r\n",
       "HTTP/1.1 400 Bad Request", "is not UTF-8 text"},
      {"GET /api/calc?family=steel&t=1.2" + host + "\r\n",
       "HTTP/1.1 400 Bad Request",
       "\"message\": \"required\", \"field\": \"w\""},
      {"GET /api/calc?" + std::string(9000, 'a') + host + "\r\n",
       "HTTP/1.1 414 URI Too Long", "too long"},
      {"GET /api/calc?" + std::string(200000, 'a') + host + "\r\n",
       "HTTP/1.1 414 URI Too Long", "too long"},
      {"GET /" + host + "X-Big: " + std::string(9000, 'a') + "\r\n\r\n",
       "HTTP/1.1 431 Request Header Fields Too Large", "headers are too large"},
      {"GET /" + host +
           [] {
             std::string many;
             for (int i = 0; i < 2000; ++i)
               many += "X-H" + std::to_string(i) + ": 1\r\n";
             return many;
           }() +
           "\r\n",
       "HTTP/1.1 431 Request Header Fields Too Large", "headers are too large"},
      {"POST /api/table" + host + "Content-Length: 5000000\r\n\r\n",
       "HTTP/1.1 413 Payload Too Large", "larger than 4 MiB"},
      {"PUT /api/calc" + host + "Content-Length: 0\r\n\r\n",
       "HTTP/1.1 405 Method Not Allowed", "does not take that method"},
      // Methods the library routes nowhere, or does not know.
      {"TRACE /" + host + "\r\n", "HTTP/1.1 405 Method Not Allowed",
       "Allow: GET, HEAD\r\n"},
      {"CONNECT example.org:443" + host + "\r\n",
       "HTTP/1.1 405 Method Not Allowed", "Allow: GET, HEAD, POST\r\n"},
      {"FOO /api/table" + host + "\r\n", "HTTP/1.1 405 Method Not Allowed",
       "Allow: POST\r\n"},
      {"BREW /api/calc HTTP/1.0\r\n\r\n", "HTTP/1.1 405 Method Not Allowed",
       "does not take that method"},
      {"TRACE /nothing" + host + "\r\n", "HTTP/1.1 404 Not Found",
       "nothing at"},
      {"GET /nothing" + host + "\r\n", "HTTP/1.1 404 Not Found", "nothing at"},
      // A TLS client hello's first bytes, then line ends.
      {std::string("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03\r\n\r\n", 15),
       "HTTP/1.1 400 Bad Request", "malformed"},
      {"GET\r\n\r\n", "HTTP/1.1 400 Bad Request", "malformed"},
  };
  for (const Case& c : kCases) {
    const std::string a = exchange(c.request);
    EXPECT_EQ(status_line(a), c.status_line)
        << c.request.substr(0, 80) << " (" << c.request.size() << " bytes)";
    EXPECT_NE(a.find(c.says), std::string::npos)
        << c.request.substr(0, 80) << a;
    EXPECT_NE(a.find("Content-Type: application/json; charset=utf-8"),
              std::string::npos)
        << c.request.substr(0, 80);
    // A refusal carries the safety headers too.
    EXPECT_EQ(missing_safety_headers(a), "") << c.request.substr(0, 80) << a;
  }
  // After all that, it still answers.
  const auto ok = server().client()->Get("/api/grades");
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->status, 200);
}

// A POST whose head gives no length (no Content-Length, no
// Transfer-Encoding) has an empty body, answered at once; what follows its
// head is the next request.
TEST(Serve, APostWithoutALengthHasNoBody) {
  const std::string no_table =
      "\"message\": \"no table: the request has no body\"";
  struct Case {
    std::string request;
    const char* status_line;
    std::string says;
  };
  const Case kCases[] = {
      {"POST /api/table HTTP/1.1\r\nHost: localhost\r\n\r\n",
       "HTTP/1.1 400 Bad Request", no_table},
      {"POST /api/table HTTP/1.1\r\nHost: localhost\r\nConnection: "
       "keep-alive\r\n\r\n",
       "HTTP/1.1 400 Bad Request", no_table},
      {"POST /api/table HTTP/1.0\r\n\r\n", "HTTP/1.1 400 Bad Request",
       no_table},
      {"POST /api/table?format=json HTTP/1.1\r\nHost: localhost\r\n\r\n",
       "HTTP/1.1 400 Bad Request", no_table},
      // The lengths that say so, in any case, as before.
      {"POST /api/table HTTP/1.1\r\nHost: localhost\r\ncontent-length: "
       "0\r\n\r\n",
       "HTTP/1.1 400 Bad Request", no_table},
      {"POST /api/table HTTP/1.1\r\nHost: localhost\r\nTransfer-Encoding: "
       "chunked\r\n"
       "\r\n0\r\n\r\n",
       "HTTP/1.1 400 Bad Request", no_table},
      {"POST /api/table HTTP/1.1\r\nHost: localhost\r\nCONTENT-LENGTH: "
       "4\r\n\r\nab\r\n",
       "HTTP/1.1 400 Bad Request", "header column 'ab' is not one of"},
      // A table after a head without a length is no body, but a request of
      // its own, and a malformed one.
      {"POST /api/table HTTP/1.1\r\nHost: localhost\r\n\r\nfamily,name\r\n",
       "HTTP/1.1 400 Bad Request", no_table},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.request);
    const auto start = std::chrono::steady_clock::now();
    const std::string a = exchange(c.request);
    EXPECT_LT(std::chrono::steady_clock::now() - start,
              std::chrono::seconds(2));
    EXPECT_EQ(status_line(a), c.status_line) << a;
    EXPECT_NE(a.find(c.says), std::string::npos) << a;
  }
  // The next request on the connection is answered too, once the first is.
  const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(server().port()));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::connect(sock, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
  const std::string_view both =
      "POST /api/table HTTP/1.1\r\nHost: localhost\r\n\r\n"
      "GET /api/grades HTTP/1.1\r\nHost: localhost\r\nConnection: "
      "close\r\n\r\n";
  (void)::send(sock, both.data(), both.size(), MSG_NOSIGNAL);
  std::string two;
  pollfd p{sock, POLLIN, 0};
  char buffer[65536];
  while (::poll(&p, 1, 3000) > 0) {  // until the server closes it
    const ssize_t n = ::recv(sock, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    two.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(sock);
  EXPECT_TRUE(two.starts_with("HTTP/1.1 400 Bad Request")) << two;
  const std::size_t second = two.find("HTTP/1.1 ", 1);
  ASSERT_NE(second, std::string::npos) << two;
  EXPECT_TRUE(two.substr(second).starts_with("HTTP/1.1 200 OK")) << two;
}

// One answer of a connection: its head and its body.
struct HttpAnswer {
  std::string head;
  std::string body;
};

std::vector<HttpAnswer> cut_answers(const std::string& all);

// Every bytes the server sends back on one connection for `bytes`, until it
// closes the connection (or 3 s pass), cut into its answers by their
// Content-Length.
std::vector<HttpAnswer> answers_to(std::string_view bytes,
                                   int port = server().port()) {
  const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(port));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  EXPECT_EQ(::connect(sock, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
  (void)::send(sock, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  std::string all;
  pollfd p{sock, POLLIN, 0};
  char buffer[65536];
  while (::poll(&p, 1, 3000) > 0) {
    const ssize_t n = ::recv(sock, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    all.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(sock);
  return cut_answers(all);
}

// The answers of one connection, cut by their Content-Length.
std::vector<HttpAnswer> cut_answers(const std::string& all) {
  std::vector<HttpAnswer> answers;
  for (std::size_t at = 0; at < all.size();) {
    const std::size_t end = all.find("\r\n\r\n", at);
    if (end == std::string::npos) break;
    HttpAnswer a{all.substr(at, end + 2 - at), ""};
    const std::size_t length = a.head.find("\r\nContent-Length: ");
    const std::size_t size = length == std::string::npos
                                 ? 0
                                 : std::stoul(a.head.substr(length + 18));
    a.body = all.substr(end + 4, size);
    at = end + 4 + size;
    answers.push_back(std::move(a));
  }
  return answers;
}

// The edges of a request's head, on a raw socket: after a refusal of the
// head the connection ends (what follows cannot be told from a request of
// its own), a Range is ignored (every answer whole, with 200, never larger
// than the plain answer), and a Host header must name this server.
TEST(Serve, EdgesOfTheHead) {
  const std::string profile(kDecks[0].query);
  const std::string next =
      "GET /api/grades HTTP/1.1\r\nHost: localhost\r\nConnection: "
      "close\r\n\r\n";
  const auto plain = [](const std::string& target) {
    const std::vector<HttpAnswer> a =
        answers_to("GET " + target +
                   " HTTP/1.1\r\nHost: localhost\r\nConnection: "
                   "close\r\n\r\n");
    return a.empty() ? std::string() : a[0].body;
  };
  const std::string script = plain("/deckprop.js");
  const std::string figures = plain("/api/calc?" + profile);
  ASSERT_GT(script.size(), 1000u);
  ASSERT_GT(figures.size(), 1000u);
  std::string ranges = "bytes=0-";
  for (int i = 0; i < 1500; ++i) ranges += ",0-";
  const std::string port = std::to_string(server().port());
  constexpr const char* kClose = "\r\nConnection: close\r\n\r\n";
  struct Case {
    const char* what;
    std::string request;
    const char* status_line;
    std::size_t answers;      // on the connection, before it ends
    const std::string* body;  // the whole answer's, or nullptr
  };
  const std::string get = " HTTP/1.1\r\nHost: localhost\r\n";
  const Case kCases[] = {
      // A refused head ends the connection: the request after it gets no
      // answer.
      {"headers too large",
       "GET /" + get + "X-Big: " + std::string(9000, 'a') + "\r\n\r\n" + next,
       "HTTP/1.1 431 Request Header Fields Too Large", 1, nullptr},
      {"malformed request line", "GET\r\n\r\n" + next,
       "HTTP/1.1 400 Bad Request", 1, nullptr},
      {"body too large",
       "POST /api/table" + get + "Content-Length: 5000000\r\n\r\n" + next,
       "HTTP/1.1 413 Payload Too Large", 1, nullptr},
      {"a method routed nowhere", "TRACE /" + get + "\r\n" + next,
       "HTTP/1.1 405 Method Not Allowed", 1, nullptr},
      {"an address routed nowhere", "GET /nothing" + get + "\r\n" + next,
       "HTTP/1.1 404 Not Found", 1, nullptr},
      // An answer to a head read whole keeps the connection.
      {"an answer of the program's", "GET /api/calc?t=%" + get + "\r\n" + next,
       "HTTP/1.1 400 Bad Request", 2, nullptr},
      // Ranges are ignored: 1,500 of them are the file once.
      {"many ranges of a file",
       "GET /deckprop.js" + get + "Range: " + ranges + "\r\n\r\n" + next,
       "HTTP/1.1 200 OK", 2, &script},
      {"a range of a file",
       "GET /deckprop.js" + get + "Range: bytes=0-9\r\n\r\n" + next,
       "HTTP/1.1 200 OK", 2, &script},
      {"a range of a computed answer",
       "GET /api/calc?" + profile + get + "Range: bytes=0-9\r\n\r\n" + next,
       "HTTP/1.1 200 OK", 2, &figures},
      // The Host header names this server: its address, localhost, in any
      // case, with a port or none; another name is refused (DNS
      // rebinding), with the safety headers.
      {"Host localhost with the port",
       "GET /api/grades HTTP/1.1\r\nHost: LocalHost:" + port + "\r\n\r\n" +
           next,
       "HTTP/1.1 200 OK", 2, nullptr},
      {"Host the address",
       "GET /api/grades HTTP/1.1\r\nHost: 127.0.0.1:" + port + kClose,
       "HTTP/1.1 200 OK", 1, nullptr},
      {"Host another name",
       "GET /api/grades HTTP/1.1\r\nHost: rebound.example:" + port + kClose,
       "HTTP/1.1 421 Misdirected Request", 1, nullptr},
      {"Host another address",
       "GET /api/grades HTTP/1.1\r\nHost: [::1]" + std::string(kClose),
       "HTTP/1.1 421 Misdirected Request", 1, nullptr},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::vector<HttpAnswer> a = answers_to(c.request);
    ASSERT_EQ(a.size(), c.answers);
    EXPECT_EQ(status_line(a[0].head), c.status_line) << a[0].head;
    EXPECT_EQ(missing_safety_headers(a[0].head + "\r\n"), "") << a[0].head;
    if (c.body != nullptr) {
      EXPECT_TRUE(a[0].body == *c.body) << a[0].body.size() << " bytes";
    }
    if (c.answers == 1) {
      EXPECT_NE(a[0].head.find("\r\nConnection: close\r\n"), std::string::npos)
          << a[0].head;
    } else {
      EXPECT_EQ(status_line(a[1].head), "HTTP/1.1 200 OK");
    }
  }
}

// Names given by --allow-host are answered too, in any case; the others
// still are not.
TEST(ServeCommand, AllowHostNamesMoreHosts) {
  Server named({"--allow-host", "decks.example", "--allow-host", "calc.lan"});
  struct Case {
    const char* host;
    const char* status_line;
  };
  const Case kCases[] = {
      {"decks.example", "HTTP/1.1 200 OK"},
      {"DECKS.example:8080", "HTTP/1.1 200 OK"},
      {"calc.lan", "HTTP/1.1 200 OK"},
      {"localhost", "HTTP/1.1 200 OK"},
      {"other.example", "HTTP/1.1 421 Misdirected Request"},
      {"decks.example.evil", "HTTP/1.1 421 Misdirected Request"},
  };
  for (const Case& c : kCases) {
    const std::vector<HttpAnswer> a =
        answers_to("GET /api/grades HTTP/1.1\r\nHost: " + std::string(c.host) +
                       "\r\nConnection: close\r\n\r\n",
                   named.port());
    ASSERT_EQ(a.size(), 1u) << c.host;
    EXPECT_EQ(status_line(a[0].head), c.status_line) << c.host;
  }
  EXPECT_EQ(named.stop(), 0);
}

// A second server on a port in use is refused, rather than sharing it.
TEST(ServeCommand, APortInUseIsRefused) {
  const std::string in_use = "127.0.0.1:" + std::to_string(server().port());
  const Outcome r = run_deckprop({"serve", "--listen", in_use});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "deckprop: cannot listen on " + in_use + ": address in use\n");
  // The first still answers.
  const auto ok = server().client()->Get("/api/grades");
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->status, 200);
}

TEST(Serve, EveryAnswerCarriesTheSafetyHeaders) {
  const auto c = server().client();
  const std::string profile(kDecks[0].query);
  const std::pair<std::string, std::string> kTargets[] = {
      {"/", "text/html; charset=utf-8"},
      {"/deckprop.js", "text/javascript; charset=utf-8"},
      {"/deckprop.css", "text/css; charset=utf-8"},
      {"/api/calc?" + profile, "application/json; charset=utf-8"},
      {"/api/drawing.svg?" + profile, "image/svg+xml; charset=utf-8"},
      {"/api/drawing.dxf?" + profile, "image/vnd.dxf"},
      {"/api/calc.xlsx?" + profile,
       "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
      {"/api/calc?t=%", "application/json; charset=utf-8"},
      {"/api/check?" + profile + "&slab=80", "application/json; charset=utf-8"},
      {"/check_panel.js", "text/javascript; charset=utf-8"},
      {"/missing", "application/json; charset=utf-8"},
  };
  for (const auto& [target, type] : kTargets) {
    const auto a = c->Get(target);
    ASSERT_TRUE(a) << target;
    EXPECT_EQ(a->get_header_value("Content-Type"), type) << target;
    const std::string csp = a->get_header_value("Content-Security-Policy");
    EXPECT_TRUE(csp.starts_with("default-src 'none';")) << target << csp;
    EXPECT_NE(csp.find("script-src 'self';"), std::string::npos) << csp;
    EXPECT_NE(csp.find("frame-ancestors 'none'"), std::string::npos) << csp;
    EXPECT_EQ(csp.find("unsafe"), std::string::npos) << csp;
    EXPECT_EQ(a->get_header_value("X-Content-Type-Options"), "nosniff");
    EXPECT_EQ(a->get_header_value("X-Frame-Options"), "DENY");
    EXPECT_EQ(a->get_header_value("Referrer-Policy"), "no-referrer");
  }
}

// The server routes every path the answers know, each to its answer (a
// page's file, or the API's refusal of a missing profile).
TEST(Serve, EveryPathOfTheAnswersIsServed) {
  const auto c = server().client();
  for (const std::string_view path : serve::paths()) {
    const std::string target(path);
    const bool post = path == "/api/table";
    const serve::Answer expected =
        serve::answer({post ? "POST" : "GET", target, ""});
    const auto a = post ? c->Post(target, "", "text/csv") : c->Get(target);
    ASSERT_TRUE(a) << target;
    EXPECT_NE(a->status, 404) << target;
    EXPECT_EQ(a->status, expected.status) << target;
  }
}

// Connections that never finish their request hold no thread that another
// client waits for, and are closed after the read timeout.
TEST(Serve, StalledConnectionsHoldUpNobody) {
  constexpr int kStalled = 300;
  std::vector<int> stalled;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(server().port()));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  for (int i = 0; i < kStalled; ++i) {
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_EQ(::connect(sock, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    if (i % 2 == 1) (void)::send(sock, "GET /api/calc?fam", 17, MSG_NOSIGNAL);
    stalled.push_back(sock);
  }
  const auto c = server().client();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 20; ++i) {
    const auto r = c->Get("/api/calc?" + kDecks[0].query);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  // The stalled ones are closed by the server after its read timeout.
  for (int sock : {stalled.front(), stalled.back()}) {
    pollfd p{sock, POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 15000), 1);
    char buffer[512];
    EXPECT_EQ(::recv(sock, buffer, sizeof buffer, 0), 0);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8));
  for (int sock : stalled) ::close(sock);
  // One whose headers stall is told so.
  const std::string told =
      exchange("GET / HTTP/1.1\r\nHost: localhost\r\n", 15000);
  EXPECT_TRUE(told.starts_with("HTTP/1.1 408 Request Timeout")) << told;
}

// One connection beyond kMaxConnections (2,048) is refused at once with a
// 503, while the others are being served.
TEST(Serve, AConnectionBeyondTheLimitGetsA503) {
  constexpr int kLimit = 2048;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(server().port()));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Each held connection has begun a request whose head it never ends, and
  // sends a header line now and then, within the read timeout (5 s), so
  // that none is closed while a slow build is still taking up the rest.
  const std::string_view begun =
      "GET /api/grades HTTP/1.1\r\nHost: localhost\r\n";
  const std::string_view more = "X-Wait: 1\r\n";
  std::vector<int> held;
  for (int i = 0; i < kLimit; ++i) {
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_EQ(::connect(sock, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    (void)::send(sock, begun.data(), begun.size(), MSG_NOSIGNAL);
    held.push_back(sock);
  }
  // Once every one of them is taken up by the server, the next is
  // refused; asked again until then, within the requests' deadline (20 s).
  const auto connected = std::chrono::steady_clock::now();
  std::string refused;
  do {
    for (int sock : held)
      (void)::send(sock, more.data(), more.size(), MSG_NOSIGNAL);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    refused = exchange(kGrades);
  } while (!refused.starts_with("HTTP/1.1 503") &&
           std::chrono::steady_clock::now() - connected <
               std::chrono::seconds(12));
  EXPECT_TRUE(refused.starts_with("HTTP/1.1 503 Service Unavailable"))
      << refused;
  EXPECT_NE(refused.find("too many connections"), std::string::npos);
  EXPECT_EQ(missing_safety_headers(refused), "") << refused;
  for (int sock : held) ::close(sock);
  // Once they are gone, it answers again.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const auto ok = server().client()->Get("/api/grades");
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->status, 200);
}

// A client that sends its request a byte at a time, each within the read
// timeout, is cut off at the request's deadline.
TEST(Serve, ADripFedRequestEndsAtItsDeadline) {
  const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(server().port()));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::connect(sock, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  const std::string request =
      "GET /api/grades HTTP/1.1\r\nX-Slow: " + std::string(1000, 'a') +
      "\r\n\r\n";
  const auto start = std::chrono::steady_clock::now();
  std::size_t sent = 0;
  bool cut_off = false;
  while (sent < request.size() &&
         std::chrono::steady_clock::now() - start < std::chrono::seconds(40)) {
    if (::send(sock, request.data() + sent, 1, MSG_NOSIGNAL) != 1) {
      cut_off = true;
      break;
    }
    ++sent;
    pollfd p{sock, POLLIN, 0};
    if (::poll(&p, 1, 1000) > 0) {  // an answer, or the end of the connection
      cut_off = true;
      break;
    }
  }
  const auto took = std::chrono::steady_clock::now() - start;
  ::close(sock);
  EXPECT_TRUE(cut_off) << sent << " bytes sent";
  EXPECT_GE(took, std::chrono::seconds(19));
  EXPECT_LT(took, std::chrono::seconds(25));
}

// Everything the server sends on the socket until it closes the connection
// (or nothing comes for `wait_ms`).
std::string read_until_closed(int sock, int wait_ms = 5000) {
  std::string all;
  pollfd p{sock, POLLIN, 0};
  char buffer[65536];
  while (::poll(&p, 1, wait_ms) > 0) {
    const ssize_t n = ::recv(sock, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    all.append(buffer, static_cast<std::size_t>(n));
  }
  return all;
}

bool send_all(int sock, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::send(sock, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// A table of `rows` steel decks, each of its own thickness, as a POST to
// /api/table would send it.
std::string steel_table(std::size_t rows) {
  std::string table = "family,name,kind,t,W,H,B0,B1,B2,F0,D,grade\r\n";
  for (std::size_t i = 0; i < rows; ++i) {
    table += "steel,DP" + std::to_string(i) + ",DECK," +
             std::to_string(8 + i % 9) + "E-1,600,75,200,118,58,20,25,\r\n";
  }
  return table;
}

// A request to be sent, and answered as serve::answer() answers it.
struct Sent {
  std::string method;
  std::string target;
  std::string body;
  serve::Answer expected() const {
    return serve::answer({method, target, body});
  }
};

// The request's bytes: its head with Host, a Content-Length for a body,
// Connection: close on the last one of a connection.
std::string request_bytes(const Sent& r, bool last) {
  return r.method + " " + r.target + " HTTP/1.1\r\nHost: localhost\r\n" +
         (r.body.empty() ? std::string()
                         : "Content-Type: text/csv\r\nContent-Length: " +
                               std::to_string(r.body.size()) + "\r\n") +
         (last ? "Connection: close\r\n" : "") + "\r\n" + r.body;
}

// Requests sent on one connection without waiting for their answers
// (pipelined), all at once or in pieces cut anywhere (inside a request
// line, a header, a body), are answered one after another in their order,
// each with the answer the program gives that request alone.
TEST(Serve, PipelinedRequestsAreAnsweredInTheirOrder) {
  const std::vector<Sent> requests = {
      {"GET", "/api/calc?" + kDecks[0].query, ""},
      {"GET", "/api/grades", ""},
      {"POST", "/api/table", steel_table(3)},
      {"GET", "/api/calc?t=%", ""},  // refused by the program: goes on
      {"GET", "/api/calc?" + kDecks[2].query, ""},
      {"POST", "/api/table?format=json", steel_table(2)},
      {"GET", "/api/drawing.svg?" + kDecks[4].query, ""},
  };
  std::string bytes;
  for (std::size_t i = 0; i < requests.size(); ++i) {
    bytes += request_bytes(requests[i], i + 1 == requests.size());
  }
  for (const std::size_t piece :
       {bytes.size(), std::size_t{1000}, std::size_t{97}}) {
    SCOPED_TRACE("in pieces of " + std::to_string(piece) + " bytes");
    const int sock = connected(server().port());
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
      ASSERT_TRUE(send_all(sock, std::string_view(bytes).substr(at, piece)));
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const std::vector<HttpAnswer> answers =
        cut_answers(read_until_closed(sock));
    ::close(sock);
    ASSERT_EQ(answers.size(), requests.size());
    for (std::size_t i = 0; i < requests.size(); ++i) {
      SCOPED_TRACE(requests[i].method + " " + requests[i].target);
      const serve::Answer expected = requests[i].expected();
      EXPECT_TRUE(answers[i].head.starts_with(
          "HTTP/1.1 " + std::to_string(expected.status) + " "))
          << answers[i].head;
      EXPECT_TRUE(answers[i].body == expected.body)
          << answers[i].body.size() << " bytes against "
          << expected.body.size();
    }
  }
}

// An answer larger than what the sockets between server and client hold
// (the server's send buffer, at most 4 MiB here, and the small window of
// the client), to a client that does not read for a while: meanwhile the
// server answers other clients, and the answer arrives whole once its
// client reads.
TEST(Serve, AnAnswerLargerThanTheSocketsWaitsForItsSlowClient) {
  const Sent big{"POST", "/api/table?format=json", steel_table(5000)};
  const serve::Answer expected = big.expected();
  ASSERT_EQ(expected.status, 200);
  ASSERT_GT(expected.body.size(), std::size_t{6} << 20);
  const int slow = connected(server().port(), 4096);
  ASSERT_TRUE(send_all(slow, request_bytes(big, true)));
  // The answer has begun to arrive: it is computed, and what the sockets
  // do not hold waits for the client to read.
  std::string all(1000, '\0');
  pollfd p{slow, POLLIN, 0};
  ASSERT_EQ(::poll(&p, 1, 10000), 1);
  const ssize_t begun = ::recv(slow, all.data(), all.size(), 0);
  ASSERT_GT(begun, 0);
  all.resize(static_cast<std::size_t>(begun));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // Connections of their own, so that some of them are served by the same
  // loop as the slow one, whichever it is.
  const auto start = std::chrono::steady_clock::now();
  int answered = 0;
  for (int i = 0; i < 64 && answered == i; ++i) {
    const std::string a = exchange(kGrades, 3000);
    if (status_line(a) == "HTTP/1.1 200 OK") ++answered;
  }
  EXPECT_EQ(answered, 64);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  // Within the write timeout, the slow client reads it all.
  all += read_until_closed(slow);
  ::close(slow);
  const std::vector<HttpAnswer> answers = cut_answers(all);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(status_line(answers[0].head), "HTTP/1.1 200 OK");
  EXPECT_TRUE(answers[0].body == expected.body)
      << answers[0].body.size() << " bytes against " << expected.body.size();
}

// The server's threads (/proc/PID/status), which idle connections do not
// add to.
int threads_of(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("Threads:")) return std::atoi(line.c_str() + 8);
  }
  return -1;
}

// Idle connections, and ones whose request has only begun, hold no thread
// of the server's; they stay open, and are answered when their request
// comes.
TEST(Serve, IdleConnectionsHoldNoThread) {
  Server own;
  ASSERT_EQ(status_line(exchange(kGrades, 3000, own.port())),
            "HTTP/1.1 200 OK");
  const int before = threads_of(own.pid());
  ASSERT_GT(before, 0);
  constexpr int kIdle = 500;
  std::vector<int> idle;
  for (int i = 0; i < kIdle; ++i) {
    idle.push_back(connected(own.port()));
    if (i % 2 == 1) {
      ASSERT_TRUE(send_all(idle.back(), "GET /api/gra"));
    }
  }
  // Accepted in turn: once a later connection is answered, these have been
  // taken up.
  ASSERT_EQ(status_line(exchange(kGrades, 3000, own.port())),
            "HTTP/1.1 200 OK");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const int during = threads_of(own.pid());
  EXPECT_LT(during, before + 10) << kIdle << " connections open";
  // Each still answers, the begun request finished and the idle one made.
  for (const int i : {0, 1, kIdle - 2, kIdle - 1}) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(send_all(idle[static_cast<std::size_t>(i)],
                         i % 2 == 1 ? std::string_view(kGrades).substr(12)
                                    : std::string_view(kGrades)));
    EXPECT_EQ(status_line(answer_on(idle[static_cast<std::size_t>(i)], 3000)),
              "HTTP/1.1 200 OK");
  }
  for (const int sock : idle) ::close(sock);
  EXPECT_EQ(own.stop(), 0);
}

// A body in chunks (Transfer-Encoding: chunked, its chunks arriving apart)
// is answered as the same body sent with its length, and the connection
// goes on to its next request; so is a body whose client waits for
// 100 Continue before it sends it.
TEST(Serve, ChunkedAndContinuedBodiesAreAnswered) {
  const std::string table = steel_table(4);
  const serve::Answer expected = serve::answer({"POST", "/api/table", table});
  ASSERT_EQ(expected.status, 200);
  const auto hex = [](std::size_t n) {
    char text[20];
    (void)std::snprintf(text, sizeof text, "%zx", n);
    return std::string(text);
  };
  const std::size_t cut = table.size() / 3;
  const std::string first = table.substr(0, cut);
  const std::string rest = table.substr(cut);
  const int sock = connected(server().port());
  ASSERT_TRUE(send_all(sock,
                       "POST /api/table HTTP/1.1\r\nHost: localhost\r\n"
                       "Content-Type: text/csv\r\nTransfer-Encoding: "
                       "chunked\r\n\r\n" +
                           hex(first.size()) + "\r\n" + first + "\r\n"));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_TRUE(send_all(sock, hex(rest.size()) + "\r\n" + rest +
                                 "\r\n0\r\n\r\n"
                                 "GET /api/grades HTTP/1.1\r\nHost: "
                                 "localhost\r\nConnection: close\r\n\r\n"));
  const std::vector<HttpAnswer> answers = cut_answers(read_until_closed(sock));
  ::close(sock);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(status_line(answers[0].head), "HTTP/1.1 200 OK");
  EXPECT_TRUE(answers[0].body == expected.body) << answers[0].body;
  EXPECT_EQ(status_line(answers[1].head), "HTTP/1.1 200 OK");

  const int waiting = connected(server().port());
  ASSERT_TRUE(send_all(waiting,
                       "POST /api/table HTTP/1.1\r\nHost: localhost\r\n"
                       "Content-Type: text/csv\r\nExpect: 100-continue\r\n"
                       "Connection: close\r\nContent-Length: " +
                           std::to_string(table.size()) + "\r\n\r\n"));
  const std::string go_on = "HTTP/1.1 100 Continue\r\n\r\n";
  std::string told;
  pollfd p{waiting, POLLIN, 0};
  while (told.size() < go_on.size() && ::poll(&p, 1, 2000) > 0) {
    char c;
    if (::recv(waiting, &c, 1, 0) != 1) break;
    told += c;
  }
  EXPECT_EQ(told, go_on);
  ASSERT_TRUE(send_all(waiting, table));
  const std::vector<HttpAnswer> continued =
      cut_answers(read_until_closed(waiting));
  ::close(waiting);
  ASSERT_EQ(continued.size(), 1u);
  EXPECT_EQ(status_line(continued[0].head), "HTTP/1.1 200 OK");
  EXPECT_TRUE(continued[0].body == expected.body) << continued[0].body;
}

// A connection whose body comes in chunks is served by a thread of its
// own for that request only: answered, it goes back to the others, holding
// no thread, and its next request is answered.
TEST(Serve, AChunkedBodysConnectionHoldsNoThreadOnceAnswered) {
  Server own;
  ASSERT_EQ(status_line(exchange(kGrades, 3000, own.port())),
            "HTTP/1.1 200 OK");
  const int before = threads_of(own.pid());
  ASSERT_GT(before, 0);
  const std::string table = steel_table(2);
  char size[20];
  (void)std::snprintf(size, sizeof size, "%zx", table.size());
  const std::string chunked =
      "POST /api/table HTTP/1.1\r\nHost: localhost\r\nContent-Type: "
      "text/csv\r\nTransfer-Encoding: chunked\r\n\r\n" +
      std::string(size) + "\r\n" + table + "\r\n0\r\n\r\n";
  constexpr int kConnections = 60;
  std::vector<int> socks;
  for (int i = 0; i < kConnections; ++i) {
    socks.push_back(connected(own.port()));
    ASSERT_TRUE(send_all(socks.back(), chunked));
    ASSERT_EQ(status_line(answer_on(socks.back())), "HTTP/1.1 200 OK") << i;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_LT(threads_of(own.pid()), before + 10)
      << kConnections << " connections open after their chunked requests";
  for (const int i : {0, kConnections / 2, kConnections - 1}) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(send_all(socks[static_cast<std::size_t>(i)], kGrades));
    EXPECT_EQ(status_line(answer_on(socks[static_cast<std::size_t>(i)])),
              "HTTP/1.1 200 OK");
  }
  for (const int sock : socks) ::close(sock);
  EXPECT_EQ(own.stop(), 0);
}

// A body in chunks longer than a body may be is refused with 413 as it
// arrives, once its bytes are twice the limit, not read to its last chunk
// first (a client could otherwise have the server hold any number of
// bytes).
TEST(Serve, AChunkedBodyBeyondTheLimitIsRefusedAsItArrives) {
  const int sock = connected(server().port());
  ASSERT_TRUE(send_all(sock,
                       "POST /api/table HTTP/1.1\r\nHost: localhost\r\n"
                       "Content-Type: text/csv\r\nTransfer-Encoding: "
                       "chunked\r\n\r\n"));
  const std::string chunk =
      "10000\r\n" + std::string(0x10000, 'x') + "\r\n";  // 64 KiB of body
  const std::size_t all = 4 * serve::kMaxBodyBytes;
  std::size_t sent = 0;
  pollfd p{sock, POLLIN, 0};
  while (sent < all && ::poll(&p, 1, 0) == 0 && send_all(sock, chunk)) {
    sent += 0x10000;
  }
  std::string answer;
  char buffer[65536];
  while (!complete(answer) && ::poll(&p, 1, 5000) > 0) {
    const ssize_t n = ::recv(sock, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    answer.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(sock);
  EXPECT_EQ(status_line(answer), "HTTP/1.1 413 Payload Too Large");
  EXPECT_NE(answer.find("larger than 8 MiB"), std::string::npos) << answer;
  EXPECT_LT(sent, all) << "the whole body was taken before the refusal";
}

// A body in a coding other than chunks alone, which the server cannot
// read, is refused at once with 400 and the connection closed, not waited
// for until the client gives up.
TEST(Serve, ABodyInACodingItCannotReadIsRefusedAtOnce) {
  for (const char* coding :
       {"gzip", "gzip, chunked", "chunked, gzip", "identity"}) {
    SCOPED_TRACE(coding);
    const int sock = connected(server().port());
    const auto sent = std::chrono::steady_clock::now();
    ASSERT_TRUE(send_all(sock, std::string("POST /api/table HTTP/1.1\r\n"
                                           "Host: localhost\r\n"
                                           "Transfer-Encoding: ") +
                                   coding + "\r\n\r\n4\r\nabcd\r\n0\r\n\r\n"));
    const std::string answer = read_until_closed(sock, 4000);
    ::close(sock);
    EXPECT_EQ(status_line(answer), "HTTP/1.1 400 Bad Request");
    EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::seconds(2));
  }
}

// Started with a low limit on open files (a process's 1024, here 256), the
// server raises it for its connections: more of them than the limit are
// all answered.
TEST(Serve, MoreConnectionsThanTheStartingFileLimitAreAnswered) {
  rlimit own{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &own), 0);
  constexpr std::size_t kConnections = 400;
  if (own.rlim_max != RLIM_INFINITY && own.rlim_max < 2 * kConnections) {
    GTEST_SKIP() << "a hard limit of " << own.rlim_max << " open files";
  }
  rlimit low = own;
  low.rlim_cur = 256;
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
  Server limited;  // inherits the low limit
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &own), 0);
  std::vector<int> socks;
  for (std::size_t i = 0; i < kConnections; ++i) {
    socks.push_back(connected(limited.port()));
  }
  std::size_t answered = 0;
  for (const int sock : socks) {
    ASSERT_TRUE(send_all(sock, kGrades));
  }
  // All at once, within a few seconds: those beyond a limit kept would
  // wait until others end.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  const auto left_ms = [until] {
    return static_cast<int>(std::max<long long>(
        0, std::chrono::duration_cast<std::chrono::milliseconds>(
               until - std::chrono::steady_clock::now())
               .count()));
  };
  for (const int sock : socks) {
    answered +=
        status_line(answer_on(sock, left_ms())) == "HTTP/1.1 200 OK" ? 1 : 0;
  }
  // (Closed only now: each closed would make room for one more.)
  for (const int sock : socks) ::close(sock);
  EXPECT_EQ(answered, kConnections);
  EXPECT_EQ(limited.stop(), 0);
}

// An answer made once the server is stopping is its connection's last,
// and says so: a client that keeps its connection alive knows to ask
// again, not on it.  (The requests are half sent at the SIGTERM, their
// rest after it.)
TEST(ServeCommand, AnswersAfterSigtermCloseTheirConnections) {
  Server stopping;
  const std::string table = steel_table(20);
  const std::string post =
      "POST /api/table HTTP/1.1\r\nHost: localhost\r\nContent-Type: "
      "text/csv\r\nContent-Length: " +
      std::to_string(table.size()) + "\r\n\r\n" + table;
  const std::size_t half = post.size() / 2;
  std::vector<int> socks;
  for (int i = 0; i < 4; ++i) {
    socks.push_back(connected(stopping.port()));
    ASSERT_TRUE(send_all(socks.back(), std::string_view(post).substr(0, half)));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ::kill(stopping.pid(), SIGTERM);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  for (const int sock : socks) {
    ASSERT_TRUE(send_all(sock, std::string_view(post).substr(half)));
    const std::string answer = read_until_closed(sock, 5000);
    ::close(sock);
    EXPECT_EQ(status_line(answer), "HTTP/1.1 200 OK");
    const std::string head = answer.substr(0, answer.find("\r\n\r\n"));
    EXPECT_NE(head.find("\r\nConnection: close"), std::string::npos) << head;
  }
  EXPECT_EQ(stopping.stop_within(10), 0);
}

// SIGTERM while clients hang up, some just before it and the others just
// after: their ends, still to be read, are read and the connections closed
// with the rest, and the server ends, status 0, within a few seconds.
TEST(ServeCommand, SigtermWhileClientsHangUp) {
  for (const std::size_t before_the_stop : {60u, 250u, 480u}) {
    SCOPED_TRACE(before_the_stop);
    Server stopping;
    constexpr std::size_t kConnections = 700;
    std::vector<int> socks;
    for (std::size_t i = 0; i < kConnections; ++i) {
      socks.push_back(connected(stopping.port()));
    }
    // Accepted in turn: once a later connection is answered, these have
    // been taken up.
    ASSERT_EQ(status_line(exchange(kGrades, 3000, stopping.port())),
              "HTTP/1.1 200 OK");
    for (std::size_t i = 0; i < before_the_stop; ++i) ::close(socks[i]);
    ::kill(stopping.pid(), SIGTERM);
    for (std::size_t i = before_the_stop; i < kConnections; ++i) {
      ::close(socks[i]);
    }
    EXPECT_EQ(stopping.stop_within(10), 0);
  }
}

// SIGTERM stops the server taking connections, but the requests it has
// received whole are answered before it ends, status 0.
TEST(ServeCommand, SigtermAnswersTheRequestsReceived) {
  Server stopping;
  // Tables that take a while to compute: SIGTERM comes while they are.
  std::string table = "family,name,kind,t,W,H,B0,B1,B2,F0,D,grade\r\n";
  constexpr std::size_t kRows = 3000;
  for (std::size_t i = 0; i < kRows; ++i) {
    table += "steel,DP,DECK,1.2,600,75,200,118,58,20,25,\r\n";
  }
  const std::string post =
      "POST /api/table HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n"
      "Content-Type: text/csv\r\nContent-Length: " +
      std::to_string(table.size()) + "\r\n\r\n" + table;
  constexpr int kRequests = 8;
  std::vector<int> socks;
  for (int i = 0; i < kRequests; ++i) {
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(stopping.port()));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(sock, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
    ASSERT_EQ(::send(sock, post.data(), post.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(post.size()));
    socks.push_back(sock);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::string rest;
  EXPECT_EQ(stopping.stop(&rest), 0);
  EXPECT_EQ(rest, "deckprop: stopped\n");
  for (const int sock : socks) {
    std::string answer;
    char buffer[65536];
    pollfd p{sock, POLLIN, 0};
    while (::poll(&p, 1, 3000) > 0) {
      const ssize_t n = ::recv(sock, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      answer.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(sock);
    EXPECT_EQ(status_line(answer), "HTTP/1.1 200 OK") << answer.substr(0, 300);
    EXPECT_NE(answer.find("\r\n2,\"steel\",\"DP\",\"DECK\",,1.2,"),
              std::string::npos);
    // The head's lines, the table's header and its rows end in CR LF.
    std::size_t lines = 0;
    for (std::size_t at = answer.find("\r\n\r\n") + 4;
         (at = answer.find("\r\n", at)) != std::string::npos; at += 2) {
      ++lines;
    }
    EXPECT_EQ(lines, kRows + 1);
  }
}

// SIGTERM ends the server, status 0 (named to run last when the whole
// suite runs in one process).
TEST(ServeZ, SigtermEndsItCleanly) {
  std::string rest;
  EXPECT_EQ(server().stop(&rest), 0);
  EXPECT_EQ(rest, "deckprop: stopped\n");
}

TEST(ServeCommand, HelpNamesIt) {
  const Outcome help = run_deckprop({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("deckprop serve [--listen ADDRESS:PORT]"),
            std::string::npos);
  const Outcome serve_help = run_deckprop({"serve", "--help"});
  EXPECT_EQ(serve_help.status, 0);
  EXPECT_NE(serve_help.out.find("--listen"), std::string::npos);
  EXPECT_NE(serve_help.out.find("127.0.0.1:8080"), std::string::npos);
}

TEST(ServeCommand, RefusesAnAddressItCannotUse) {
  struct Case {
    const char* listen;
    const char* says;
  };
  const Case kCases[] = {
      {"8080", "--listen must be ADDRESS:PORT"},
      {"127.0.0.1:80x", "is not a port"},
      {"127.0.0.1:65536", "is not a port"},
      {"example.org:8080", "is not a numeric address"},
      {"::1:8080", "is not a numeric address"},
      {"192.0.2.1:8080", "cannot listen on 192.0.2.1:8080"},
  };
  for (const Case& c : kCases) {
    const Outcome r = run_deckprop({"serve", "--listen", c.listen});
    EXPECT_EQ(r.status, 2) << c.listen;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.listen << r.err;
  }
}

}  // namespace
