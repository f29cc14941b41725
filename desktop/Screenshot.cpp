// Screenshots: read-back copy, PNG encoding through SDL_image, temporary file and rename.
#include "desktop/Screenshot.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace desktop {
namespace {

std::string Errno() { return std::strerror(errno); }

engine::Result<> WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return engine::Fail(Errno());
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) return engine::Fail(Errno());
  return {};
}

}  // namespace

engine::Result<std::shared_ptr<engine::Texture2D>> CaptureScreen(const engine::ScreenReadback& screen) {
  const engine::Texture2D* frame = screen.Screen();
  if (!frame || frame->width() == 0 || frame->height() == 0) {
    return engine::Fail("screenshot: no frame has been drawn yet; run at least one frame first");
  }
  auto copy = std::make_shared<engine::Texture2D>(*frame);
  copy->SetName("screenshot");
  return copy;
}

engine::Result<> WritePNG(const engine::Texture2D& texture, const std::filesystem::path& file) {
  const std::vector<std::uint8_t> png = TRY(texture.EncodeToPNG());
  const std::filesystem::path folder =
      file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  std::string temp = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    return engine::Fail("screenshot: cannot write '" + file.string() + "': " + Errno() +
                        "; check that the folder exists and is writable");
  }
  auto written = WriteAll(fd, png);
  if (written && ::fchmod(fd, 0644) != 0) written = engine::Fail(Errno());
  ::close(fd);
  if (written && ::rename(temp.c_str(), file.c_str()) != 0) written = engine::Fail(Errno());
  if (!written) {
    ::unlink(temp.c_str());
    return engine::Fail("screenshot: cannot write '" + file.string() + "': " + written.error().message +
                        "; check the free space and permissions of the folder");
  }
  return {};
}

engine::Result<> SaveScreenshot(const engine::ScreenReadback& screen, const std::filesystem::path& file) {
  const auto frame = TRY(CaptureScreen(screen));
  return WritePNG(*frame, file);
}

}  // namespace desktop
