/*
 * Writes bytes to a file descriptor and sorts a failed write by its errno into no space, access
 * denied or lost.
 */
#include "dialogue/byte_sink.h"

#include <unistd.h>

#include <cerrno>

namespace dialogue {

WriteStatus classify_write_errno(int error_number) {
  switch (error_number) {
    case ENOSPC:
    case EDQUOT:
      return WriteStatus::kNoSpace;
    case EACCES:
    case EPERM:
    case EROFS:
      return WriteStatus::kAccessDenied;
    default:
      return WriteStatus::kLost;
  }
}

WriteStatus FdSink::write(std::string_view bytes) {
  if (bytes.empty()) return WriteStatus::kWritten;
  for (;;) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    // A short count, say 3 of 10 bytes, is reported as kLost; only a call interrupted before
    // writing anything is repeated.
    if (n >= 0) {
      return static_cast<size_t>(n) == bytes.size() ? WriteStatus::kWritten
                                                    : WriteStatus::kLost;
    }
    if (errno != EINTR) return classify_write_errno(errno);
  }
}

}  // namespace dialogue
