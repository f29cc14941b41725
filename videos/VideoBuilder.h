// The builder of one video list, inside the list object that VideoManager creates for each opening:
// it creates one entry per video record of the chosen kind, orders the entries by title or shuffles
// them, gives the list's reward-gated filter buttons their stored keys, sizes the scroll content and
// keeps only the entries on screen drawn.
#pragma once

#include <string>
#include <vector>

#include "content/Contenido.h"
#include "engine/Component.h"
#include "engine/Reflection.h"
#include "engine/Singleton.h"
#include "engine/World.h"
#include "lists/VisibilityPass.h"
#include "localisation/DisplayTexts.h"

namespace engine {
class Button;
class Scrollbar;
class Text;
}  // namespace engine

namespace padshelf {

class ContenidoPlantillaVideo;
class JPT_AbrirYoutube;

class VideoBuilder : public engine::Component, public engine::Singleton<VideoBuilder> {
 public:
  using ObjectRef = engine::Ref<engine::GameObject>;

  enum class VIDEO_CATE { GAMEPAD_VIDEO = 0, EMULATOR_VIDEO = 1 };
  // The video list's own orders; the first two values match the catalogue's.
  enum class TIPO_ORDEN { NINGUNO = 0, NOMBRE_AZ = 1 };

  // The record kinds of the two lists, compared exactly.
  static constexpr const char* kGamepadKind = "GAMEPAD_VIDEO";
  static constexpr const char* kEmulatorKind = "EMULATOR_VIDEO";

  VIDEO_CATE filtroVideo = VIDEO_CATE::GAMEPAD_VIDEO;
  TIPO_ORDEN ordenTipo = TIPO_ORDEN::NINGUNO;
  ObjectRef buttonPlantilla;
  std::vector<engine::Ref<engine::Button>> botonesFiltro;
  ObjectRef plantillaContenidoVideo;
  int numeroJuegosActivos = 0;
  std::vector<ContenidoVideo> contenidoList;
  engine::Ref<VideoBuilder> contentMoreGames;  // absent: this builder
  ObjectRef scrollRectPadre;
  int numeroDeJuegosReales = 0;
  ObjectRef panelLoading;
  float tiempoLoading = 1.5f;
  std::vector<engine::Ref<JPT_AbrirYoutube>> botonesEnPantalla;
  bool start = true;
  bool puedeOptimizar = false;
  bool desactivarLista = false;
  engine::Ref<engine::Text> textNumeroMoreGames;
  float limiteSupScroll = 0;
  float limiteInfScroll = 0;
  float altoCelda = 0;
  float anchoCelda = 0;
  // Declared and used by no operation.
  bool barajarBotones = false;
  int totalContenido = 0;
  float posicionY = 0;
  engine::Ref<engine::Scrollbar> bar;

  // Creation: singleton rule, cell measurement, filter-button keys.
  void Awake() override;
  // Start: the loading panel shows and is destroyed `tiempoLoading` seconds later.
  void Start() override;
  // Each frame: count, count label, the pending build, the visibility pass.
  void Update() override;
  // Deactivation: back to world height 0.
  void OnDisable() override;

  void CompruebaJuegosRemote();
  void OrdenarPorNombreAZ();
  void BarajaBotones();
  void CompruebaKeysFiltro();
  void CambiaKeysBotones(std::string keySuma);
  void OptimizaScroll();
  void CambiaScroll();
  void Singleton();

  static void Describe(engine::TypeInfo<VideoBuilder>& t);

 private:
  VideoBuilder& ListOwner();
  const ContenidoPlantillaVideo* Holder() const;
  std::vector<JPT_AbrirYoutube*> CollectShownEntries();
  bool Accepts(const ContenidoVideo& record) const;
  // The entries' kinds in the language taken last.
  void ShowEntryTexts();

  VisibilityPass pass_;
  localisation::ShownLanguage shownLanguage_;  // the language the entries' texts are shown in
  unsigned placementSeen_ = 0;  // the layout the cell was measured in
};

void DescribeEnum(engine::EnumInfo<VideoBuilder::VIDEO_CATE>& e);
void DescribeEnum(engine::EnumInfo<VideoBuilder::TIPO_ORDEN>& e);

}  // namespace padshelf
