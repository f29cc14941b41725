// The scroll visibility element: its switches and its pivot rules.
#include "list_visibility/ScrollActivateElement.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "lists/VisibilityPass.h"

namespace padshelf {

using Orientation = ScrollActivateManager::TIPO_ORIENTACION;

void ScrollActivateElement::Awake() {
  ownImage_ = GetComponent<engine::Image>();
  ownButton_ = GetComponent<engine::Button>();
}

// Taken once from the computed rectangle; nothing else in this class refreshes the two fields when
// the entry changes size.
void ScrollActivateElement::Start() {
  const engine::Rect r = rect().computed();
  anchoBoton = r.width;
  altoBoton = r.height;
}

void ScrollActivateElement::Update() {
  // Comes before the empieza test, so the position can be watched even before the first placement.
  if (verPosition) chivatoPosicion = rect().position();
  // CompruebaPivots raises empieza once it has chosen the starting side; the per-frame switches
  // build on the side flags it sets.
  if (!empieza) return;
  if (orientacion == Orientation::VERTICAL)
    CambioPivotVertical();
  else if (orientacion == Orientation::HORIZONTAL)
    CambioPivotHorizontal();
}

// Callers run this before they place a pivot, so after a switch pivotX and pivotY still hold the
// pivot from before it, until the next read.
void ScrollActivateElement::ReadPivotAndScreen() {
  pivotX = rect().pivot().x;
  pivotY = rect().pivot().y;
  altoPantalla = static_cast<float>(world().screenHeight());
  anchoPantalla = static_cast<float>(world().screenWidth());
}

// Changes the pivot only; the caller has to update the matching side flags itself.
void ScrollActivateElement::PlacePivot(float x, float y) { rect().SetPivot(engine::Vector2{x, y}); }

// First placement, split at the middle of the screen. On a height of 1000 both limits are 500 and
// the band between them is 0. An entry at 300 lies in the lower half and gets its pivot on the top
// edge, the side facing the middle. One at exactly 500 keeps its pivot and gets no flag.
void ScrollActivateElement::CompruebaPivots() {
  ReadPivotAndScreen();
  const engine::Vector3 at = rect().position();
  if (orientacion == Orientation::VERTICAL) {
    minPantallaAlto = altoPantalla * 0.5f;
    maxPantallaAlto = altoPantalla - minPantallaAlto;
    medioPantallaAlto = maxPantallaAlto - minPantallaAlto;
    if (at.y < minPantallaAlto) {
      PlacePivot(0.5f, 1);
      pivotEnMinVertical = true;
    } else if (at.y > maxPantallaAlto) {
      PlacePivot(0.5f, 0);
      pivotEnMaxVertical = true;
    }
  } else if (orientacion == Orientation::HORIZONTAL) {
    minPantallaAncho = anchoPantalla * 0.5f;
    maxPantallaAncho = anchoPantalla - minPantallaAncho;
    medioPantallaAncho = maxPantallaAncho - minPantallaAncho;
    if (at.x < minPantallaAncho) {
      PlacePivot(1, 0.5f);
      pivotEnMinHorizontal = true;
    } else if (at.x > maxPantallaAncho) {
      PlacePivot(0, 0.5f);
      pivotEnMaxHorizontal = true;
    }
  }
  // Set even when no side was chosen, so the per-frame updates start in every case.
  empieza = true;
}

// Uses quarter limits, unlike the first placement: a height of 1000 gives 250 and 750 with a band
// of 500. Inside the band the pivot stays as it is, so an entry coming down from 800 keeps its
// bottom pivot until 250, and going up again keeps the top pivot until 750. This stops small
// movements around one line from flipping the pivot back and forth.
void ScrollActivateElement::CambioPivotVertical() {
  ReadPivotAndScreen();
  minPantallaAlto = altoPantalla * 0.25f;
  maxPantallaAlto = altoPantalla - minPantallaAlto;
  medioPantallaAlto = maxPantallaAlto - minPantallaAlto;
  const float y = rect().position().y;
  // Switches only an entry last flagged at the upper side; the flags also keep the pivot from
  // being set again every frame while the entry stays down here.
  if (y <= minPantallaAlto && !pivotEnMinVertical && pivotEnMaxVertical) {
    pivotEnMaxVertical = false;
    PlacePivot(0.5f, 1);
    pivotEnMinVertical = true;
    return;
  }
  // Needs no earlier lower flag, so an entry that started exactly on the middle gets its first
  // flag here.
  if (y >= maxPantallaAlto && !pivotEnMaxVertical) {
    pivotEnMinVertical = false;
    PlacePivot(0.5f, 0);
    pivotEnMaxVertical = true;
  }
}

// Both limits are half the width, so there is no band: on a width of 1920 the pivot changes as
// soon as x passes 960, and exactly 960 changes nothing. Each switch requires the opposite flag,
// so an entry with neither flag is left alone.
void ScrollActivateElement::CambioPivotHorizontal() {
  ReadPivotAndScreen();
  minPantallaAncho = anchoPantalla * 0.5f;
  maxPantallaAncho = anchoPantalla - minPantallaAncho;
  medioPantallaAncho = maxPantallaAncho - minPantallaAncho;
  const float x = rect().position().x;
  if (x < minPantallaAncho && !pivotEnMinHorizontal && pivotEnMaxHorizontal) {
    // The old flag is cleared together with setting the new one, which leaves one side flagged for
    // the next frame's tests.
    pivotEnMaxHorizontal = false;
    PlacePivot(1, 0.5f);
    pivotEnMinHorizontal = true;
    return;
  }
  if (x > maxPantallaAncho && !pivotEnMaxHorizontal && pivotEnMinHorizontal) {
    pivotEnMinHorizontal = false;
    PlacePivot(0, 0.5f);
    pivotEnMaxHorizontal = true;
  }
}

// Passes on the image and button that Awake looked up, so Awake has to run first. The entry's own
// object is not in the call, only these two components and the objetosOcultar list.
void ScrollActivateElement::ActivaElementos() {
  SwitchEntryElements(ownImage_.get(), ownButton_.get(), objetosOcultar, true);
}

// Hands over the same parts as ActivaElementos, so the two calls cover the same set as long as
// objetosOcultar is unchanged between them.
void ScrollActivateElement::DesactivaElementos() {
  SwitchEntryElements(ownImage_.get(), ownButton_.get(), objetosOcultar, false);
}

// Registered names are separate strings, so renaming a member does not rename its entry. The image
// and button references are left out; Awake finds them.
void ScrollActivateElement::Describe(engine::TypeInfo<ScrollActivateElement>& t) {
  t.field("orientacion", &ScrollActivateElement::orientacion)
      .field("empieza", &ScrollActivateElement::empieza)
      .field("enPantalla", &ScrollActivateElement::enPantalla)
      .field("objetosOcultar", &ScrollActivateElement::objetosOcultar)
      .field("anchoBoton", &ScrollActivateElement::anchoBoton)
      .field("altoBoton", &ScrollActivateElement::altoBoton)
      .field("pivotX", &ScrollActivateElement::pivotX)
      .field("pivotY", &ScrollActivateElement::pivotY)
      .field("pivotEnMinHorizontal", &ScrollActivateElement::pivotEnMinHorizontal)
      .field("pivotEnMaxHorizontal", &ScrollActivateElement::pivotEnMaxHorizontal)
      .field("pivotEnMinVertical", &ScrollActivateElement::pivotEnMinVertical)
      .field("pivotEnMaxVertical", &ScrollActivateElement::pivotEnMaxVertical)
      .field("chivatoPosicion", &ScrollActivateElement::chivatoPosicion)
      .field("verPosition", &ScrollActivateElement::verPosition)
      .field("altoPantalla", &ScrollActivateElement::altoPantalla)
      .field("anchoPantalla", &ScrollActivateElement::anchoPantalla)
      .field("minPantallaAncho", &ScrollActivateElement::minPantallaAncho)
      .field("maxPantallaAncho", &ScrollActivateElement::maxPantallaAncho)
      .field("medioPantallaAncho", &ScrollActivateElement::medioPantallaAncho)
      .field("minPantallaAlto", &ScrollActivateElement::minPantallaAlto)
      .field("maxPantallaAlto", &ScrollActivateElement::maxPantallaAlto)
      .field("medioPantallaAlto", &ScrollActivateElement::medioPantallaAlto)
      .field("managerScroll", &ScrollActivateElement::managerScroll)
      .operation("CompruebaPivots", &ScrollActivateElement::CompruebaPivots)
      .operation("CambioPivotVertical", &ScrollActivateElement::CambioPivotVertical)
      .operation("CambioPivotHorizontal", &ScrollActivateElement::CambioPivotHorizontal)
      .operation("ActivaElementos", &ScrollActivateElement::ActivaElementos)
      .operation("DesactivaElementos", &ScrollActivateElement::DesactivaElementos);
}

}  // namespace padshelf
