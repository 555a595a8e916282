/*
 * Collects output in a buffer the caller lends and hands it to a sink in larger writes. emit()
 * copies bytes into reserved room and commits them, or writes them straight through when they
 * cannot be held. Units of a group share holder_, which lets one unit flush another's bytes before
 * adding its own. A refused write becomes an exception in check(), or a returned WriteRefusal on
 * the signal path, where nothing may throw.
 */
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
  // The slot is cleared too, or a later pass_on() would call a destroyed unit.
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
  // An unheld unit has a buffer of size 0, so every n is turned away here.
  if (n >= held_.size()) return nullptr;
  make_room(n);
  return held_.data() + held_size_;
}

void OutputUnit::make_room(std::size_t n) {
  if (!sink_ready_) {
    check(sink_->prepare_write());
    // Known once the sink is open.
    apart_ = sink_->seen_apart();
    sink_ready_ = sink_->prepared();
  }
  if (!apart_ && group_->holder_ != nullptr && group_->holder_ != this) {
    group_->holder_->flush();
  }
  // An exact fit needs no flush: with a buffer of 100 bytes and 60 held, 40 more go in.
  if (n > held_.size() - held_size_) flush();
}

void OutputUnit::flush() {
  if (flushing_ || held_size_ == 0) return;
  // The held bytes are given up before a failure can be raised, so that the
  // failure's own end does not try them again.
  flushing_ = true;
  const std::string_view bytes(held_.data(), held_size_);
  held_size_ = 0;
  if (group_->holder_ == this) group_->holder_ = nullptr;
  pass_on(bytes);
  flushing_ = false;
}

WriteRefusal OutputUnit::flush_at_signal() noexcept {
  // A signal that interrupts flush() finds flushing_ set, so bytes already being written are not
  // sent twice.
  if (flushing_ || held_size_ == 0) return {};
  const std::string_view bytes(held_.data(), held_size_);
  held_size_ = 0;
  if (group_->holder_ == this) group_->holder_ = nullptr;
  const WriteStatus status = sink_->write(bytes);
  if (refusals_ignored_) return {};
  if (status == WriteStatus::kNoSpace) return {IoCode::F6422, name_};
  if (status == WriteStatus::kAccessDenied) return {IoCode::F6421, name_};
  return {};
}

void OutputUnit::pass_on(std::string_view bytes) { check(sink_->write(bytes)); }

void OutputUnit::check(WriteStatus status) {
  if (refusals_ignored_) return;
  if (status == WriteStatus::kNoSpace) {
    // The throw skips the reset at the end of flush(); left set, the flag would make later flushes
    // return at once.
    flushing_ = false;
    raise_io_failure(IoCode::F6422, Statement::kWrite, name_);
  }
  if (status == WriteStatus::kAccessDenied) {
    flushing_ = false;
    raise_io_failure(IoCode::F6421, Statement::kWrite, name_);
  }
}

}  // namespace runtime
