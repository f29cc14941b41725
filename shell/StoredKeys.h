// The one table of preference keys the app stores between runs, as named constants, so that every
// component that reads or writes a key spells it the same way.
#pragma once

namespace padshelf::keys {

// Shell (IniciandoApp): defaults of its key fields.
inline constexpr char kPolitica[] = "POLITICA";             // int: 0 not accepted, 1 accepted
inline constexpr char kIdioma[] = "IDIOMA";                 // text: English one-word language name
inline constexpr char kVidas[] = "VIDAS";                   // int: lives
inline constexpr char kComodinTiempo[] = "COMTIEMPO";       // int: extra-time jokers
inline constexpr char kComodinQuitarUno[] = "COMQUITAUNO";  // int: remove-one jokers
inline constexpr char kComodinVer[] = "COMVER";             // int: show jokers
inline constexpr char kMonedas[] = "MONEDAS";               // int: coin balance
inline constexpr char kContadorPremio[] = "PremioCount";    // int: level-prize counter
inline constexpr char kMusic[] = "MUSIC";                   // int: 1 music on, 0 off
inline constexpr char kSound[] = "SOUND";                   // int: 1 effects on, 0 off

// Review prompt (AppReview): fixed keys.
inline constexpr char kYaValorado[] = "YaValorado";        // int: 1 once a review flow completed
inline constexpr char kTimesLaunched[] = "TimesLaunched";  // int: launches since the last review

// Content lists: the last list texts received online, used by offline starts. Fixed keys.
inline constexpr char kListaAppsNew[] = "listaAppsNew";
inline constexpr char kListaVrNew[] = "listaVrNew";
inline constexpr char kListaEmulatorsNew[] = "listaEmulatorsNew";
inline constexpr char kListaVideosGamepad[] = "listaVideosGamepad";
inline constexpr char kListaVideosEmulators[] = "listaVideosEmulators";

// Reward-gated filter buttons: object name + kRewardKeySeparator + suffix. Catalogue suffixes for
// the all-games category, by sort order NINGUNO..VALORACION_MENOS_MAS.
inline constexpr char kRewardKeySeparator[] = "_";
inline constexpr const char* kAllGamesSuffixesByOrder[] = {
    "Todos",
    "TodosNameAZ",
    "TodosNameZA",
    "TodosPegiMasMenos",
    "TodosPegiMenosMas",
    "TodosValMasMenos",
    "TodosValMenosMas",
};
// Video list suffixes.
inline constexpr char kVideoGamepadSuffix[] = "videoGamepad";
inline constexpr char kVideoEmulatorSuffix[] = "videoEmulator";

}  // namespace padshelf::keys
