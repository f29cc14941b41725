// The video pop-up's commands and its list object.
#include "videos/VideoManager.h"

#include "engine/World.h"
#include "engine/ui/Text.h"
#include "lists/ListPopup.h"

namespace padshelf {

// A category command stores an order and a video kind in the manager and sets the pop-up's title,
// without touching a list. InstanciaPlantilla then opens a list object and copies the stored
// choice into its builder, and Reinicia closes the object remembered in plantillaMuestra. The
// category command has to come before InstanciaPlantilla, because a later change of the two fields
// does not reach a builder already filled.
void VideoManager::CategoriaVideoGamepads() {
  ordenTipo = VideoBuilder::TIPO_ORDEN::NOMBRE_AZ;
  filtroVideo = VideoBuilder::VIDEO_CATE::GAMEPAD_VIDEO;
  SetListTitle(tituloPop, kGamepadsTitle, "videos");
}

void VideoManager::CategoriaVideoEmulators() {
  ordenTipo = VideoBuilder::TIPO_ORDEN::NOMBRE_AZ;
  filtroVideo = VideoBuilder::VIDEO_CATE::EMULATOR_VIDEO;
  SetListTitle(tituloPop, kEmulatorsTitle, "videos");
}

void VideoManager::InstanciaPlantilla() {
  engine::GameObject* copia =
      OpenList<VideoBuilder>(*this, plantillaListVideos, posPlantilla, pararMusica, musicaMenu,
                             "plantillaListVideos", "videos", [this](VideoBuilder& builder) {
                               // If neither category command has run, the manager's own field
                               // values go through, which start as NINGUNO and GAMEPAD_VIDEO.
                               builder.ordenTipo = ordenTipo;
                               builder.filtroVideo = filtroVideo;
                               builder.plantillaContenidoVideo = plantillaContenidoVideo;
                             });
  // A null result leaves plantillaMuestra as it was, so the reference that Reinicia closes changes
  // only when a list was created.
  if (copia) plantillaMuestra = copia;
}

void VideoManager::Reinicia() { CloseList(world(), plantillaMuestra, musicaMenu); }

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
