// The video tutorials subsystem's one registration list.
#include "videos/VideosTypes.h"

#include "videos/JPT_AbrirYoutube.h"
#include "videos/VideoBuilder.h"
#include "videos/VideoManager.h"
#include "videos/YoutubePlayerDemo.h"
#include "videos/YoutubePluginManager.h"

namespace padshelf {

// Adds the five video components to the registry, each under the string name beside its type;
// every Add chains on the one before, so a new component joins as one more link.
void RegisterVideosTypes(engine::TypeRegistry& registry) {
  registry.Add<JPT_AbrirYoutube>("JPT_AbrirYoutube")
      .Add<VideoBuilder>("VideoBuilder")
      .Add<VideoManager>("VideoManager")
      .Add<YoutubePluginManager>("YoutubePluginManager")
      .Add<YoutubePlayerDemo>("YoutubePlayerDemo");
}

}  // namespace padshelf
