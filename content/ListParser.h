// The behaviour both content parsers share: once per run, after the shell's start-up check (and,
// on a first start, once this run's remote values have arrived), choose the list texts, keep the
// adopted remote texts for offline starts and fill the holder with the records. GeneraContenido
// and GeneraContenidoVideos derive from it and keep only their fields and reflection.
#pragma once

#include <initializer_list>
#include <string>

#include "content/ListChoiceListener.h"
#include "content/ListSources.h"
#include "engine/Component.h"
#include "engine/Singleton.h"
#include "engine/TextSlice.h"

namespace padshelf {

// `Parser` declares the fields plantillaContenido, totalContenido, contenidoList, questions and
// empieza, Slots() (its lists in order), Joined() (the field that
// holds the joined text) and kLists / kHolder / kRecords for log lines. Defined in ListParser.cpp for
// the two parsers.
template <class Parser, class Record, class Holder>
class ListParser : public engine::Component, public engine::Singleton<Parser> {
 public:
  // Creation: the singleton rule.
  void Awake() override;
  // Each frame: the one-time check once the start-up check has finished and no values are awaited;
  // after it, when this run's values are copied later, their list texts are stored once.
  void Update() override;

  // Chooses the texts of every list, then builds.
  void CompruebaKeyContenido();
  // Joins, splits and builds the records into the holder and contenidoList.
  void GeneraContenidoRemote();

  // For a layer above that compares this run's lists with the last run's: `listener` is told of what
  // each later choice replaces in the store (none until named; null stops it).
  void Listen(ListChoiceListener* listener) { listener_ = listener; }

 private:
  Parser& self() { return static_cast<Parser&>(*this); }
  // Joins the texts in use into a new shared text, which Joined() views.
  void Join();

  // The parse ran before this run's remote values were copied.
  bool valuesAwaited_ = false;
  // The joined text that Joined() and questions view.
  engine::SharedText joinedText_;
  engine::Ref<ListChoiceListener> listener_;
};

}  // namespace padshelf
