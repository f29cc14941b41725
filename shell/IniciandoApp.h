// The application shell: the screens and pop-ups, the start-up sequence from the logo to the main
// menu, the network flag, the stored settings, music and sound, coins, jokers and the loading bar.
// Other components reach it through IniciandoApp::instance().
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Singleton.h"
#include "engine/World.h"
#include "shell/ShareDataReceiver.h"

namespace engine {
class AudioSource;
class Image;
class Text;
class TextDisplay;
}  // namespace engine

namespace platform {
class Device;
class Preferences;
}  // namespace platform

namespace padshelf {

class ReviewPrompt;

// Direction of the loading bar: it fills and counts up, or empties and counts down.
enum class TIPO_CRONOMETRO { ASCENDENTE = 0, DESCENDENTE = 1 };
void DescribeEnum(engine::EnumInfo<TIPO_CRONOMETRO>& e);

class IniciandoApp : public engine::Component, public engine::Singleton<IniciandoApp> {
 public:
  using ObjectRef = engine::Ref<engine::GameObject>;
  using Clip = std::shared_ptr<engine::AudioClip>;

  // ---- start-up and policy state ----
  bool aceptadoConsent = false;  // the start-up check has been scheduled
  float tiempoLogo = 3;          // seconds from the ad service's start to the start-up check
  std::string versionJuegoActual;
  std::string versionRemote;
  std::string keyPolitica = "POLITICA";
  bool aceptadaPolitica = false;
  bool conectadoAInternet = false;
  bool inicioTerminado = false;
  std::string urlUpdate;   // scene setting: the store-listing link
  std::string urlPolitic;  // scene setting: the privacy-policy link
  bool activarAnuncioAlSalir = false;
  bool moreGamesSoloConConexion = true;
  bool shopSoloConConexion = true;
  std::vector<ObjectRef> botoneShop;
  engine::Ref<ReviewPrompt> review;  // the review prompt (sharing/AppReview)
  int minimoValorar = 3;

  // ---- screens ----
  ObjectRef pantallaActivada;  // state: the screen ActivaPantalla showed last
  ObjectRef pantallaLogo;
  ObjectRef pantallaPolitica;
  ObjectRef PantallaUpdate;
  ObjectRef pantallaMenu;
  ObjectRef pantallaCargando;
  ObjectRef pantallaSettingsMenu;
  std::vector<ObjectRef> pantallasJuego;  // every screen ActivaPantalla manages
  ObjectRef pantallaJuego;
  ObjectRef pantallaPasoNivel;
  ObjectRef pantallaPasoNivelVivo;
  ObjectRef pantallaPerder;
  ObjectRef pantallaNiveles;
  ObjectRef pantallaFalloVivo;
  ObjectRef pantallaWinFinal;

  // ---- pop-ups ----
  ObjectRef popupSettingsMenu;
  ObjectRef popupCortesiaSalir;
  ObjectRef popupAntePartida;
  ObjectRef popupMoreGames;
  ObjectRef popupAppGames;
  ObjectRef popupListaVideos;
  ObjectRef popupIdiomas;
  ObjectRef popupShop;
  ObjectRef popupRecompensaMonedas;
  ObjectRef popupSinConexionShop;
  ObjectRef popupSinConexionGame;
  ObjectRef popupReward;
  ObjectRef popupReset;
  ObjectRef popupCanjear;

  // ---- values copied from the remote configuration at the start-up check ----
  int valorMonedasRewardShop = 0;
  int rewardComodinTiempo = 2;
  int rewardComodinQuitarUno = 5;
  int rewardComodinVer = 1;
  int valorComodinQuitarUno = 0;
  int valorComodinTiempo = 0;
  int valorComodinVer = 0;
  int valorCorazones = 0;
  int frecuenciaPremioNivel = 10;
  int tiempoExtraComodin = 5;
  int monedasRecompensaNivel = 0;
  bool activarNivelTiempo = false;
  int tiempoNivel = 15;

  // ---- level-prize counter ----
  std::string keyContadorPremio = "PremioCount";
  int countPremio = 0;
  int monedasRecompensaNivelTemp = 0;

  // ---- language ----
  std::string keyIdioma = "IDIOMA";
  std::string idiomaDispositivo;
  std::string idioma;

  // ---- music and sound ----
  bool sinMusica = false;
  std::string keyMusic = "MUSIC";
  std::string keySound = "SOUND";
  std::vector<ObjectRef> botonesMusica;
  engine::Ref<engine::AudioSource> soundSource;  // found by the tag "SoundSource" at creation
  Clip sonidoBotonesUi;
  ObjectRef objetoSonidoOn;
  ObjectRef objetoSonidoOff;
  engine::Ref<engine::AudioSource> musicSource;  // found by the tag "MusicSource" at creation
  Clip musicaEnJuego;
  float volumenMaximoJuego = 0.3f;
  Clip musicaEnMenu;
  float volumenMaximoMenu = 0.3f;
  Clip musicaIntro;
  float volumenMaximoIntro = 0.3f;
  Clip musicaWinFinal;
  float volumenMaximoWin = 0.5f;
  Clip sonidoRecompensa;
  ObjectRef objetoMusicaOn;
  ObjectRef objetoMusicaOff;
  ObjectRef objetoMusicaOnGame;
  ObjectRef objetoMusicaOffGame;
  ObjectRef objetoMusicaOnList;
  ObjectRef objetoMusicaOffList;
  ObjectRef objetoMusicaOnListVideo;
  ObjectRef objetoMusicaOffListVideo;

  // ---- coins, jokers, lives and the loading bar ----
  std::string keyMonedas = "MONEDAS";
  int numeroMonedas = 300;
  std::string keyComodinTiempo = "COMTIEMPO";
  ObjectRef objetoComodinTiempo;
  int comodinTiempoNumero = 3;
  std::string keyComodinQuitarUno = "COMQUITAUNO";
  ObjectRef objetoComodinQuitarUno;
  int comodinQuitarUnoNumero = 3;
  std::string keyComodinVer = "COMVER";
  ObjectRef objetoComodinVer;
  int comodinVerNumero = 3;
  ObjectRef textInfoSinMonedas;
  ObjectRef textInfoConMonedas;
  Clip sonidoBotonFallo;
  std::string keyVidas = "VIDAS";
  int numeroVidas = 3;
  engine::Ref<engine::Text> textoPrecioMonedasPerder;
  TIPO_CRONOMETRO modoCronometro = TIPO_CRONOMETRO::ASCENDENTE;
  ObjectRef fill;          // the bar: an object with a Slider (or a filled Image)
  int tiempoCargando = 0;  // scene setting, seconds, 1 or more
  bool tiempoTerminado = false;
  bool tiempoEmpieza = false;
  engine::Ref<engine::Text> timerText;
  int timerInt = 0;
  float timerFloat = 0;

  // ---- coin-reward display ----
  engine::Ref<engine::Image> objetoIconoPopRecompensa;
  engine::Ref<engine::Text> text_MonedasConseguidas;
  std::shared_ptr<engine::Sprite> iconoCompraReward;

  // ---- share data ----
  std::string urlGameShare;
  engine::Ref<ShareDataReceiver> buttonShare;  // the share component
  std::shared_ptr<engine::Texture2D> imageToShare;
  engine::Ref<engine::TextDisplay> textoIdiomaShare;  // a label with a CambiaIdioma
  // The share texts, one per language, in the order of the label's translation slots.
  std::string textEspShare;
  std::string textEngShare;
  std::string textChnShare;
  std::string textDeuShare;
  std::string textFraShare;
  std::string textGreShare;
  std::string textInaShare;
  std::string textItaShare;
  std::string textJpnShare;
  std::string textKorShare;
  std::string textPolShare;
  std::string texPraShare;
  std::string texPrtShare;
  std::string texRouShare;
  std::string texRusShare;
  std::string texSweShare;
  std::string texThaShare;
  std::string texTurShare;
  std::string texTwnShare;
  std::string texUkrShare;

  // ---- declared and read by no operation ----
  bool comprobandoAceptadaPolitica = false;
  bool comprobandoJuego = false;
  bool esJuego = false;
  bool puedeMostrarAnuncios = false;
  int numeroMonedasTemporal = 0;

  // How long the logo waits for the ad service's `empezado` before the start-up check is
  // scheduled anyway, in seconds of app time from the shell's start.
  float tiempoMaximoEsperaAnuncios = 10;

  // ---- screens and start-up ----
  void ActivaPantalla(ObjectRef pantalla);
  void DesactivaTodasLasPantallas();
  void DesactivarPopPups();
  void PopupAbre(ObjectRef pantallaPopup);
  void PopupCierra(ObjectRef pantallaPopup);
  void CompruebaConexion();
  void CompruebaPolitica();
  void CompruebaVersion();
  void CompruebaInicio();
  void CompruebaMostrarAnuncios();
  void AceptaPolitica();
  void ApareceMenuPrincipal();
  void TerminosDelServicio();
  void UpdateGame();
  void SalirDeUpdate();
  void AbreMoreGames();
  void AbreShop();
  void AbreJuegoBase(ObjectRef pantalla);
  void AbrePanelEfectosSonidos(ObjectRef panelSonido);
  void SalirDePartida();
  void Resetea();
  void ResetApp();
  void SalirDelJuego();
  void ExitGame();
  void LenguajeDispositivo();
  void CambiandoIdioma(std::string idiomaNuevo);
  void CambiaDatosShareGame();

  // ---- music and sound ----
  void SuenaSonidoBoton();
  void MusicaIntroSuena();
  void MusicaMenuSuena();
  void MusicaPartidaSuena();
  void PararMusica();
  void MusicaConmutador();
  void SonidoConmutador();
  void ObjetosMusicaOnOcultar();
  void ObjetosMusicaOffOcular();

  // ---- coins, jokers and the loading bar ----
  // Registered as "CanjeaComodínTiempo", "CanjeaComodínQuitarUno" and "CanjeaComodínVer".
  void CanjeaComodinTiempo();
  void CanjeaComodinQuitarUno();
  void CanjeaComodinVer();
  void TextoInformaMonedas();
  void ReseteaCronometro();

  // Creation: singleton rule, audio sources, first writes of the stored settings, screens hidden.
  void Awake() override;
  // Start: logo, intro music, network and policy state, the bar's number.
  void Start() override;
  // Each frame: the ad service wait, network, music level, language, policy, loading bar.
  void Update() override;

  static void Describe(engine::TypeInfo<IniciandoApp>& t);

 private:
  // Store access that tolerates a missing preferences service (logged once).
  platform::Preferences* Prefs();
  platform::Device* DeviceService();
  int StoredInt(const std::string& key, int fallback = 0);
  void StoreInt(const std::string& key, int value);
  std::string StoredText(const std::string& key);
  void StoreText(const std::string& key, const std::string& value);

  // The twenty share texts in slot order.
  std::array<std::string*, kShareLanguages> ShareTexts();
  void FindAudioSources();
  void FirstWrites();
  void LoadJokerCount(const std::string& key, int& count);
  void SetUpMusicAndEffects();
  bool MusicOn();
  void PlayPiece(const Clip& piece, bool loop, float volume);
  void SetMusicVolume(float volume);
  void SetEffectsVolume(float volume);
  void ApplyMusicVolumeRule();
  void CheckAdServiceWait();
  void ScheduleStartupCheck();
  void CopyRemoteValues();
  void ShowLoadingThenMenu();
  engine::Routine MenuOnceValuesArrive();
  void BuildMoreGamesList();
  void RedeemJoker(int price, int& count, const std::string& key);
  void RunLoadingBar();
  void SetBarValue(float value);
  void SetTimerText(const std::string& text);

  double startTime_ = 0;
  bool warnedNoPrefs_ = false;
  bool warnedNoDevice_ = false;
  bool warnedNoBar_ = false;
  bool warnedNoReview_ = false;
};

}  // namespace padshelf
