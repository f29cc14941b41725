// Screenshots: read-back copy, PNG encoding, the atomic file writer, and writes on threads of their own.
#include "desktop/Screenshot.h"

#include <string>
#include <system_error>
#include <vector>

#include "engine/AtomicFile.h"
#include "engine/Log.h"

namespace desktop {
namespace {

constexpr const char* kNoFrame = "screenshot: no frame has been drawn yet; run at least one frame first";

// Shared by WritePNG, SaveScreenshot and ScreenshotWriter, so their write failures read alike. A
// failed encode returns before the file is touched.
engine::Result<> WriteEncoded(const engine::Texture2D& texture, std::string_view name,
                              const std::filesystem::path& file) {
  const std::vector<std::uint8_t> png = TRY(texture.EncodeToPNG(name));
  auto written = engine::WriteFileAtomically(file, png, 0644);
  if (written) return {};
  const engine::FileWriteError& error = written.error();
  // A failure at the temporary file step points to the folder itself; one at a later step points
  // to space or permissions.
  const char* advice = error.step == engine::FileWriteStep::TemporaryFile
                           ? "; check that the folder exists and is writable"
                           : "; check the free space and permissions of the folder";
  return engine::Fail("screenshot: cannot write '" + file.string() + "': " + error.Reason() + advice);
}

}  // namespace

engine::Result<std::shared_ptr<engine::Texture2D>> CaptureScreen(const engine::ScreenReadback& screen) {
  const engine::Texture2D* frame = screen.Screen();
  // A null frame and one with a zero side both count as no frame, so an empty picture never
  // reaches the encoder.
  if (!frame || frame->width() == 0 || frame->height() == 0) {
    return engine::Fail(kNoFrame);
  }
  auto copy = std::make_shared<engine::Texture2D>(*frame);
  copy->SetName("screenshot");
  return copy;
}

engine::Result<> WritePNG(const engine::Texture2D& texture, const std::filesystem::path& file) {
  return WriteEncoded(texture, {}, file);
}

engine::Result<> SaveScreenshot(const engine::ScreenReadback& screen, const std::filesystem::path& file) {
  const engine::Texture2D* frame = screen.Screen();
  if (!frame || frame->width() == 0 || frame->height() == 0) return engine::Fail(kNoFrame);
  return WriteEncoded(*frame, "screenshot", file);
}

ScreenshotWriter::~ScreenshotWriter() {
  // Finish empties the list, so after an explicit call this finds nothing to wait for and logs
  // nothing twice.
  if (auto written = Finish(); !written) engine::Log::Error(written.error().message);
}

engine::Result<> ScreenshotWriter::Start(engine::ScreenReadback& screen, const std::filesystem::path& file) {
  auto frame = std::make_shared<engine::Texture2D>(screen.TakeScreen());
  if (frame->width() == 0 || frame->height() == 0) return engine::Fail(kNoFrame);
  // The writer lets the frame go on its own thread, where its pages are given back.
  auto write = [frame, file]() mutable {
    engine::Result<> written = WriteEncoded(*frame, "screenshot", file);
    frame.reset();
    return written;
  };
  try {
    // The async policy is explicit because the default one may defer the work until get(), which
    // would encode inside Finish.
    writes_.push_back(std::async(std::launch::async, write));
  } catch (const std::system_error&) {
    // std::async was given a copy of the lambda, so this one still holds its frame. The result
    // goes straight to the caller and Finish won't see it.
    return write();  // no thread to be had: written here and now
  }
  return {};
}

engine::Result<> ScreenshotWriter::Finish() {
  engine::Result<> first;
  for (auto& write : writes_) {
    engine::Result<> written = write.get();
    if (written) continue;
    // A default result is a success, so this holds until the first failure is stored. With writes
    // 2 and 3 failing, 2 is returned and 3 is logged.
    if (first) {
      first = std::move(written);
    } else {
      engine::Log::Error(written.error().message);
    }
  }
  // get() may be called once per future, so the used ones are dropped before another Finish.
  writes_.clear();
  return first;
}

}  // namespace desktop
