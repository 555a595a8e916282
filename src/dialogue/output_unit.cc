#include "dialogue/output_unit.h"

#include "dialogue/io_failure.h"

namespace dialogue {

void OutputUnit::emit(std::string_view bytes) {
  if (bytes.empty()) return;
  const WriteStatus status = sink_->write(bytes);
  if (refusals_ignored_) return;
  if (status == WriteStatus::kNoSpace) {
    raise_io_failure(IoCode::F6422, Statement::kWrite, name_);
  }
  if (status == WriteStatus::kAccessDenied) {
    raise_io_failure(IoCode::F6421, Statement::kWrite, name_);
  }
}

}  // namespace dialogue
