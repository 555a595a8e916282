#include "legacy/runtime/output_unit.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "legacy/runtime/io_failure.h"

namespace runtime {

void OutputGroup::pass_on() {
  for (OutputUnit* unit : units_) {
    if (unit != nullptr) unit->flush();
  }
}

void OutputGroup::wait_for_writers() {
  for (OutputUnit* unit : units_) {
    if (unit != nullptr) unit->settle(/*close=*/false);
  }
}

WriteRefusal OutputGroup::pass_on_at_signal() noexcept {
  WriteRefusal first;
  for (OutputUnit* unit : units_) {
    if (unit == nullptr) continue;
    const WriteRefusal refusal = unit->flush_at_signal();
    if (first.code == IoCode::kNone) first = refusal;
  }
  return first;
}

OutputUnit::~OutputUnit() {
  if (group_ == nullptr) return;
  if (group_->holder_ == this) group_->holder_ = nullptr;
  std::replace(std::begin(group_->units_), std::end(group_->units_), this,
               static_cast<OutputUnit*>(nullptr));
}

void OutputUnit::hold_output(std::span<char> buffer, OutputGroup& group) {
  for (OutputUnit*& unit : group.units_) {
    if (unit == this) break;
    if (unit == nullptr) {
      unit = this;
      break;
    }
  }
  group_ = &group;
  held_ = buffer;
}

void OutputUnit::emit(std::string_view bytes) {
  if (bytes.empty()) return;
  if (char* const to = reserve(bytes.size())) {
    std::memcpy(to, bytes.data(), bytes.size());
    commit(bytes.size());
    return;
  }
  // Not held, or too big to be held: passed on at once.
  if (held_.empty()) {
    check(sink_->prepare_write());
  } else {
    make_room(bytes.size());
  }
  pass_on(bytes);
}

char* OutputUnit::reserve_with_room_made(std::size_t n) {
  if (n >= held_.size()) return nullptr;
  make_room(n);
  return held_.data() + held_size_;
}

void OutputUnit::make_room(std::size_t n) {
  if (!sink_ready_) {
    // A sink opened here (a printer) is opened where the program would have
    // stood with no writer behind any unit: after every write handed on.
    group_->wait_for_writers();
    check(sink_->prepare_write());
    // Known once the sink is open.
    apart_ = sink_->seen_apart();
    sink_ready_ = sink_->prepared();
  }
  if (!apart_ && group_->holder_ != nullptr && group_->holder_ != this) {
    group_->holder_->flush();
  }
  if (writer_ != nullptr && n > window_room_) close_window();
  if (n > held_.size() - held_size_) pass_on_full();
}

void OutputUnit::close_window() {
  flushing_ = true;
  // A window's bytes go in requests of their own.
  WriteStatus status = WriteStatus::kWritten;
  if (held_size_ > 0) status = writer_->hand_on(held_, held_size_);
  held_size_ = 0;
  if (status == WriteStatus::kWritten) status = writer_->close_window();
  window_room_ = window_size_;
  if (status == WriteStatus::kNoSpace || status == WriteStatus::kAccessDenied) {
    release_holder();
  }
  check(status);
  flushing_ = false;
}

void OutputUnit::flush() {
  if (flushing_) return;
  // The held bytes are given up before a failure can be raised, so that the
  // failure's own end does not try them again.
  flushing_ = true;
  settle();
  const std::string_view bytes(held_.data(), held_size_);
  held_size_ = 0;
  release_holder();
  if (!bytes.empty()) check(sink_->write(bytes));
  flushing_ = false;
}

void OutputUnit::pass_on_full() {
  if (writer_ == nullptr || flushing_) {
    flush();
    return;
  }
  if (held_size_ == 0) return;
  flushing_ = true;
  // The unit goes on in the next buffer; it stays the group's holder while
  // its bytes are in flight.
  const WriteStatus status = writer_->hand_on(held_, held_size_);
  held_size_ = 0;
  if (status == WriteStatus::kNoSpace || status == WriteStatus::kAccessDenied) {
    release_holder();
  }
  check(status);
  flushing_ = false;
}

void OutputUnit::settle(bool close) {
  if (writer_ == nullptr) return;
  const WriteStatus status =
      close ? writer_->wait() : writer_->wait_for_closed();
  if (close) window_room_ = window_size_;
  if (status == WriteStatus::kNoSpace || status == WriteStatus::kAccessDenied) {
    if (refusals_ignored_) return;
    // Nothing is written after the refused bytes.
    held_size_ = 0;
    release_holder();
    check(status);
  }
}

WriteRefusal OutputUnit::flush_at_signal() noexcept {
  if (writer_ != nullptr && !refusals_ignored_) {
    const WriteStatus status = writer_->wait_at_signal();
    if (status == WriteStatus::kNoSpace) return {IoCode::F6422, name_};
    if (status == WriteStatus::kAccessDenied) return {IoCode::F6421, name_};
  }
  if (flushing_ || held_size_ == 0) return {};
  const std::string_view bytes(held_.data(), held_size_);
  held_size_ = 0;
  release_holder();
  const WriteStatus status = sink_->write(bytes);
  if (refusals_ignored_) return {};
  if (status == WriteStatus::kNoSpace) return {IoCode::F6422, name_};
  if (status == WriteStatus::kAccessDenied) return {IoCode::F6421, name_};
  return {};
}

void OutputUnit::pass_on(std::string_view bytes) {
  settle();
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

}  // namespace runtime
