#include "dialogue/output_unit.h"

#include <cstring>

#include "dialogue/io_failure.h"

namespace dialogue {
namespace {

// The unit whose held bytes have not been passed on yet.
OutputUnit* holder = nullptr;

}  // namespace

OutputUnit::~OutputUnit() {
  if (holder == this) holder = nullptr;
}

void OutputUnit::emit(std::string_view bytes) {
  if (bytes.empty()) return;
  check(sink_->prepare_write());
  if (held_.empty()) {
    pass_on(bytes);
    return;
  }
  if (holder != nullptr && holder != this) holder->flush();
  if (bytes.size() > held_.size() - held_size_) flush();
  if (bytes.size() >= held_.size()) {
    pass_on(bytes);
    return;
  }
  std::memcpy(held_.data() + held_size_, bytes.data(), bytes.size());
  held_size_ += bytes.size();
  holder = this;
}

void OutputUnit::flush() {
  if (flushing_ || held_size_ == 0) return;
  // The held bytes are given up before a failure can be raised, so that the
  // failure's own end does not try them again.
  flushing_ = true;
  const std::string_view bytes(held_.data(), held_size_);
  held_size_ = 0;
  if (holder == this) holder = nullptr;
  pass_on(bytes);
  flushing_ = false;
}

void OutputUnit::pass_on(std::string_view bytes) {
  check(sink_->write(bytes));
}

void OutputUnit::check(WriteStatus status) {
  if (refusals_ignored_) return;
  if (status == WriteStatus::kNoSpace) {
    flushing_ = false;
    raise_io_failure(IoCode::F6422, Statement::kWrite, name_);
  }
  if (status == WriteStatus::kAccessDenied) {
    flushing_ = false;
    raise_io_failure(IoCode::F6421, Statement::kWrite, name_);
  }
}

void flush_held_output() {
  if (holder != nullptr) holder->flush();
}

}  // namespace dialogue
