// Field table of the Text label: the shared text display fields.
#include "engine/ui/Text.h"

namespace engine {

void Text::Describe(TypeInfo<Text>& t) { t.inherit<TextDisplay>(); }

}  // namespace engine
