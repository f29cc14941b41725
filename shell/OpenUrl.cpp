// Opening the configured link through the device.
#include "shell/OpenUrl.h"

#include "engine/Log.h"
#include "engine/World.h"
#include "platform/Device.h"

namespace padshelf {

// Hands the configured link to the host's device service, which is looked up on each call rather
// than kept; without a service the call only logs an error naming the link.
void OpenUrl::AbrirUrl() {
  if (auto* device = world().Service<platform::Device>()) {
    device->OpenURL(urlLink);
  } else {
    engine::Log::Error("shell: no device service is provided, so \"" + urlLink +
                       "\" is not opened (the host must provide one)");
  }
}

void OpenUrl::Describe(engine::TypeInfo<OpenUrl>& t) {
  t.field("urlLink", &OpenUrl::urlLink).operation("AbrirUrl", &OpenUrl::AbrirUrl);
}

}  // namespace padshelf
