// The scriptable device for tests.
#include "platform/testing/FakeDevice.h"

namespace platform::doubles {

// Answers from fields the test sets beforehand and records what was asked of it.
bool FakeDevice::OpenURL(const std::string& link) {
  openedLinks.push_back(link);
  return canOpenLinks;
}

engine::Result<void> FakeDevice::WriteFileAtomically(const std::string& path,
                                                     const std::vector<std::uint8_t>& bytes) {
  // The scripted error returns before the map is touched, so earlier contents survive.
  if (writeError) return engine::Fail(*writeError);
  files[path] = bytes;
  return {};
}

}  // namespace platform::doubles
