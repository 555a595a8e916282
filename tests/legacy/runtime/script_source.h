// An in-memory standard input: a file (one byte string with a position that
// can move back), or a stream or terminal delivering its pieces one read at
// a time.
#ifndef DECKPROP_TESTS_DIALOGUE_SCRIPT_SOURCE_H_
#define DECKPROP_TESTS_DIALOGUE_SCRIPT_SOURCE_H_

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "legacy/runtime/input_buffer.h"

namespace runtime {

class ScriptSource : public ByteSource {
 public:
  // A file holding `bytes`.
  static ScriptSource file(std::string bytes) {
    ScriptSource s;
    s.pieces_.push_back(std::move(bytes));
    s.file_ = true;
    return s;
  }
  // A stream or terminal whose reads return these pieces (a piece longer
  // than a request is returned over several reads).
  static ScriptSource pieces(std::vector<std::string> pieces) {
    ScriptSource s;
    s.pieces_.assign(pieces.begin(), pieces.end());
    return s;
  }

  long read(char* data, std::size_t n) override {
    ++reads_;
    if (file_) {
      const std::string& all = pieces_.front();
      const std::size_t count = std::min(n, all.size() - position_);
      std::memcpy(data, all.data() + position_, count);
      position_ += count;
      return static_cast<long>(count);
    }
    if (pieces_.empty()) return 0;
    std::string& piece = pieces_.front();
    const std::size_t count = std::min(n, piece.size());
    std::memcpy(data, piece.data(), count);
    piece.erase(0, count);
    if (piece.empty()) pieces_.pop_front();
    return static_cast<long>(count);
  }
  void move_back(std::size_t n) override { position_ -= n; }

  int reads() const { return reads_; }

 private:
  std::deque<std::string> pieces_;
  bool file_ = false;
  std::size_t position_ = 0;
  int reads_ = 0;
};

}  // namespace runtime

#endif  // DECKPROP_TESTS_DIALOGUE_SCRIPT_SOURCE_H_
