// The one way the app writes a file whole: a temporary file beside it, flushed, renamed over it and
// the folder synced, so a reader (or the next start after a crash) sees the old file or the new one.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include <tl/expected.hpp>

namespace engine {

// The step of an atomic write that failed.
enum class FileWriteStep { TemporaryFile, Writing, Flushing, Closing, Renaming };

struct FileWriteError {
  FileWriteStep step;
  int code;  // errno of the failed call
  std::filesystem::path folder;

  // "no temporary file in <folder> (<reason>)" or "<step> failed (<reason>)", for the caller's message.
  std::string Describe() const;
  // strerror of `code`.
  std::string Reason() const;
};

using FileWriteResult = tl::expected<void, FileWriteError>;

// Synced: the new contents and the rename reach the disk before the call returns. Unsynced: still
// all or nothing for a crash of the process, but a power cut may leave the file empty or torn, for
// files that can be made again (a cache entry that checks itself).
enum class FileDurability { Synced, Unsynced };

// Replaces `path` with `bytes`, with permissions `mode`. The folder must exist; on failure nothing is
// left behind and `path` keeps what it held.
[[nodiscard]] FileWriteResult WriteFileAtomically(const std::filesystem::path& path,
                                                  std::span<const std::uint8_t> bytes, mode_t mode = 0600,
                                                  FileDurability durability = FileDurability::Synced);
[[nodiscard]] FileWriteResult WriteFileAtomically(const std::filesystem::path& path, std::string_view text,
                                                  mode_t mode = 0600);

}  // namespace engine
