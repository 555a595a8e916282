#include "legacy/runtime/byte_sink.h"

#include <unistd.h>

#include <cerrno>

namespace runtime {

WriteStatus classify_write_errno(int error_number) {
  switch (error_number) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:  // past the file-size limit (SIGXFSZ is ignored)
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
  // The rest of a short write is written again: a file that reaches its
  // size limit or fills its disk takes the first bytes, and only the next
  // request says why the rest cannot go.
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n == 0) {
      return WriteStatus::kLost;
    } else if (errno != EINTR) {
      return classify_write_errno(errno);
    }
  }
  return WriteStatus::kWritten;
}

}  // namespace runtime
