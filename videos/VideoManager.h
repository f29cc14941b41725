// The video pop-up's commands: the two kinds of video and their titles, and the list object created
// from the list template for each opening and destroyed at its close.
#pragma once

#include "engine/Component.h"
#include "videos/VideoBuilder.h"

namespace engine {
class Text;
}

namespace padshelf {

class VideoManager : public engine::Component {
 public:
  using ObjectRef = engine::Ref<engine::GameObject>;

  static constexpr const char* kGamepadsTitle = "GAMEPADS VIDEO TUTORIALS";
  static constexpr const char* kEmulatorsTitle = "EMULATORS VIDEO TUTORIALS";

  ObjectRef plantillaListVideos;
  ObjectRef posPlantilla;
  ObjectRef plantillaMuestra;
  engine::Ref<engine::Text> tituloPop;
  bool pararMusica = false;
  bool musicaMenu = true;
  ObjectRef plantillaContenidoVideo;
  VideoBuilder::VIDEO_CATE filtroVideo = VideoBuilder::VIDEO_CATE::GAMEPAD_VIDEO;
  VideoBuilder::TIPO_ORDEN ordenTipo = VideoBuilder::TIPO_ORDEN::NINGUNO;

  void CategoriaVideoGamepads();
  void CategoriaVideoEmulators();
  // Creates the list object from the template (after handing its builder the choice) and fits it.
  void InstanciaPlantilla();
  // Destroys the list object at once.
  void Reinicia();

  static void Describe(engine::TypeInfo<VideoManager>& t);
};

}  // namespace padshelf
