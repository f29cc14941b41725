// Atomic whole-file writes: mkostemp beside the target, write, fchmod, fsync, rename, fsync the folder.
#include "engine/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace engine {
namespace {

// Indexed by FileWriteStep.
constexpr std::array<std::string_view, 5> kStepNames = {"creating the temporary file", "writing", "flushing",
                                                        "closing", "renaming the temporary file"};

// A write may take only part of the buffer, so the loop resumes where the last one stopped: if
// 4096 of 10000 bytes go out, the next call asks for the remaining 5904. Zero bytes succeed
// without a call. On false, errno holds the reason.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  for (std::size_t done = 0; done < size;) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A return of 0 sets no errno, and the caller would otherwise report a stale one.
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::string FileWriteError::Reason() const { return std::strerror(code); }

std::string FileWriteError::Describe() const {
  // The other steps index kStepNames, so that array must keep the order of FileWriteStep.
  if (step == FileWriteStep::TemporaryFile)
    return "no temporary file in " + folder.string() + " (" + Reason() + ")";
  return std::string(kStepNames[static_cast<std::size_t>(step)]) + " failed (" + Reason() + ")";
}

FileWriteResult WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                                    mode_t mode, FileDurability durability) {
  const bool synced = durability == FileDurability::Synced;
  // A bare "save.json" has an empty parent; "." stands for the current directory.
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  // Same folder, because rename cannot cross file systems. mkostemp overwrites the X's in place,
  // so `temp` then holds the real name.
  std::string temp = (folder / (std::string(".") + path.filename().native() + ".tmp-XXXXXX")).string();
  const auto fail = [&](FileWriteStep step, int code) {
    return tl::unexpected<FileWriteError>(FileWriteError{step, code, folder});
  };
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return fail(FileWriteStep::TemporaryFile, errno);
  // `code` is taken by value before close and unlink can change errno.
  const auto abandon = [&](FileWriteStep step, int code, bool open) {
    if (open) ::close(fd);
    ::unlink(temp.c_str());
    return fail(step, code);
  };
  if (!WriteAll(fd, bytes.data(), bytes.size())) return abandon(FileWriteStep::Writing, errno, true);
  // mkostemp creates the file as 0600; the final mode is set before the rename makes it visible.
  if (::fchmod(fd, mode) != 0) return abandon(FileWriteStep::Writing, errno, true);
  if (synced && ::fsync(fd) != 0) return abandon(FileWriteStep::Flushing, errno, true);
  // Passes false because the descriptor must not be closed twice: its number may already belong to
  // another thread's file.
  if (::close(fd) != 0) return abandon(FileWriteStep::Closing, errno, false);
  if (::rename(temp.c_str(), path.c_str()) != 0) return abandon(FileWriteStep::Renaming, errno, false);
  // The rename itself reaches the disk with the folder's entry.
  if (!synced) return {};
  if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return {};
}

FileWriteResult WriteFileAtomically(const std::filesystem::path& path, std::string_view text, mode_t mode) {
  return WriteFileAtomically(
      path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
      mode);
}

}  // namespace engine
