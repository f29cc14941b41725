// Field table of the RichText label: the shared text display fields.
#include "engine/ui/RichText.h"

namespace engine {

void RichText::Describe(TypeInfo<RichText>& t) { t.inherit<TextDisplay>(); }

}  // namespace engine
