// Field table of the TextMesh label: the shared text display fields.
#include "engine/ui/TextMesh.h"

namespace engine {

void TextMesh::Describe(TypeInfo<TextMesh>& t) { t.inherit<TextDisplay>(); }

}  // namespace engine
