// The video pop-up's commands and its list object.
#include "videos/VideoManager.h"

#include "catalogue/ListPopup.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Text.h"

namespace padshelf {

void VideoManager::CategoriaVideoGamepads() {
  ordenTipo = VideoBuilder::TIPO_ORDEN::NOMBRE_AZ;
  filtroVideo = VideoBuilder::VIDEO_CATE::GAMEPAD_VIDEO;
  PonTituloLista(tituloPop, kTituloGamepads, "videos");
}

void VideoManager::CategoriaVideoEmulators() {
  ordenTipo = VideoBuilder::TIPO_ORDEN::NOMBRE_AZ;
  filtroVideo = VideoBuilder::VIDEO_CATE::EMULATOR_VIDEO;
  PonTituloLista(tituloPop, kTituloEmulators, "videos");
}

void VideoManager::InstanciaPlantilla() {
  SuenaAperturaLista(pararMusica, musicaMenu);
  if (!plantillaListVideos || !posPlantilla) {
    engine::Log::Error(
        "videos: the video pop-up " + gameObject().Path() +
        " lacks its list template (plantillaListVideos) or its place (posPlantilla), so no list "
        "opens; set both in the scene");
    return;
  }
  // Written into the template before the copy, so the copy's builder sees them at its creation.
  if (auto* builder = plantillaListVideos->GetComponentInChildren<VideoBuilder>(false)) {
    builder->ordenTipo = ordenTipo;
    builder->filtroVideo = filtroVideo;
    builder->plantillaContenidoVideo = plantillaContenidoVideo;
  }
  plantillaMuestra = CopiaListaEn(world(), *plantillaListVideos, *posPlantilla);
}

void VideoManager::Reinicia() { CierraLista(world(), plantillaMuestra, musicaMenu); }

void VideoManager::Describe(engine::TypeInfo<VideoManager>& t) {
  t.field("plantillaListVideos", &VideoManager::plantillaListVideos)
      .field("posPlantilla", &VideoManager::posPlantilla)
      .field("plantillaMuestra", &VideoManager::plantillaMuestra)
      .field("tituloPop", &VideoManager::tituloPop)
      .field("pararMusica", &VideoManager::pararMusica)
      .field("musicaMenu", &VideoManager::musicaMenu)
      .field("plantillaContenidoVideo", &VideoManager::plantillaContenidoVideo)
      .field("filtroVideo", &VideoManager::filtroVideo)
      .field("ordenTipo", &VideoManager::ordenTipo)
      .operation("CategoriaVideoGamepads", &VideoManager::CategoriaVideoGamepads)
      .operation("CategoriaVideoEmulators", &VideoManager::CategoriaVideoEmulators)
      .operation("InstanciaPlantilla", &VideoManager::InstanciaPlantilla)
      .operation("Reinicia", &VideoManager::Reinicia);
}

}  // namespace padshelf
